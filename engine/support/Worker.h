#pragma once
// One background thread for work too slow for a frame (encoding and writing photos), with each
// job's completion handed back to the rendering thread.
//
// - `post(job, done)`: `job` runs on the worker thread; jobs run one at a time, in the order
//   they were posted. `done` then runs on the rendering thread, at the start of a later frame
//   (through Director::runOnRenderThread), never in the frame that posted it. Completions run
//   in posting order.
// - Real time (the director has no fixed step): a completion runs at the first frame that
//   starts after its job has finished.
// - Fixed steps (headless runs, tests): a completion runs exactly `settleFrames()` frames (or
//   the number the post gives, for work known to be longer) after the one that posted it, the frame waiting for the job if it has not finished by then, so
//   that a run plays the same way on any machine.
// - `finishAll()` waits for every job and runs the completions still due, at once, on the
//   calling (rendering) thread: for going to the background, tests and shut-down.
//
// A job must not touch OpenGL or the node tree; it gets what it needs by value. A completion
// finds out itself whether what it reports to is still there. Director::reset drops the frame
// call that delivers completions; they stay listed and come at the next post or finishAll.
//
// The worker (and its thread, started at the first post) lives until the process ends. On a
// target without threads (support/Threads.h) the jobs run on the rendering thread at the start
// of the frame after their post, just before the completions due then; the order and the
// frames of the completions are the same.
//
//     Worker::instance()->post(
//         [pixels] { pixels->savePng(path, true); },
//         [] { Trace::line("file", path); });
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lark {

class Worker {
public:
    using Job = std::function<void()>;
    static constexpr int kDefaultSettleFrames = 15;   // 0.25 s at 60 frames a second

    static Worker* instance();

    /// Runs `job` on the worker, then `done` (may be empty) on the rendering thread. Call it
    /// on the rendering thread. `settleFrames` > 0 replaces settleFrames() for this job.
    void post(Job job, Job done, int settleFrames = 0);
    /// Jobs posted whose completion has not run yet.
    size_t pending() const;
    /// Waits for every job and runs the completions left, in order, now.
    void finishAll();

    /// Frames from a post to its completion under fixed steps (at least 1).
    void setSettleFrames(int frames) { settleFrames_ = frames < 1 ? 1 : frames; }
    int settleFrames() const { return settleFrames_; }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

private:
    struct Entry {
        Job job;
        Job done;
        bool finished = false;   // guarded by mutex_
        int framesLeft = 0;      // fixed steps only; rendering thread
        bool fixedStep = false;
    };

    Worker() = default;
    ~Worker() = default;   // never destroyed: the thread may still wait for work at exit
    void run();
    void runJob(Entry& entry);
    /// Without threads: runs the jobs not run yet, in order, on the calling thread.
    void runJobsHere();
    void queuePump();
    void pump(uint64_t token);
    void deliverFront(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_;       // the worker: a job to run
    std::condition_variable finished_;   // the rendering thread: a job has run
    std::deque<std::shared_ptr<Entry>> entries_;   // posted, completion not run
    std::deque<std::shared_ptr<Entry>> toRun_;     // posted, job not run
    std::thread thread_;
    int settleFrames_ = kDefaultSettleFrames;
    // Rendering thread only.
    bool pumpQueued_ = false;
    uint64_t pumpToken_ = 0;
};

}  // namespace lark
