#include "render/Texture2D.h"

#include <algorithm>

#include "base/Assert.h"
#include "base/Log.h"
#include "render/Decoding.h"
#include "render/GLState.h"
#include "render/Image.h"
#include "render/OpaqueArea.h"
#include "render/Renderer.h"
#include "support/FileUtils.h"

namespace lark {

namespace {

// One counter feeds both serials of every texture, so no two uploads or content changes share a
// number.
unsigned gUploads = 0;

// Never destroyed: the texture cache releases its textures during static destruction.
std::vector<Texture2D*>& registry() {
    static auto* live = new std::vector<Texture2D*>();
    return *live;
}

// Textures whose decodings have not been uploaded yet, oldest first.
std::vector<Texture2D*>& decodingRegistry() {
    static auto* pending = new std::vector<Texture2D*>();
    return *pending;
}

// GL names of destroyed textures, with the context they belong to, oldest first.
struct DestroyedName {
    GLuint name;
    const void* context;
};
std::vector<DestroyedName>& destroyedNames() {
    static auto* names = new std::vector<DestroyedName>();
    return *names;
}

void forgetDecoding(Texture2D* texture) {
    auto& pending = decodingRegistry();
    auto found = std::find(pending.begin(), pending.end(), texture);
    if (found != pending.end()) pending.erase(found);
}

// False (logged) when the current context cannot hold a texture of that size.
bool fitsLargestTexture(int width, int height) {
    // Needs a current context. If the query leaves 0 here, no size is refused; with a limit of
    // 4096, 4096x4096 passes and 4097x10 does not.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 && (width > maxSize || height > maxSize)) {
        log("Texture2D: %dx%d exceeds the largest texture (%d)", width, height, maxSize);
        return false;
    }
    return true;
}

}  // namespace

Texture2D::Texture2D() { registry().push_back(this); }

Texture2D::~Texture2D() {
    auto& live = registry();
    live.erase(std::find(live.begin(), live.end(), this));
    // A decoding still running finishes into its own memory and is dropped with its last owner.
    if (decoding_) forgetDecoding(this);
    dropName();
}

void Texture2D::dropName() {
    if (!name_ || gl::isProcessExiting()) return;
    // Drawn later in this frame? Then now, while the name is still this picture's.
    Renderer::flushIfPendingTexture(name_);
    glstate::forgetTexture(name_);
    destroyedNames().push_back({name_, glstate::currentContext()});
    name_ = 0;
}

int Texture2D::deleteDestroyedNames(const TimeBudget& budget) {
    auto& names = destroyedNames();
    if (names.empty() || gl::isProcessExiting()) return 0;
    const void* context = glstate::currentContext();
    size_t done = 0;
    while (done < names.size() && (done == 0 || !budget.spent())) {
        const DestroyedName& gone = names[done++];
        // A name of a context that has gone may already be another object's in this one.
        if (gone.context == context) glDeleteTextures(1, &gone.name);
    }
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(done));
    return static_cast<int>(done);
}

size_t Texture2D::destroyedNamesWaiting() { return destroyedNames().size(); }

void Texture2D::forgetDestroyedNames() { destroyedNames().clear(); }

const std::vector<Texture2D*>& Texture2D::liveTextures() { return registry(); }

bool Texture2D::upload(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Texture2D: invalid size %dx%d", width, height);
        return false;
    }
    if (!gl::hasContext()) {
        // Game logic tested without drawing still needs sizes; there is nothing to upload to.
        width_ = width;
        height_ = height;
        name_ = 0;
        uploadSerial_ = ++gUploads;
        contentSerial_ = uploadSerial_;
        return true;
    }
    // Refused: the texture keeps its old pixels, so it keeps their size too.
    if (!fitsLargestTexture(width, height)) return false;
    width_ = width;
    height_ = height;
    dropName();
    glGenTextures(1, &name_);
    uploadSerial_ = ++gUploads;
    contentSerial_ = uploadSerial_;
    glstate::checkContext();
    glstate::bindTexture(0, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // ES 2 allows any size when there are no mipmaps and edges clamp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    applyFilter();
    return !gl::checkError("Texture2D upload");
}

bool Texture2D::initWithImage(const Image& image, bool keepPixels) {
    if (image.empty()) {
        log("Texture2D: empty image");
        return false;
    }
    // The one copy the texture needs anyway (kept for reloads), premultiplied where it lies.
    std::vector<uint8_t> pixels = image.pixels();
    return initWithStraightPixels(pixels, image.width(), image.height(), keepPixels);
}

bool Texture2D::initWithImage(Image&& image, bool keepPixels) {
    if (image.empty()) {
        log("Texture2D: empty image");
        return false;
    }
    // Read before clear() empties the image, which happens even if the upload then fails.
    int width = image.width(), height = image.height();
    std::vector<uint8_t> pixels = std::move(image.pixels());
    image.clear();
    return initWithStraightPixels(pixels, width, height, keepPixels);
}

// The order matters: upload and measure both need premultiplied pixels, and measure must read them
// before they are moved into kept_.
bool Texture2D::initWithStraightPixels(std::vector<uint8_t>& pixels, int width, int height, bool keepPixels) {
    Image::premultiplyAlpha(pixels.data(), pixels.size());
    if (!upload(pixels.data(), width, height)) return false;
    measured_ = true;
    measure(pixels.data(), width, height);
    if (keepPixels) kept_ = std::move(pixels);
    return true;
}

bool Texture2D::initWithDecoding(std::shared_ptr<Decoding> decoding, int width, int height) {
    if (!decoding || width <= 0 || height <= 0) {
        log("Texture2D: invalid size %dx%d", width, height);
        return false;
    }
    // Checked now because the upload comes later, when the caller could no longer be told. Without
    // a context any positive size is accepted.
    if (gl::hasContext() && !fitsLargestTexture(width, height)) return false;
    width_ = width;
    height_ = height;
    setDecoding(std::move(decoding));
    return true;
}

void Texture2D::setDecoding(std::shared_ptr<Decoding> decoding) {
    // A texture that already has a decoding is in the list, so replacing the decoding must not add
    // it twice: forgetDecoding removes one entry.
    if (!decoding_) decodingRegistry().push_back(this);
    decoding_ = std::move(decoding);
}

void Texture2D::finishDecoding() {
    std::shared_ptr<Decoding> decoding = std::move(decoding_);
    decoding_.reset();
    forgetDecoding(this);
    // Not started: decode it here. Running elsewhere: decode what waits behind it meanwhile.
    if (decoding->claim()) {
        decoding->run();
    } else {
        while (!decoding->ready() && Worker::instance()->runOneQueued()) {
        }
    }
    decoding->finish();
    if (decoding->succeeded() && (decoding->width() != width_ || decoding->height() != height_)) {
        log("Texture2D: %s decoded as %dx%d, not %dx%d as its header said; it stays transparent",
            decoding->path().c_str(), decoding->width(), decoding->height(), width_, height_);
    } else if (decoding->succeeded() && upload(decoding->pixels().data(), width_, height_)) {
        measured_ = true;
        opaque_ = decoding->opaque();
        visible_ = decoding->visibleRect();
        opaqueArea_ = decoding->opaqueRect();
        return;
    } else {
        log("Texture2D: %s could not be loaded; it stays transparent", decoding->path().c_str());
    }
    initEmpty(width_, height_);
}

int Texture2D::uploadFinishedDecodes(const TimeBudget& budget) {
    auto& pending = decodingRegistry();
    int uploaded = 0;
    // finishDecoding takes the texture out of the list: look again from the front each time.
    for (size_t i = 0; i < pending.size() && (uploaded == 0 || !budget.spent());) {
        if (!pending[i]->decoding_->ready()) {
            ++i;
            continue;
        }
        pending[i]->finishDecoding();
        ++uploaded;
    }
    return uploaded;
}

void Texture2D::finishAllDecodes() {
    // Each finishDecoding() takes its texture out of this list, which is what ends the loop.
    auto& pending = decodingRegistry();
    while (!pending.empty()) pending.front()->finishDecoding();
}

size_t Texture2D::decodingCount() { return decodingRegistry().size(); }

bool Texture2D::decodeSourceFile() {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    if (!FileUtils::instance()->readFile(sourceFile_, bytes) ||   // logged there
        !Image::readSize(bytes.data(), bytes.size(), width, height))
        return false;
    width_ = width;
    height_ = height;
    setDecoding(Decoding::start(std::move(bytes), sourceFile_, size_t(width) * height * 4));
    return true;
}

bool Texture2D::initWithPremultipliedData(const uint8_t* rgba, int width, int height, bool keepPixels) {
    if (!rgba || !upload(rgba, width, height)) return false;
    measured_ = true;
    measure(rgba, width, height);
    if (keepPixels) kept_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

bool Texture2D::initEmpty(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Texture2D: invalid size %dx%d", width, height);
        return false;
    }
    std::vector<uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
    if (!upload(clear.data(), width, height)) return false;
    measured_ = false;
    opaque_ = false;
    visible_ = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    opaqueArea_ = Rect();
    return true;
}

void Texture2D::measure(const uint8_t* rgba, int width, int height) {
    measureAlpha(rgba, width, height, opaque_, visible_);
    opaqueArea_ = opaque_ ? visible_ : opaqueArea(rgba, width, height);
}

// The upload serial stays, because the GL name is still the same one.
void Texture2D::markDrawnInto() { contentSerial_ = ++gUploads; }

void Texture2D::setContentScale(float pixelsPerPoint) {
    LARK_ASSERT(pixelsPerPoint > 0, "a texture has a positive number of pixels per point");
    if (pixelsPerPoint <= 0) return;
    contentScale_ = pixelsPerPoint;
}

void Texture2D::applyFilter() {
    contentSerial_ = ++gUploads;
    if (!name_) return;
    // Quads already queued with this texture are drawn first, with the filter they were queued
    // under.
    Renderer::flushIfPendingTexture(name_);
    glstate::bindTexture(0, name_);
    GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters() {
    linear_ = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    linear_ = false;
    applyFilter();
}

void Texture2D::keepPixels(std::vector<uint8_t> premultipliedRgba) {
    // reload() uploads these bytes with the current size, so the length must match: 64x32 needs
    // 8192.
    if (premultipliedRgba.size() != bytesResident()) {
        log("Texture2D: kept pixels of the wrong size ignored");
        return;
    }
    kept_ = std::move(premultipliedRgba);
}

bool Texture2D::reload() {
    // Must come before any upload: upload() deletes a nonzero name, and in the new context that
    // number may belong to another texture.
    name_ = 0;   // abandoned with its context
    // Pixels still being decoded are uploaded into the new context when they come.
    if (decoding_) return true;
    if (!kept_.empty()) return upload(kept_.data(), width_, height_);
    if (!sourceFile_.empty()) {
        if (decodeSourceFile()) return true;
        log("Texture2D: %s could not be reloaded; it stays transparent", sourceFile_.c_str());
    }
    // A texture that never got a size has nothing to make and reports failure.
    return width_ > 0 && height_ > 0 && initEmpty(width_, height_);
}

}  // namespace lark
