#pragma once
// Reading back the default framebuffer of whatever context is current (offscreen or window).
#include <cstdint>
#include <vector>

namespace lark {

/// Reads w x h pixels of framebuffer 0 as RGBA8, rows bottom-up, restoring the framebuffer
/// binding and pack alignment it found. False (with a log line) on a GL error.
bool readDefaultFramebuffer(int width, int height, std::vector<uint8_t>& rgba);

}  // namespace lark
