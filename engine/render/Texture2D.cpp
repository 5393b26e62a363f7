#include "render/Texture2D.h"

#include <algorithm>

#include "base/Log.h"
#include "render/GLState.h"
#include "render/Image.h"
#include "render/Renderer.h"

namespace lark {

namespace {

unsigned gUploads = 0;

// Never destroyed: the texture cache releases its textures during static destruction.
std::vector<Texture2D*>& registry() {
    static auto* live = new std::vector<Texture2D*>();
    return *live;
}

// The image's straight-alpha pixels, premultiplied as every texture holds them.
std::vector<uint8_t> premultipliedPixels(const Image& image) {
    const std::vector<uint8_t>& in = image.pixels();
    std::vector<uint8_t> out(in.size());
    for (size_t i = 0; i < in.size(); i += 4) {
        unsigned a = in[i + 3];
        out[i] = static_cast<uint8_t>((in[i] * a + 127) / 255);
        out[i + 1] = static_cast<uint8_t>((in[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<uint8_t>((in[i + 2] * a + 127) / 255);
        out[i + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

}  // namespace

Texture2D::Texture2D() { registry().push_back(this); }

Texture2D::~Texture2D() {
    auto& live = registry();
    live.erase(std::find(live.begin(), live.end(), this));
    if (name_ && !gl::isProcessExiting()) {
        Renderer::flushIfPendingTexture(name_);
        glstate::forgetTexture(name_);
        glDeleteTextures(1, &name_);
    }
}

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
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 && (width > maxSize || height > maxSize)) {
        // Refused: the texture keeps its old pixels, so it keeps their size too.
        log("Texture2D: %dx%d exceeds the largest texture (%d)", width, height, maxSize);
        return false;
    }
    width_ = width;
    height_ = height;
    if (name_) {
        Renderer::flushIfPendingTexture(name_);
        glstate::forgetTexture(name_);
        glDeleteTextures(1, &name_);
    }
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
    std::vector<uint8_t> premultiplied = premultipliedPixels(image);
    if (!upload(premultiplied.data(), image.width(), image.height())) return false;
    measured_ = true;
    measure(premultiplied.data(), image.width(), image.height());
    if (keepPixels) kept_ = std::move(premultiplied);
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
    return true;
}

void Texture2D::measure(const uint8_t* rgba, int width, int height) {
    int minX = width, minY = height, maxX = -1, maxY = -1;
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            uint8_t a = row[x * 4 + 3];
            if (a != 255) opaque = false;
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    opaque_ = opaque;
    if (maxX < 0) {
        visible_ = Rect();
        return;
    }
    minX = std::max(0, minX - 1);
    minY = std::max(0, minY - 1);
    maxX = std::min(width - 1, maxX + 1);
    maxY = std::min(height - 1, maxY + 1);
    visible_ = Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                    static_cast<float>(maxY - minY + 1));
}

void Texture2D::markDrawnInto() { contentSerial_ = ++gUploads; }

void Texture2D::applyFilter() {
    contentSerial_ = ++gUploads;
    if (!name_) return;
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
    if (premultipliedRgba.size() != bytesResident()) {
        log("Texture2D: kept pixels of the wrong size ignored");
        return;
    }
    kept_ = std::move(premultipliedRgba);
}

bool Texture2D::reload() {
    name_ = 0;   // abandoned with its context
    if (!kept_.empty()) return upload(kept_.data(), width_, height_);
    if (!sourceFile_.empty()) {
        Image image;
        if (image.initWithFile(sourceFile_)) {
            std::vector<uint8_t> pixels = premultipliedPixels(image);
            if (!upload(pixels.data(), image.width(), image.height())) return false;
            measure(pixels.data(), image.width(), image.height());
            return true;
        }
        log("Texture2D: %s could not be reloaded; it stays transparent", sourceFile_.c_str());
    }
    return width_ > 0 && height_ > 0 && initEmpty(width_, height_);
}

}  // namespace lark
