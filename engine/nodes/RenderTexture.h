#pragma once
// A texture you can draw nodes into: photos of the screen, painting, erasing.
//
// Size: given in points; the texture has the pictures' content scale (FileUtils::
// contentScale), so a 530 x 378 render texture holds 1060 x 756 pixels where the 2x set is in
// use and draws as finely as the pictures in it.
//
// Drawing: between `begin()` (or `beginWithClear`) and `end()`, whatever is drawn goes into
// the texture instead of the screen. `drawNode(node)` draws a node and its children there as
// if the node stood at the root: its own position, scale and rotation count, its parent's do
// not. World points map to the texture's points, origin bottom-left, so a node at (x, y) lands
// on point (x, y) of the texture (pixel (x, y) times the scale).
//
//     rt->begin();
//     rt->drawNode(Director::instance()->runningScene());   // a photo of the screen
//     rt->end();
//     lark::Image* photo = rt->newImage(true, lark::RenderTexture::ImageSize::Points);
//     photo->saveToFile(path, false);                       // upright, in points; caller releases
//     photo->release();
//
// Erasing: draw a sprite with BlendFunc::erase() (GL_ZERO, GL_ONE_MINUS_SRC_ALPHA) and the
// texture is cleared wherever that sprite is opaque (kept where it is transparent).
//
// Showing: the render texture is a node of its size, anchored at its centre, whose child
// `sprite()` shows the texture upright (flipped vertically, since GL rows run bottom-up).
// The node's opacity and colour cascade to that sprite. The texture itself works for any
// sprite; such a sprite needs setFlipY(true) to be upright.
//
// Readback: `newImage()` returns straight-alpha RGBA (colours divided by alpha again), rows
// top-down when `flipped` (upright), bottom-up otherwise; every pixel, or with
// `ImageSize::Points` one pixel per point (each scale x scale block averaged in premultiplied
// colour), which is how photos are kept: a file that other runs and older versions show one
// pixel per point shows at its size whatever set of pictures made it.
//
// Context loss: while observing (the default) the render texture keeps a copy of its pixels
// when LifeCycle::kComeToBackground is posted, so a recreated context gets them back; the
// copy is dropped on LifeCycle::kComeToForeground (scene/LifeCycle.h). `setKeepsContentOnContextLoss(false)`
// stops observing both (the observer is this object, for NotificationCenter too); the
// content then comes back transparent. A context can also go without a background notice
// (a driver reset, a host that recreates its surface in the foreground); for pictures the
// player made by hand `setContentKeeping(ContentKeeping::AfterEachDraw)` reads the pixels
// back at every `end()` (and every `clear`), so whatever was last drawn survives any loss.
// That costs one readback per drawing; `newImage()` then reuses the copy instead of reading
// the framebuffer again, so code that reads back after each drawing pays once.
//
// Ownership: owns its framebuffer object, texture and sprite. Drawing goes through the
// current renderer (Renderer::current()).
#include <string>

#include "base/Color.h"
#include "render/GL.h"
#include "scene/Node.h"

namespace lark {

class Image;
class Renderer;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    /// How the pixels outlive a lost context (see above).
    enum class ContentKeeping {
        None,            // they come back transparent
        OnBackground,    // copied on the background notification (the default)
        AfterEachDraw,   // copied at every end of drawing
    };

    /// A transparent w x h point texture at the content scale; null (logged) when the size is
    /// not positive or the framebuffer cannot be made.
    static RenderTexture* create(int width, int height);

    RenderTexture();
    ~RenderTexture() override;
    bool init(int width, int height);

    void begin();
    /// begin(), then the whole texture is cleared to the colour (components 0..1).
    void beginWithClear(float r, float g, float b, float a);
    void end();
    /// Clears the whole texture to the colour, outside begin/end.
    void clear(float r, float g, float b, float a);
    /// Draws `node` (and its subtree) into the texture; only between begin() and end().
    void drawNode(Node* node);

    Sprite* sprite() const { return sprite_; }
    Texture2D* texture() const { return texture_; }

    /// What `newImage` reads back: every pixel, or one pixel per point.
    enum class ImageSize { Pixels, Points };
    /// The content read back (see above); null on failure. The caller releases it.
    Image* newImage(bool flipped = true, ImageSize size = ImageSize::Pixels);
    /// In points (a photo), PNG or JPEG by extension; a relative name goes to the writable
    /// directory.
    bool saveToFile(const std::string& path, bool withAlpha = true);
    /// Pixels per point of its texture.
    float contentScale() const { return scale_; }

    /// true: OnBackground, false: None.
    void setKeepsContentOnContextLoss(bool keep);
    bool keepsContentOnContextLoss() const { return keeping_ != ContentKeeping::None; }
    void setContentKeeping(ContentKeeping keeping);
    ContentKeeping contentKeeping() const { return keeping_; }

private:
    bool ensureFramebuffer();
    void snapshot();

    GLuint framebuffer_ = 0;
    unsigned attachedUpload_ = 0;   // the texture upload the framebuffer was made with
    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    Renderer* renderer_ = nullptr;  // while between begin and end
    int width_ = 0;                 // pixels
    int height_ = 0;
    float scale_ = 1;
    bool observing_ = false;
    ContentKeeping keeping_ = ContentKeeping::None;
    bool keptIsCurrent_ = false;    // the texture's kept copy equals the framebuffer
};

}  // namespace lark
