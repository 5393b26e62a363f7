#pragma once
// A node that shows a rectangle of a texture, tinted by its colour and opacity.
//
// Content size = the texture rectangle's size; the anchor defaults to the centre
// (0.5, 0.5). The rectangle is in the texture's points (its pixels over its content scale, so
// a picture of the 2x set keeps its design size), origin at the picture's top-left. Flipping
// mirrors the picture inside the node (the geometry stays). The node's colour multiplies the
// texture and its (displayed) opacity fades it; both are sent as premultiplied vertex
// colours, matching the default blend function (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
//
// Swapping the texture with `setTexture` keeps the texture rectangle, so a sprite changes
// its look without changing size or layout (a sprite that had no texture takes the whole
// new texture). `setTexture(texture, true)` also resets the rectangle to the new texture.
// `setDisplayFrame` takes both texture and rectangle from a frame.
//
// Sprites batch: consecutive sprites with the same texture, shader program and blend
// function are drawn by one draw call. A custom program (`setShaderProgram`) gets the
// engine's attributes and uniforms (see ShaderProgram.h).
//
// Ownership: a sprite retains its texture and its program (when one is set).
//
//     auto* plate = lark::Sprite::create("hamburger_images/plate0.png");
//     plate->setPosition({370, 434.5f});
//     plate->setFlipX(true);
//     plate->setColor({166, 166, 166});
//     beef->setTexture(lark::TextureCache::instance()->addImage("hamburger_images/beef1.png"));
#include <string>

#include "render/BlendFunc.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace lark {

class ShaderProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    /// A sprite without a texture (draws nothing until given one).
    static Sprite* create();
    /// The whole picture of a file (through TextureCache); null (logged) when it cannot be
    /// loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- picture --------------------------------------------------------------------------
    Texture2D* texture() const { return texture_; }
    /// Keeps the texture rectangle unless `resetRect` (or the sprite had no texture).
    virtual void setTexture(Texture2D* texture, bool resetRect = false);
    /// Sets the rectangle (texture points, origin top-left) and the content size to its size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& textureRect() const { return rect_; }

    void setDisplayFrame(SpriteFrame* frame);
    /// A new frame (autoreleased) of the current texture and rectangle.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // --- drawing --------------------------------------------------------------------------
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    void setBlendFunc(GLenum src, GLenum dst) { blend_ = BlendFunc{src, dst}; }
    /// Null (the default) draws with the engine's position-texture-colour program.
    ShaderProgram* shaderProgram() const { return program_; }
    void setShaderProgram(ShaderProgram* program);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    /// The quad as it would be drawn with `nodeToWorld` (custom drawers use it).
    Quad quadFor(const AffineTransform& nodeToWorld) const;

protected:
    void updateTexCoords();
    /// quadFor cut to the texture's visible pixels; false when none of the rectangle shows.
    bool visibleQuadFor(const AffineTransform& nodeToWorld, Quad& out) const;

    Texture2D* texture_ = nullptr;
    ShaderProgram* program_ = nullptr;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_;
    // Texture coordinates of the corners: left, right, top, bottom.
    float u0_ = 0, u1_ = 0, v0_ = 0, v1_ = 0;
};

}  // namespace lark
