#pragma once
// Reading pixels back from a framebuffer of the current GL context: the default one of an
// offscreen or window context (screenshots, rendering tests) or a render texture's.
//
// Owns nothing; the caller's vector receives the pixels. The framebuffer binding and pack
// alignment in force are restored afterwards, so this can run between any two draw calls.
//
//     std::vector<uint8_t> rgba;
//     if (lark::readDefaultFramebuffer(w, h, rgba)) shot.initWithRgba(rgba.data(), w, h);
#include <cstdint>
#include <vector>

namespace lark {

/// Reads w x h pixels of `framebuffer` (a GL framebuffer name; 0 is the default one) as
/// RGBA8, rows bottom-up. False (with a log line) on a GL error or a size that is not positive.
bool readFramebuffer(unsigned framebuffer, int width, int height, std::vector<uint8_t>& rgba);

/// readFramebuffer of framebuffer 0.
inline bool readDefaultFramebuffer(int width, int height, std::vector<uint8_t>& rgba) {
    return readFramebuffer(0, width, height, rgba);
}

}  // namespace lark
