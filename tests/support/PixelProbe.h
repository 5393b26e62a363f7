#pragma once
// Pixel probes shared by the engine's rendering tests and the game's drawing tests: a colour
// as read back, its printing in failure messages, a comparison with a tolerance that each test
// states (how close a pixel must be depends on what drew it), and pictures made in memory.
//
//     pixelprobe::Rgba got = pixelprobe::pixelAt(rgba, width, 10, 5);
//     EXPECT_TRUE(pixelprobe::near(got, {255, 0, 0, 255}, 8)) << got;
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "base/Color.h"
#include "render/Image.h"

namespace pixelprobe {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline Rgba rgba(lark::Color4B c) { return {c.r, c.g, c.b, c.a}; }

/// True when every channel is within `tolerance`.
inline bool near(const Rgba& got, const Rgba& want, int tolerance) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

/// Pixel (x, y) of a bottom-up RGBA8 buffer of the given width.
inline Rgba pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

/// A picture made in memory: `paint(x, y)` gives the straight-alpha colour of each pixel
/// (y from the top).
template <typename Paint>
lark::Image* makeImage(int width, int height, Paint paint) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            lark::Color4B c = paint(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto* image = new lark::Image();
    image->initWithRgba(px.data(), width, height);
    return image;
}

}  // namespace pixelprobe
