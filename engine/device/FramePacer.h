#pragma once
// Keeps the GPU (or the software rasteriser) at most a frame behind the thread that draws.
//
// A flush or a swap only queues a frame: a fast drawing thread can run many frames ahead of
// the rasteriser, and each queued frame costs memory and adds input lag (a tap is answered on
// screen only when its frame is rasterised). After each present, `framePresented()` puts a
// fence behind the frame and waits for the fence of the frame before it, so drawing one frame
// still overlaps rasterising the previous one, but no more than that.
//
// It uses EGL fences (EGL_KHR_fence_sync) on the current display; where they are missing it
// falls back to waiting for all work (glFinish) every other frame. Only the drawing thread
// calls it, with its context current.
//
// Ownership: owns at most one fence at a time; `reset()` (or the destructor) drops it, and must
// run before the context that made it is destroyed.
//
//     lark::FramePacer pacer;
//     while (running) { drawFrame(); context->swap(); pacer.framePresented(); }
//     pacer.reset();
//     context.reset();
namespace lark {

class FramePacer {
public:
    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    /// Call right after a frame was flushed or swapped: waits until the previous frame is done.
    void framePresented();
    /// Forgets the pending fence (the context is about to go).
    void reset();
    /// Frames whose wait actually had to block (for the benchmark and tests).
    long waits() const { return waits_; }

private:
    void* display_ = nullptr;   // EGLDisplay of the pending fence
    void* pending_ = nullptr;   // EGLSyncKHR
    bool fallbackFrame_ = false;
    long waits_ = 0;
};

}  // namespace lark
