/*
 * Turns a picture file's bytes into premultiplied pixels and measures where they are opaque or
 * visible. start makes the shared Decoding and hands it to the Worker; work does the decoding, the
 * premultiplying and the measuring, in that order.
 */
#include "render/Decoding.h"

#include <algorithm>

#include "base/Log.h"
#include "render/Image.h"
#include "render/OpaqueArea.h"

namespace lark {

// The one-pixel margin is clamped to the picture. If only pixel (3, 2) of an 8 x 8 picture has
// alpha, the bounds grow to 2..4 and 1..3, giving Rect(2, 1, 3, 3).
void measureAlpha(const uint8_t* rgba, int width, int height, bool& opaque, Rect& visible) {
    int minX = width, minY = height, maxX = -1, maxY = -1;
    opaque = true;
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
        // A fully transparent row must not touch the bounds; if all rows are such, maxX stays -1
        // and the result is empty.
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (maxX < 0) {
        visible = Rect();
        return;
    }
    minX = std::max(0, minX - 1);
    minY = std::max(0, minY - 1);
    maxX = std::min(width - 1, maxX + 1);
    maxY = std::min(height - 1, maxY + 1);
    visible = Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                   static_cast<float>(maxY - minY + 1));
}

// --- one picture ----------------------------------------------------------------------------

std::shared_ptr<Decoding> Decoding::start(std::vector<uint8_t> bytes, std::string path, size_t pixelBytes) {
    auto decoding = std::make_shared<Decoding>(std::move(bytes), std::move(path), pixelBytes);
    Worker::instance()->start(decoding);
    return decoding;
}

Decoding::Decoding(std::vector<uint8_t> bytes, std::string path, size_t pixelBytes)
    : bytes_(std::move(bytes)), path_(std::move(path)) {
    // Sets capacity only; the size stays 0 until decoding.
    pixels_.reserve(pixelBytes);
}

void Decoding::work() {
    Image image;
    image.pixels().swap(pixels_);   // decoded into the memory reserved for it
    ok_ = image.initWithData(bytes_.data(), bytes_.size());
    // Swapping with a temporary frees the file's bytes now, where clear() would keep their
    // capacity.
    std::vector<uint8_t>().swap(bytes_);
    if (ok_) {
        width_ = image.width();
        height_ = image.height();
        pixels_ = std::move(image.pixels());
        if (image.hasAlpha()) {
            Image::premultiplyAlpha(pixels_.data(), pixels_.size());
            measureAlpha(pixels_.data(), width_, height_, opaque_, visible_);
            // In an opaque picture visible_ already spans the whole picture, so the search is
            // skipped.
            opaqueArea_ = opaque_ ? visible_ : opaqueArea(pixels_.data(), width_, height_);
        } else {
            // Every pixel is opaque: nothing to multiply or to look for.
            opaque_ = true;
            visible_ = Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
            opaqueArea_ = visible_;
        }
    } else {
        log("Image: cannot decode %s", path_.c_str());
    }
}

}  // namespace lark
