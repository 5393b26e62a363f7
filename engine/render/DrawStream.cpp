/*
 * Compares two recorded frames and gathers the pixel rectangles in which they may differ.
 * DrawStream::add copies quads into one array and rewrites the command's offset, so a command
 * means something only beside the stream that holds it, and same() needs both streams. findDamage
 * trims equal commands from both ends and hands the bounds of the rest to Damage::add, which keeps
 * its rectangles free of overlaps.
 */
#include "render/DrawStream.h"

#include <algorithm>
#include <cstring>

namespace lark {

PixelRect PixelRect::united(const PixelRect& o) const {
    // Without these tests an empty default rectangle would stretch the result to the origin.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect() : r;
}

void DrawStream::add(const DrawCommand& command, const Quad* quads) {
    DrawCommand c = command;
    c.first = static_cast<uint32_t>(quads_.size());
    quads_.insert(quads_.end(), quads, quads + c.count);
    commands_.push_back(c);
}

bool DrawStream::usesProgram(const ShaderProgram* program) const {
    for (const DrawCommand& c : commands_)
        if (c.key.program == program) return true;
    return false;
}

bool DrawStream::usesTexture(GLuint texture) const {
    for (const DrawCommand& c : commands_)
        if (c.key.texture == texture || c.texture1 == texture) return true;
    return false;
}

bool DrawStream::same(const DrawCommand& a, const DrawStream& other, const DrawCommand& b) const {
    if (a.key != b.key || a.textureSerial != b.textureSerial || a.programSerial != b.programSerial ||
        a.texture1 != b.texture1 || a.texture1Serial != b.texture1Serial || a.scissored != b.scissored ||
        a.count != b.count || a.bounds != b.bounds)
        return false;
    if (a.scissored && a.scissor != b.scissor) return false;
    // `first` is left out of the comparison, since equal quads may sit at different offsets; the
    // counts are equal by now, so one length serves both sides.
    return std::memcmp(quadsOf(a), other.quadsOf(b), sizeof(Quad) * a.count) == 0;
}

void Damage::add(const PixelRect& r) {
    if (r.empty()) return;
    PixelRect merged = r;
    // Whatever it overlaps becomes one rectangle with it; that may reach further ones.
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < count; ++i) {
            if (!rects[i].intersects(merged)) continue;
            merged = merged.united(rects[i]);
            // The last rectangle fills the hole, and the scan restarts because the grown one may
            // now reach rectangles already passed. Each merge lowers count, so this ends.
            rects[i] = rects[--count];
            grew = true;
            break;
        }
    }
    if (count < kMaxRects) {
        rects[count++] = merged;
        return;
    }
    int best = 0;
    long long growth = -1;
    for (int i = 0; i < count; ++i) {
        long long g = rects[i].united(merged).area() - rects[i].area();
        if (growth < 0 || g < growth) {
            growth = g;
            best = i;
        }
    }
    PixelRect joined = rects[best].united(merged);
    rects[best] = rects[--count];
    // The join may overlap a third rectangle, so it goes through add again. A slot was freed just
    // above, so that call finds room and recurses no further.
    add(joined);
}

void Damage::addAll(const Damage& other) {
    for (int i = 0; i < other.count; ++i) add(other.rects[i]);
}

long long Damage::area() const {
    long long total = 0;
    for (int i = 0; i < count; ++i) total += rects[i].area();
    return total;
}

PixelRect Damage::bounds() const {
    PixelRect all;
    for (int i = 0; i < count; ++i) all = all.united(rects[i]);
    return all;
}

void findDamage(const DrawStream& before, const DrawStream& after, Damage& out) {
    out.clear();
    const auto& old = before.commands();
    const auto& now = after.commands();
    size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && after.same(now[prefix], before, old[prefix])) ++prefix;
    size_t suffix = 0;
    // The suffix may use only what the prefix left, or a command would count twice: from A B to A
    // B B the prefix is 2, the suffix 0, and the last B is damage.
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           after.same(now[now.size() - 1 - suffix], before, old[old.size() - 1 - suffix]))
        ++suffix;
    for (size_t i = prefix; i < old.size() - suffix; ++i) out.add(old[i].bounds);
    for (size_t i = prefix; i < now.size() - suffix; ++i) out.add(now[i].bounds);
}

}  // namespace lark
