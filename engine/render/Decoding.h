#pragma once
// A picture's file bytes on their way to premultiplied pixels, decoded on the engine's
// background threads (support/Worker.h), so that a scene asking for many pictures in a row
// costs about its longest decode, not their sum, and the rendering thread only uploads.
//
// `Decoding::start` hands the bytes of a PNG or JPEG file to the pool as a task: one of its
// threads decodes them, premultiplies them in place and measures them (opaque? where are the
// visible pixels?). Whoever needs the result calls `finish()`: a decoding no thread has
// started yet runs right there, on the caller's thread, so waiting for one picture never waits
// for the pictures queued before it. `ready()` asks without waiting.
//
// Ownership: shared (std::shared_ptr) by the pool's queue, the thread running it and the
// texture waiting for it; it holds nothing but its own bytes and pixels, so a texture may be
// destroyed while its decoding runs (the result is then simply dropped).
//
//     auto decoding = lark::Decoding::start(std::move(bytes), path);
//     ...
//     decoding->finish();                     // rendering thread, at the first draw
//     if (decoding->succeeded()) upload(decoding->pixels().data(), ...);
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "support/Worker.h"

namespace lark {

class Decoding : public Task {
public:
    /// Queues the bytes on the pool (`path` names them in log lines). The pixels' memory
    /// (`pixelBytes`, from the header) is taken here, on the calling thread, so that the
    /// pictures do not pile up in the pool threads' own malloc arenas once freed.
    static std::shared_ptr<Decoding> start(std::vector<uint8_t> bytes, std::string path, size_t pixelBytes = 0);

    Decoding(std::vector<uint8_t> bytes, std::string path, size_t pixelBytes = 0);

    // Valid once ready().
    bool succeeded() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Premultiplied RGBA8, top row first.
    std::vector<uint8_t>& pixels() { return pixels_; }
    bool opaque() const { return opaque_; }
    const Rect& visibleRect() const { return visible_; }
    /// The largest all-opaque rectangle (render/OpaqueArea.h).
    const Rect& opaqueRect() const { return opaqueArea_; }
    const std::string& path() const { return path_; }

protected:
    void work() override;

private:
    std::vector<uint8_t> bytes_;
    std::string path_;
    // Written by the thread that ran it, read after ready().
    bool ok_ = false;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool opaque_ = false;
    Rect visible_;
    Rect opaqueArea_;
};

/// Whether every pixel is opaque, and the rectangle of the pixels that are not fully
/// transparent with a one-pixel margin (empty when none), from the top-left.
void measureAlpha(const uint8_t* rgba, int width, int height, bool& opaque, Rect& visible);

}  // namespace lark
