#pragma once
// A piece of a texture that a sprite can show: the texture and a rectangle in it.
//
// The rectangle is in the texture's points with its origin at the picture's top-left corner
// (as image editors and atlas tools count, in the design-size picture's pixels: the same
// rectangle fits the picture of any set). Frames are light values shared by animations and
// sprites; showing a frame copies its texture and rectangle into the sprite.
//
// Ownership: a frame retains its texture.
//
//     auto* open = lark::SpriteFrame::create("model/welcome_open.png");   // the whole file
//     auto* part = lark::SpriteFrame::createWithTexture(tex, lark::Rect(0, 0, 64, 64));
//     sprite->setDisplayFrame(open);
#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace lark {

class Texture2D;

class SpriteFrame : public Ref {
public:
    /// The whole picture of a file (through TextureCache); null when it cannot be loaded.
    static SpriteFrame* create(const std::string& file);
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);

    ~SpriteFrame() override;
    bool init(Texture2D* texture, const Rect& rect);

    Texture2D* texture() const { return texture_; }
    const Rect& rect() const { return rect_; }

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
};

}  // namespace lark
