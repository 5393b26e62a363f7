#pragma once
// Pictures decoded on background threads, so that a scene asking for many pictures in a row
// costs about its longest decode, not their sum, and the rendering thread only uploads.
//
// A `Decoding` is one picture's file bytes on their way to premultiplied pixels: decoded,
// premultiplied in place and measured (opaque? where are the visible pixels?) by one of the
// pool's threads. Whoever needs the result calls `finish()`: a decoding no thread has started
// yet runs right there, on the caller's thread, so waiting for one picture never waits for
// the pictures queued before it. `ready()` asks without waiting.
//
// Ownership: a Decoding is shared (std::shared_ptr) by the pool's queue, the thread running it
// and the texture waiting for it; it holds nothing but its own bytes and pixels, so a texture
// may be destroyed while its decoding runs (the result is then simply dropped). The pool (and
// its threads, started at the first decode) stops at process exit: decodings not started are
// left to whoever waits for them, those running are finished and the threads joined. On a
// target without threads (support/Threads.h) nothing is queued: each picture is decoded by
// the first `finish()`.
//
//     auto decoding = lark::DecodePool::instance()->decode(std::move(bytes), path);
//     ...
//     decoding->finish();                     // rendering thread, at the first draw
//     if (decoding->succeeded()) upload(decoding->pixels().data(), ...);
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Geometry.h"

namespace lark {

class Decoding {
public:
    /// `pixelBytes`, from the header, is reserved here, on the caller's thread (see decode).
    Decoding(std::vector<uint8_t> bytes, std::string path, size_t pixelBytes = 0);

    /// Decodes now on this thread if no thread has started, else waits for the one that did.
    void finish();
    /// Finished, one way or the other (never waits).
    bool ready() const { return state_.load(std::memory_order_acquire) == kDone; }

    // Valid once ready().
    bool succeeded() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Premultiplied RGBA8, top row first.
    std::vector<uint8_t>& pixels() { return pixels_; }
    bool opaque() const { return opaque_; }
    const Rect& visibleRect() const { return visible_; }
    const std::string& path() const { return path_; }

    /// Takes the decoding if nobody has (the pool's threads and finish() race for it).
    bool claim();
    /// Decodes a claimed decoding and wakes whoever waits.
    void run();

private:
    enum { kQueued, kRunning, kDone };

    std::atomic<int> state_{kQueued};
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<uint8_t> bytes_;
    std::string path_;
    // Written by the thread that ran it, read after ready().
    bool ok_ = false;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool opaque_ = false;
    Rect visible_;
};

class DecodePool {
public:
    static DecodePool* instance();

    /// Queues the bytes of a PNG or JPEG file (`path` names it in log lines). The pixels'
    /// memory (`pixelBytes`, from the header) is taken on the calling thread, so that the
    /// pictures do not pile up in the decoding threads' own malloc arenas once freed.
    std::shared_ptr<Decoding> decode(std::vector<uint8_t> bytes, std::string path, size_t pixelBytes = 0);

    /// Decodes the oldest queued decoding on the calling thread; false when none is queued.
    /// A draw waiting for a picture that another thread decodes lends a hand this way, since
    /// the pictures after it in the queue are mostly for the same frame.
    bool runOneQueued();

    /// Threads that decode (fixed at the first decode).
    int threadCount() const { return static_cast<int>(threads_.size()); }

    /// Drops what is queued and joins the threads (at process exit); later decodings run
    /// on the thread that finishes them.
    void stop();

    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

private:
    DecodePool() = default;
    ~DecodePool() = default;   // never destroyed, see instance()
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Decoding>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

/// Whether every pixel is opaque, and the rectangle of the pixels that are not fully
/// transparent with a one-pixel margin (empty when none), from the top-left.
void measureAlpha(const uint8_t* rgba, int width, int height, bool& opaque, Rect& visible);

}  // namespace lark
