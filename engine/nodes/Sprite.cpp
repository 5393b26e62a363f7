/*
 * Shows a rectangle of a texture as one quad. The initialisers that take a picture end in
 * initWithTexture(texture, rect), which retains the texture and sets the rectangle. Texture,
 * rectangle and flips together decide the cached texture coordinates, so the setters that change
 * one of them lead to updateTexCoords. draw builds the quad from these and the node's displayed
 * colour, cuts it to the texture's visible part where the blend allows, and hands it to the
 * renderer.
 */
#include "nodes/Sprite.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "nodes/SpriteFrame.h"
#include "render/ShaderProgram.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace lark {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createAutoreleasedWith<Sprite>([&](Sprite& o) { return o.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createAutoreleasedWith<Sprite>([&](Sprite& o) { return o.initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleasedWith<Sprite>([&](Sprite& o) { return o.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createAutoreleasedWith<Sprite>([&](Sprite& o) { return o.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleasedWith<Sprite>([&](Sprite& o) { return o.initWithSpriteFrame(frame); });
}

Sprite::Sprite() { setDefaultAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (program_) program_->release();
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::instance()->addImage(file);
    if (!texture) {
        log("Sprite: no picture %s", file.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::instance()->addImage(file);
    if (!texture) {
        log("Sprite: no picture %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->contentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    // The texture has to be in place before the rectangle, because setTextureRect divides by the
    // texture's size.
    assignRetained(texture_, texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame");
        return false;
    }
    return initWithTexture(frame->texture(), frame->rect());
}

void Sprite::setTexture(Texture2D* texture, bool resetRect) {
    bool hadTexture = texture_ != nullptr;
    assignRetained(texture_, texture);
    // A kept rectangle still needs new coordinates, since they are fractions of the texture: a
    // right edge at 50 is 0.5 in a texture 100 wide but 0.25 in one 200 wide. A null texture also
    // takes the else branch, which zeroes them.
    if (texture_ && (resetRect || !hadTexture))
        setTextureRect(Rect(Vec2(), texture_->contentSize()));
    else
        updateTexCoords();
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
    updateTexCoords();
}

void Sprite::updateTexCoords() {
    // An empty texture would make the divisions below divide by zero.
    if (!texture_ || texture_->pixelsWide() == 0 || texture_->pixelsHigh() == 0) {
        u0_ = u1_ = v0_ = v1_ = 0;
        return;
    }
    // The rectangle is in points, like the texture's content size.
    Size size = texture_->contentSize();
    float w = size.width, h = size.height;
    // A rectangle from x 20 to 60 in a texture 200 points wide gives 0.1 and 0.3; flipping only
    // swaps the two, so the content size is untouched.
    u0_ = rect_.minX() / w;
    u1_ = rect_.maxX() / w;
    v0_ = rect_.minY() / h;
    v1_ = rect_.maxY() / h;
    if (flipX_) std::swap(u0_, u1_);
    if (flipY_) std::swap(v0_, v1_);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The texture is assigned directly, so coordinates are computed once, with the new rectangle.
    // An override of setTexture is not called here, but one of setTextureRect is.
    assignRetained(texture_, frame->texture());
    setTextureRect(frame->rect());
}

SpriteFrame* Sprite::displayFrame() const {
    return texture_ ? SpriteFrame::createWithTexture(texture_, rect_) : nullptr;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and rectangle, not frame objects: displayFrame() makes a new frame on each
    // call, and that one matches too.
    return frame && frame->texture() == texture_ && frame->rect() == rect_;
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    updateTexCoords();
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    updateTexCoords();
}

void Sprite::setShaderProgram(ShaderProgram* program) { assignRetained(program_, program); }

Quad Sprite::quadFor(const AffineTransform& m) const {
    Color4B color = premultipliedColor(displayedColor(), displayedOpacity());
    return rectQuad(m, rect_.size, color, u0_, v0_, u1_, v1_);
}

bool Sprite::visibleQuadFor(const AffineTransform& m, Quad& out) const {
    Rect visible = texture_->visibleRect();   // pixels, the rectangle points
    // Both rectangles must be in points before they are intersected: at scale 2, pixels 40 to 200
    // become points 20 to 100.
    if (float scale = texture_->contentScale(); scale != 1)
        visible = Rect(visible.minX() / scale, visible.minY() / scale, visible.size.width / scale,
                       visible.size.height / scale);
    float x0 = std::max(rect_.minX(), visible.minX()), x1 = std::min(rect_.maxX(), visible.maxX());
    float y0 = std::max(rect_.minY(), visible.minY()), y1 = std::min(rect_.maxY(), visible.maxY());
    if (x0 >= x1 || y0 >= y1) return false;
    // Exact float comparison works here because max and min return one of their arguments
    // unchanged. An uncut rectangle can use the cached coordinates.
    if (x0 == rect_.minX() && x1 == rect_.maxX() && y0 == rect_.minY() && y1 == rect_.maxY()) {
        out = quadFor(m);
        return true;
    }
    // The same picture on the same place, only the part of the rectangle that shows: node x
    // grows with texel x (against it when flipped), node y against texel y (with it flipped).
    float nx0 = flipX_ ? rect_.maxX() - x1 : x0 - rect_.minX();
    float nx1 = flipX_ ? rect_.maxX() - x0 : x1 - rect_.minX();
    float ny0 = flipY_ ? y0 - rect_.minY() : rect_.maxY() - y1;
    float ny1 = flipY_ ? y1 - rect_.minY() : rect_.maxY() - y0;
    Size size = texture_->contentSize();
    float w = size.width, h = size.height;
    // Each edge takes the texel that lands on it, so a flip exchanges the ends: in the example
    // above the flipped left edge shows texel x 50.
    float uLeft = (flipX_ ? x1 : x0) / w, uRight = (flipX_ ? x0 : x1) / w;
    float vBottom = (flipY_ ? y0 : y1) / h, vTop = (flipY_ ? y1 : y0) / h;
    Color4B color = premultipliedColor(displayedColor(), displayedOpacity());
    // Corners go bottom-left, bottom-right, top-left, top-right.
    out = {vertexAt(m, nx0, ny0, color, uLeft, vBottom), vertexAt(m, nx1, ny0, color, uRight, vBottom),
           vertexAt(m, nx0, ny1, color, uLeft, vTop), vertexAt(m, nx1, ny1, color, uRight, vTop)};
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    // Fully transparent vertices leave the destination as it is under these blends.
    if (displayedOpacity() == 0 && (blend_.dst == GL_ONE_MINUS_SRC_ALPHA || blend_.dst == GL_ONE)) return;
    // With the engine's own program, transparent texels add nothing under the premultiplied
    // blend, so only the visible part is drawn, and an opaque picture drawn fully opaque
    // replaces what is below, so it needs no blending. A program of the game's may draw anything.
    bool premultipliedBlend = blend_ == BlendFunc::premultiplied() && !program_;
    Quad q;
    if (!premultipliedBlend) {
        q = quadFor(nodeToWorld);
    } else if (!visibleQuadFor(nodeToWorld, q)) {
        return;
    }
    // The switch to copy() is made on a local, so blend_ keeps its setting and a sprite that fades
    // from 255 to 254 blends again on its next draw.
    BlendFunc blend = blend_;
    if (premultipliedBlend && texture_->isOpaque() && displayedOpacity() == 255) blend = BlendFunc::copy();
    renderer.drawQuad(q, texture_, program_, blend);
}

}  // namespace lark
