#pragma once
// The largest rectangle of a picture whose pixels are all fully opaque, so that the renderer can
// draw that part of it without blending (Renderer.h: "Opaque interiors").
//
// The picture is looked at in blocks of kOpaqueBlock x kOpaqueBlock pixels; a block counts when
// every pixel of it is opaque, and the answer is the largest rectangle of such blocks: never a
// pixel too many, at most a few too few along its edges. Linear in the pixels (once per
// decode, on the decoding thread).
//
//     lark::Rect inside = lark::opaqueArea(rgba, width, height);   // texels from the top-left
#include <cstdint>

#include "base/Geometry.h"

namespace lark {

constexpr int kOpaqueBlock = 4;

/// In pixels from the top-left, like a texture rectangle; empty when no block is opaque.
Rect opaqueArea(const uint8_t* rgba, int width, int height);

}  // namespace lark
