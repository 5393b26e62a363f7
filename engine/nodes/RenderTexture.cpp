/*
 * Redirects drawing into an off-screen texture, shows it through a child sprite and reads it back
 * as an image. init makes the texture, framebuffer and sprite; begin pushes the framebuffer onto
 * the current renderer, drawNode visits nodes while it is pushed, and end pops it. renderer_
 * doubles as the flag for being between begin and end. keptIsCurrent_ ties drawing to readback:
 * begin clears it, snapshot sets it, and while it is set newImage can take the kept copy.
 * ensureFramebuffer remakes the framebuffer when the texture's upload serial has changed.
 */
#include "nodes/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "base/Assert.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "render/FramebufferReadback.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "scene/LifeCycle.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"

namespace lark {

namespace {

// The framebuffer binding is restored around every GL call made outside a render pass.
class FramebufferScope {
public:
    explicit FramebufferScope(GLuint bind) {
        // The old binding has to be read before the new one is made, or the destructor would put
        // back `bind` itself.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
        glBindFramebuffer(GL_FRAMEBUFFER, bind);
    }
    ~FramebufferScope() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_)); }

private:
    GLint previous_ = 0;
};

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

RenderTexture::RenderTexture() { setDefaultAnchorPoint(Vec2(0.5f, 0.5f)); }

RenderTexture::~RenderTexture() {
    // The callbacks capture `this`, so they must not outlive the object.
    if (observing_) NotificationCenter::instance()->removeAllObservers(this);
    // Runs before the releases below, because end() may still take a snapshot, which needs both
    // the framebuffer and the texture.
    if (renderer_) end();
    // A framebuffer made for an older upload of the texture died with its context.
    if (framebuffer_ && texture_ && attachedUpload_ == texture_->uploadSerial() && !gl::isProcessExiting())
        glDeleteFramebuffers(1, &framebuffer_);
    if (sprite_) sprite_->release();
    if (texture_) texture_->release();
}

bool RenderTexture::init(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        log("RenderTexture: invalid size %dx%d", width, height);
        return false;
    }
    scale_ = FileUtils::instance()->contentScale();
    width_ = static_cast<int>(std::lround(width * scale_));
    height_ = static_cast<int>(std::lround(height * scale_));
    texture_ = new Texture2D();
    texture_->setContentScale(scale_);
    if (!texture_->initEmpty(width_, height_) || !ensureFramebuffer()) {
        log("RenderTexture: no %dx%d render target", width_, height_);
        return false;
    }
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    // Fading or tinting the render texture node fades or tints the picture it shows.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    sprite_ = Sprite::createWithTexture(texture_);
    // The sprite comes back autoreleased; this reference keeps sprite_ valid until the destructor,
    // even if the child is removed from the node.
    sprite_->retain();
    sprite_->setFlipY(true);
    sprite_->setPosition(Vec2(width * 0.5f, height * 0.5f));
    addChild(sprite_);
    // keeping_ starts as None, so this call does not return early: it is what registers the two
    // life cycle observers.
    setKeepsContentOnContextLoss(true);
    return true;
}

bool RenderTexture::ensureFramebuffer() {
    if (framebuffer_ && attachedUpload_ == texture_->uploadSerial()) return true;
    // Without a context (game logic tested without drawing) the texture just stays clear.
    if (!gl::hasContext()) return true;
    framebuffer_ = 0;   // one made for an older upload is abandoned with its context
    glGenFramebuffers(1, &framebuffer_);
    // The scope puts the earlier binding back on both returns below.
    FramebufferScope scope(framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->name(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: framebuffer incomplete (0x%04X)", status);
        // Deleting the bound framebuffer resets the binding to 0; the scope then restores the
        // earlier one. Zeroing the field makes the next call try again.
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
        return false;
    }
    attachedUpload_ = texture_->uploadSerial();
    return true;
}

void RenderTexture::begin() {
    LARK_ASSERT(!renderer_, "RenderTexture: begin() while already drawing into it");
    if (renderer_) return;
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        log("RenderTexture: no renderer; nothing is drawn");
        return;
    }
    // Without a GL context ensureFramebuffer succeeds while framebuffer_ stays 0. That name means
    // the default framebuffer, so the second test keeps the drawing from going there.
    if (!ensureFramebuffer() || !framebuffer_) return;
    // The picture is about to change, so from here until the next snapshot newImage has to read
    // the framebuffer.
    keptIsCurrent_ = false;
    renderer_ = renderer;
    // The size goes in twice: in pixels for the framebuffer and in points for the content drawn.
    renderer_->pushRenderTarget(framebuffer_, width_, height_, contentSize());
    texture_->markDrawnInto();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // begin() may have refused; glClear would then wipe whatever framebuffer happens to be bound.
    if (!renderer_) return;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour is context state that outlasts this call, so the renderer's own colour is
    // put back.
    Color4F c = renderer_->clearColor();
    glClearColor(c.r, c.g, c.b, c.a);
}

void RenderTexture::end() {
    // clear() relies on this check: when begin() refused, there is no pushed target to pop.
    if (!renderer_) return;
    renderer_->popRenderTarget();
    renderer_ = nullptr;
    if (keeping_ == ContentKeeping::AfterEachDraw) snapshot();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    if (!renderer_) {
        log("RenderTexture: drawNode outside begin/end is ignored");
        return;
    }
    node->visit(*renderer_, AffineTransform::identity(), true);
}

namespace {

// Each factor x factor block of premultiplied pixels averaged into one (rows as they are).
std::vector<uint8_t> averagedDown(const std::vector<uint8_t>& rgba, int width, int height, int factor,
                                  int& outWidth, int& outHeight) {
    // Integer division drops an incomplete last block: 5 pixels at factor 2 give 2, and the fifth
    // column is not read.
    outWidth = width / factor;
    outHeight = height / factor;
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * outHeight * 4);
    const unsigned area = static_cast<unsigned>(factor * factor);
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y * factor + dy) * width + x * factor) * 4];
                for (int dx = 0; dx < factor; ++dx, p += 4)
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
            }
            uint8_t* q = &out[(static_cast<size_t>(y) * outWidth + x) * 4];
            // Adding half the area rounds to nearest: 10, 11, 11, 11 sum to 43, and (43 + 2) / 4
            // gives 11 where plain division gives 10.
            for (int k = 0; k < 4; ++k) q[k] = static_cast<uint8_t>((sum[k] + area / 2) / area);
        }
    }
    return out;
}

}  // namespace

Image* RenderTexture::newImage(bool flipped, ImageSize size) {
    if (!ensureFramebuffer()) return nullptr;
    // Queued quads have not reached the framebuffer yet; without the flush they would be missing
    // from the image.
    if (Renderer* r = Renderer::current()) r->flush();
    std::vector<uint8_t> rgba;
    if (keptIsCurrent_ && texture_->hasKeptPixels()) {
        rgba = texture_->keptPixels();
    } else {
        // The zero fill is the result when there is no framebuffer: a fully transparent image.
        rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
        if (framebuffer_ && !readFramebuffer(framebuffer_, width_, height_, rgba)) return nullptr;
    }
    int width = width_, height = height_;
    int factor = static_cast<int>(scale_);
    LARK_ASSERT(factor == scale_, "render textures are made at whole numbers of pixels per point");
    // Averaging comes before the division by alpha, so each pixel weighs by its alpha and
    // transparent neighbours do not darken the edges. At factor 1 there is nothing to average.
    if (size == ImageSize::Points && factor > 1 && factor == scale_)
        rgba = averagedDown(rgba, width_, height_, factor, width, height);
    // Back to straight alpha, as images are kept.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Colour 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by
        // zero, so it gives black; min() caps colours that exceed their alpha, as additive
        // blending can leave them.
        unsigned a = rgba[i + 3];
        for (size_t k = 0; k < 3; ++k)
            rgba[i + k] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
    }
    auto* image = new Image();
    image->initWithRgba(rgba.data(), width, height);
    // GL rows run bottom-up; upright means the top row first.
    if (flipped) image->flipVertically();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha) {
    Image* image = newImage(true, ImageSize::Points);
    if (!image) return false;
    // A leading slash marks an absolute path, used as it is; anything else is appended to the
    // writable directory.
    std::string full = !path.empty() && path[0] == '/' ? path : FileUtils::instance()->writablePath() + path;
    bool ok = image->saveToFile(full, withAlpha);
    image->release();
    return ok;
}

// A failed read leaves the earlier copy and the flag as they were. After drawing the flag is
// already false from begin(), so newImage does not mistake the older copy for the new picture.
void RenderTexture::snapshot() {
    std::vector<uint8_t> rgba;
    if (framebuffer_ && readFramebuffer(framebuffer_, width_, height_, rgba)) {
        texture_->keepPixels(std::move(rgba));
        keptIsCurrent_ = true;
    }
}

void RenderTexture::setKeepsContentOnContextLoss(bool keep) {
    setContentKeeping(keep ? ContentKeeping::OnBackground : ContentKeeping::None);
}

void RenderTexture::setContentKeeping(ContentKeeping keeping) {
    if (keeping == keeping_) return;
    keeping_ = keeping;
    auto* center = NotificationCenter::instance();
    bool observe = keeping == ContentKeeping::OnBackground;
    // Observers change only when the need for them does, so going from AfterEachDraw to None
    // leaves the notification centre alone.
    if (observe != observing_) {
        observing_ = observe;
        if (observe) {
            center->addObserver(this, LifeCycle::kComeToBackground, [this](Ref*) { snapshot(); });
            center->addObserver(this, LifeCycle::kComeToForeground, [this](Ref*) {
                texture_->dropKeptPixels();
                keptIsCurrent_ = false;
            });
        } else {
            center->removeObserver(this, LifeCycle::kComeToBackground);
            center->removeObserver(this, LifeCycle::kComeToForeground);
        }
    }
    // Copies what was drawn before the mode was chosen. In the middle of a drawing the coming
    // end() does it instead.
    if (keeping == ContentKeeping::AfterEachDraw && !renderer_) {
        snapshot();
    } else if (keeping == ContentKeeping::None) {
        texture_->dropKeptPixels();
        keptIsCurrent_ = false;
    }
}

}  // namespace lark
