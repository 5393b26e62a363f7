#include "BenchStage.h"

#include "render/ShaderCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace bench {

bool BenchStage::open(int width, int height, lark::Size design) {
    context = lark::OffscreenContext::create(width, height);
    if (!context) return false;
    view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view.setDesignResolutionSize(design.width, design.height, lark::ResolutionPolicy::NoBorder);
    if (!renderer.init()) return false;
    // The director hands the renderer the view's viewport every frame.
    renderer.setViewport(lark::viewportOf(view));
    // A benchmark measures whole frames: every pixel cleared and every draw submitted.
    renderer.setRedraw(lark::Renderer::Redraw::Whole);
    auto* director = lark::Director::instance();
    director->setView(&view);
    director->setRenderer(&renderer);
    director->setFixedDelta(1.0 / 60);
    return true;
}

void BenchStage::close() {
    // The director goes first, so its scene drops its textures before the cache is emptied.
    lark::Director::instance()->reset();
    lark::TextureCache::instance()->removeAllTextures();
    lark::ShaderCache::instance()->purge();
}

}  // namespace bench
