#pragma once
// How a drawn pixel combines with the one already there: glBlendFunc(src, dst).
//
// Everything the engine draws uses premultiplied colours (see Texture2D.h), so the default
// is `premultiplied()` = (GL_ONE, GL_ONE_MINUS_SRC_ALPHA). `erase()` = (GL_ZERO,
// GL_ONE_MINUS_SRC_ALPHA) clears the destination wherever the source is opaque, keeping it
// where the source is transparent (masks and erasers drawn into render textures). A plain
// value, copied into each node that draws.
//
//     eraser->setBlendFunc(lark::BlendFunc::erase());
#include "render/GL.h"

namespace lark {

struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    static constexpr BlendFunc premultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    /// For colours that are not premultiplied.
    static constexpr BlendFunc straight() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {GL_SRC_ALPHA, GL_ONE}; }
    static constexpr BlendFunc erase() { return {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}; }
    /// The source replaces the destination.
    static constexpr BlendFunc copy() { return {GL_ONE, GL_ZERO}; }

    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }
};

}  // namespace lark
