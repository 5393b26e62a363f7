/*
 * Pairs a texture with a rectangle in it, so that a sprite can take both at once. The file
 * factories fetch the texture from the cache and go through createWithTexture; init takes the
 * reference that the destructor releases.
 */
#include "nodes/SpriteFrame.h"

#include "base/Log.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace lark {

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture2D* texture = TextureCache::instance()->addImage(file);
    if (!texture) return nullptr;
    // Sprites read the rectangle in points, so the whole picture is the content size, not the
    // pixel size.
    return createWithTexture(texture, Rect(Vec2(), texture->contentSize()));
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::instance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createAutoreleased<SpriteFrame>(texture, rect);
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return false;
    }
    assignRetained(texture_, texture);
    rect_ = rect;
    return true;
}

}  // namespace lark
