#pragma once
// What one frame drew on the screen, kept so that the next frame can tell which pixels changed.
//
// The renderer records every screen `drawQuads` call as a `DrawCommand`: its batch key, the
// content serials of its textures and the state serial of its program (which change whenever
// the picture or a uniform does), the scissor in force, its quads, and the pixels those quads
// may touch. Two commands that compare equal draw exactly the same pixels.
//
// Damage. Between the previous frame's stream and this one, skip the common prefix and the
// common suffix; the pixels the remaining commands (old and new) may touch are the damage. A
// pixel outside it is covered by the same commands in the same order in both frames, so it is
// unchanged, and redrawing the frame scissored to the damage gives exactly the whole frame.
// `Damage` keeps a few rectangles: nearby changes merge, far ones (a pulsing button and a
// blinking finger in opposite corners) stay apart.
//
// Ownership: a stream owns its buffers and keeps their capacity across `clear()`, so a frame
// in steady state allocates nothing. Commands point to programs and name GL textures only
// for comparing and drawing within the frame; nothing is retained.
//
//     lark::DrawStream before, after;
//     ... the renderer records into `after` ...
//     lark::Damage damage;
//     lark::findDamage(before, after, damage);
//     for (int i = 0; i < damage.count; ++i) redrawScissored(damage.rects[i]);
#include <cstdint>
#include <vector>

#include "render/Renderer.h"

namespace lark {

/// Whole pixels [x0, x1) x [y0, y1), origin bottom-left as GL has them.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    bool operator!=(const PixelRect& o) const { return !(*this == o); }
};

struct DrawCommand {
    BatchKey key;
    unsigned textureSerial = 0;    // Texture2D::contentSerial of the key's texture
    unsigned programSerial = 0;    // ShaderProgram::stateSerial
    GLuint texture1 = 0;           // the program's unit-1 texture, and its content serial
    unsigned texture1Serial = 0;
    bool scissored = false;
    PixelRect scissor;             // in force while it draws (when scissored)
    PixelRect bounds;              // what its quads may touch, within the scissor and the frame
    uint32_t first = 0;            // its quads in the stream
    uint32_t count = 0;
};

class DrawStream {
public:
    void clear() {
        commands_.clear();
        quads_.clear();
    }
    void add(const DrawCommand& command, const Quad* quads);
    bool empty() const { return commands_.empty(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    const Quad* quadsOf(const DrawCommand& c) const { return quads_.data() + c.first; }
    /// Whether any command draws with `program`, or with the GL texture `texture`.
    bool usesProgram(const ShaderProgram* program) const;
    bool usesTexture(GLuint texture) const;
    /// The same draw, pixel for pixel: state, scissor and quads.
    bool same(const DrawCommand& mine, const DrawStream& other, const DrawCommand& theirs) const;

private:
    std::vector<DrawCommand> commands_;
    std::vector<Quad> quads_;
};

struct Damage {
    static constexpr int kMaxRects = 4;
    PixelRect rects[kMaxRects];
    int count = 0;

    void clear() { count = 0; }
    bool empty() const { return count == 0; }
    /// Adds `r`, merging it with what it overlaps, or with the rectangle it grows least once
    /// there are kMaxRects.
    void add(const PixelRect& r);
    void addAll(const Damage& other);
    long long area() const;
    /// The rectangle around every part.
    PixelRect bounds() const;
};

/// The pixels whose drawing differs between two frames' streams (see above).
void findDamage(const DrawStream& before, const DrawStream& after, Damage& out);

}  // namespace lark
