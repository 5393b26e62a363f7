#pragma once
// A picture uploaded to the GPU: an RGBA8 OpenGL ES texture.
//
// Alpha convention: every texture holds PREMULTIPLIED alpha (colour already multiplied by
// alpha). Images are straight-alpha in memory and are premultiplied on upload; render
// textures are premultiplied because everything is drawn with premultiplied colours. The
// matching blend function, the engine's default, is (GL_ONE, GL_ONE_MINUS_SRC_ALPHA); see
// BlendFunc.h.
//
// Rows: the first row uploaded is texture coordinate t = 0. Images are uploaded top row
// first, so t = 0 is the picture's top. A render texture's rows come from GL, bottom row
// first, which is why a sprite showing one is flipped vertically.
//
// Sizes: a texture has pixels and a content scale, its pixels per design point (1 unless set):
// `contentSize()` is its size in points, pixels / scale, and that is the size sprites, frames
// and layouts see. A picture of the 2x set (TextureCache tells it from the file found, see
// FileUtils) has scale 2, so its 2048 x 1536 pixels show as the 1024 x 768 points of its
// design-size twin, only finer; render textures and labels are made at the chosen scale.
// Pixel sizes (`pixelsWide`, `visibleRect`, bytes) stay pixels.
//
// Decoding elsewhere: a file texture (TextureCache::addImage) is sized from the file's header
// at once and its pixels are decoded on the engine's background threads (render/Decoding.h).
// Finished pixels are uploaded between frames, a frame's time budget at a time
// (uploadFinishedDecodes); anything that needs them before (name(), isOpaque(), visibleRect(),
// so the first draw) waits for this one decoding only. So a texture always shows from its
// first draw, whatever the threads' timing. A file whose header reads but whose data is broken
// is logged and stays transparent, as on a failed reload.
//
// Names of textures gone: a texture destroyed (a scene change drops a whole scene's pictures)
// gives up its GL name at once, but the name is deleted later (deleteDestroyedNames: between
// frames, and by the director right after a scene change), not in the middle of a draw. Names
// of a context that has gone meanwhile are forgotten, not deleted.
//
// Context loss: each texture remembers how to make its pixels again, so that after the
// context is recreated `reload()` (through TextureCache::reloadAllTextures) re-uploads it
// into a fresh GL name while the Texture2D object, and every sprite pointing at it, stays.
// File textures decode their file again (on the pool); textures made from memory keep a
// copy of their pixels; render textures keep the snapshot they were given (or come back
// transparent).
//
// Ownership: the texture owns its GL name and its kept pixels. Sprites retain the texture
// they show; TextureCache retains the textures it caches.
//
//     lark::Texture2D* tex = lark::TextureCache::instance()->addImage("bg/sky.jpg");
//     tex->setAliasTexParameters();          // nearest filtering
//     auto* sky = lark::Sprite::createWithTexture(tex);
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/GL.h"
#include "render/TimeBudget.h"

namespace lark {

class Decoding;
class Image;

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    /// Uploads the image (premultiplying it). With `keepPixels` the premultiplied pixels are
    /// kept for reloads; file textures pass false and record their file with setSourceFile.
    bool initWithImage(const Image& image, bool keepPixels = true);
    /// The same, taking the image's pixels (premultiplied where they are; the image is left empty).
    bool initWithImage(Image&& image, bool keepPixels = true);
    /// Uploads w x h RGBA8 pixels that are already premultiplied, first row at t = 0.
    bool initWithPremultipliedData(const uint8_t* rgba, int width, int height, bool keepPixels = true);
    /// A transparent w x h texture (render targets).
    bool initEmpty(int width, int height);
    /// A width x height texture whose pixels `decoding` is making (the size read from the
    /// file's header). False when no texture of that size can be made here.
    bool initWithDecoding(std::shared_ptr<Decoding> decoding, int width, int height);

    /// Waits for a pending decoding, if any, and uploads its pixels.
    GLuint name() const { resolve(); return name_; }
    /// Changes on every upload (process-wide unique), so holders of GL objects tied to the
    /// name, such as a render texture's framebuffer, can tell the name was made again.
    unsigned uploadSerial() const { resolve(); return uploadSerial_; }
    /// Changes whenever what the texture shows may have changed (an upload, a filter change,
    /// drawing into it), process-wide unique: the renderer tells unchanged pictures by it.
    unsigned contentSerial() const { resolve(); return contentSerial_; }
    /// GL drew into the texture (a render target).
    void markDrawnInto();
    /// Its pixels are still being decoded.
    bool isDecoding() const { return decoding_ != nullptr; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    /// In points: the pixel size over the content scale.
    Size contentSize() const {
        return Size(static_cast<float>(width_) / contentScale_, static_cast<float>(height_) / contentScale_);
    }
    /// Pixels per point (1 by default). Set it before sprites or frames take the texture: they
    /// take their size from `contentSize()` then.
    void setContentScale(float pixelsPerPoint);
    float contentScale() const { return contentScale_; }
    /// Always true: see the alpha convention above.
    bool hasPremultipliedAlpha() const { return true; }

    /// Linear filtering (the default), smooth when scaled.
    void setAntiAliasTexParameters();
    /// Nearest filtering, crisp pixels.
    void setAliasTexParameters();
    bool isAntiAliased() const { return linear_; }

    /// Every pixel fully opaque: such a picture can be drawn without blending. Known for
    /// pictures uploaded from memory or files; false for render targets, whose pixels GL draws.
    bool isOpaque() const { resolve(); return opaque_; }
    /// The pixels that are not fully transparent, with a margin of one pixel (so linear
    /// filtering at their edge draws as before), in pixels from the top-left like a texture
    /// rectangle. A sprite draws only this part of its rectangle. Empty when nothing shows;
    /// the whole texture for render targets.
    const Rect& visibleRect() const { resolve(); return visible_; }
    /// The largest rectangle of fully opaque pixels (render/OpaqueArea.h), from the top-left:
    /// the renderer draws that part without blending. Empty for render targets.
    const Rect& opaqueRect() const { resolve(); return opaqueArea_; }

    /// GPU memory this texture occupies (width x height x 4).
    size_t bytesResident() const { return static_cast<size_t>(width_) * height_ * 4; }

    /// The file this texture reloads from (set by TextureCache).
    void setSourceFile(const std::string& fullPath) { sourceFile_ = fullPath; }
    const std::string& sourceFile() const { return sourceFile_; }
    /// Replaces the pixels kept for reloads (premultiplied, `pixelsWide x pixelsHigh`, in
    /// upload row order). Render textures store their content here before a context loss.
    void keepPixels(std::vector<uint8_t> premultipliedRgba);
    bool hasKeptPixels() const { return !kept_.empty(); }
    const std::vector<uint8_t>& keptPixels() const { return kept_; }
    void dropKeptPixels() { std::vector<uint8_t>().swap(kept_); }

    /// Makes the texture again in the current context from its kept pixels, its file, or as
    /// transparent. The old GL name is abandoned, not deleted (it died with its context).
    bool reload();

    /// Every texture alive, in creation order (TextureCache reloads them all).
    static const std::vector<Texture2D*>& liveTextures();
    /// Uploads the textures whose decodings have finished, oldest first, without waiting for
    /// the others (the rendering thread, between frames), while `budget` lasts (render/
    /// TimeBudget.h: one at least). The number uploaded.
    static int uploadFinishedDecodes(const TimeBudget& budget = TimeBudget::unlimited());
    /// Deletes the GL names of textures destroyed since, oldest first, while `budget` lasts
    /// (one at least); those of another context are forgotten. The number deleted or forgotten.
    static int deleteDestroyedNames(const TimeBudget& budget = TimeBudget::unlimited());
    /// GL names of destroyed textures not deleted yet.
    static size_t destroyedNamesWaiting();
    /// The context those names belonged to is gone (a renderer starts in a new one).
    static void forgetDestroyedNames();
    /// Waits for every pending decoding and uploads it.
    static void finishAllDecodes();
    /// Textures whose pixels are still being decoded.
    static size_t decodingCount();

private:
    /// Decodes the source file again on the pool (reloads); false when it cannot be read.
    bool decodeSourceFile();
    void resolve() const {
        if (decoding_) const_cast<Texture2D*>(this)->finishDecoding();
    }
    void finishDecoding();
    void setDecoding(std::shared_ptr<Decoding> decoding);
    bool initWithStraightPixels(std::vector<uint8_t>& pixels, int width, int height, bool keepPixels);
    bool upload(const uint8_t* rgba, int width, int height);
    /// Gives up the GL name (deleted between frames).
    void dropName();
    /// Works out isOpaque and visibleRect from premultiplied pixels.
    void measure(const uint8_t* rgba, int width, int height);
    void applyFilter();

    GLuint name_ = 0;
    unsigned uploadSerial_ = 0;
    unsigned contentSerial_ = 0;
    int width_ = 0;
    int height_ = 0;
    float contentScale_ = 1;
    bool linear_ = true;
    bool opaque_ = false;
    bool measured_ = false;   // pixels come from memory or a file, not from GL drawing
    Rect visible_;
    Rect opaqueArea_;
    std::string sourceFile_;
    std::vector<uint8_t> kept_;
    std::shared_ptr<Decoding> decoding_;
};

}  // namespace lark
