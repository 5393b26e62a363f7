#pragma once
// The engine's background threads: one pool for work too slow for a frame, with two kinds of
// job. Ordered jobs (encoding and writing photos) run one at a time in posting order, and each
// hands a completion back to the rendering thread. Tasks (decoding pictures and sounds) run on
// any free thread, and whoever needs one's result claims it or waits for it.
//
// Ordered jobs:
// - `post(job, done)`: `job` runs on one of the pool's threads; ordered jobs run one at a
//   time, in the order they were posted. `done` then runs on the rendering thread, at the
//   start of a later frame (through the frame link, below), never in the frame that posted
//   it. Completions run in posting order.
// - Real time (frames are not fixed steps): a completion runs at the first frame that starts
//   after its job has finished.
// - Fixed steps (headless runs, tests): a completion runs exactly `settleFrames()` frames (or
//   the number the post gives, for work known to be longer) after the one that posted it, the
//   frame waiting for the job if it has not finished by then, so that a run plays the same way
//   on any machine.
// - `finishAll()` waits for every job and runs the completions still due, at once, on the
//   calling (rendering) thread: for going to the background, tests and shut-down.
// A job must not touch OpenGL or the node tree; it gets what it needs by value. A completion
// finds out itself whether what it reports to is still there. A job that throws is logged;
// its completion still runs, and later jobs too.
//
// Tasks (a `Task` subclass says what its work is):
// - `start(task)` queues it for any of the threads. Whoever needs its result calls
//   `task->finish()`: a task no thread has started yet runs right there, on the caller's
//   thread, so waiting for one task never waits for those queued before it; one running
//   elsewhere is waited for. `ready()` asks without waiting. A caller about to wait may lend a
//   hand first with `runOneQueued()` (the tasks queued after one a frame needs are mostly for
//   the same frame). A task nobody holds any more but the queue is dropped unrun.
// - A task is shared (std::shared_ptr) by the queue, the thread running it and whoever waits;
//   it holds what its work needs and its result, so its owner may go while it runs.
//
// Threads: as many as the machine has cores less one, at most 4, at least 1, started at the
// first job or task. Where no thread can be started (or the target has none:
// support/Threads.h), everything runs where it is waited for, as after stop(). A free thread
// takes the next ordered job before any task when no ordered job runs, so photos are never
// starved by pictures; the other threads, and the rendering thread through finish(), take
// the tasks.
//
// The headless rule, the one rule for both kinds: nothing a frame shows or does depends on the
// threads' timing. Completions come at fixed frames under fixed steps (above); a task's result
// is taken, at the latest, by the frame that needs it, waiting or running it there.
//
// The rendering thread: completions reach it through the frame link, handed in by whoever runs
// the frames (the director hands in its own when it is made): `post` queues a call for the
// start of the next frame, from any thread; `fixedSteps` says whether frames are fixed steps.
// Without a link, completions wait for finishAll(). A link that drops its queued calls (the
// director's reset) loses no completion: they stay listed and come at the next post or
// finishAll.
//
// Shutdown, once, at process exit (`stop()`): queued tasks are dropped (whoever waits for one
// runs it itself, and later ones run where they are started), ordered jobs already posted are
// still run, running work is finished, and the threads are joined. The pool itself stays for
// late callers. Completions not yet run are not run (no frame will come).
//
//     lark::Worker::instance()->post(
//         [pixels] { pixels->savePng(path, true); },
//         [] { Trace::line("file", path); });
//
//     auto decoding = std::make_shared<MyDecoding>(bytes);
//     lark::Worker::instance()->start(decoding);
//     ...
//     decoding->finish();   // at the first draw: taken here if no thread has begun it
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lark {

/// Work started on the pool whose result someone waits for (Worker::start).
class Task {
public:
    virtual ~Task() = default;

    /// Runs the work here if no thread has started it, else waits for the one that did.
    void finish();
    /// Finished (never waits).
    bool ready() const { return state_.load(std::memory_order_acquire) == kDone; }

    /// Takes the task if nobody has (the pool's threads and finish() race for it).
    bool claim();
    /// Runs a claimed task and wakes whoever waits.
    void run();

protected:
    /// The work, on whichever thread claimed it.
    virtual void work() = 0;

private:
    enum { kQueued, kRunning, kDone };

    std::atomic<int> state_{kQueued};
    std::mutex mutex_;
    std::condition_variable done_;
};

class Worker {
public:
    using Job = std::function<void()>;
    static constexpr int kDefaultSettleFrames = 15;   // 0.25 s at 60 frames a second
    static constexpr unsigned kMostThreads = 4;

    /// How completions reach the rendering thread (see above).
    struct FrameLink {
        std::function<void(Job)> post;
        std::function<bool()> fixedSteps;
    };

    static Worker* instance();

    void setFrameLink(FrameLink link);

    // --- ordered jobs -------------------------------------------------------------------
    /// Runs `job` on the pool, then `done` (may be empty) on the rendering thread. Call it on
    /// the rendering thread. `settleFrames` > 0 replaces settleFrames() for this job.
    void post(Job job, Job done, int settleFrames = 0);
    /// Jobs posted whose completion has not run yet.
    size_t pending() const;
    /// Waits for every job and runs the completions left, in order, now.
    void finishAll();

    /// Frames from a post to its completion under fixed steps (at least 1).
    void setSettleFrames(int frames) { settleFrames_ = frames < 1 ? 1 : frames; }
    int settleFrames() const { return settleFrames_; }

    // --- tasks --------------------------------------------------------------------------
    /// Queues `task` for the threads (after stop(): left for its finish() to run).
    void start(std::shared_ptr<Task> task);
    /// Runs the oldest queued task on the calling thread; false when none is queued.
    bool runOneQueued();

    /// Threads of the pool (fixed once started; 0 before the first job or task).
    int threadCount() const;
    /// Process exit (see above); later jobs run where they are waited for.
    void stop();

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

private:
    struct Entry {
        Job job;
        Job done;
        bool started = false;    // guarded by mutex_
        bool finished = false;   // guarded by mutex_
        int framesLeft = 0;      // fixed steps only; rendering thread
        bool fixedStep = false;
    };

    Worker() = default;
    ~Worker() = default;   // never destroyed, see instance()
    void startThreads();     // mutex_ held
    void run();
    static void runJob(Entry& entry);
    void queuePump();
    void pump(uint64_t token);
    void deliverFront(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_;       // the threads: something to run
    std::condition_variable finished_;   // the rendering thread: an ordered job has run
    std::deque<std::shared_ptr<Entry>> entries_;   // posted, completion not run
    std::deque<std::shared_ptr<Entry>> toRun_;     // posted, job not started
    bool orderedRunning_ = false;                  // a thread runs an ordered job
    std::deque<std::shared_ptr<Task>> tasks_;      // started, not taken by a thread
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    FrameLink link_;                               // guarded by mutex_
    int settleFrames_ = kDefaultSettleFrames;
    // Rendering thread only.
    bool pumpQueued_ = false;
    uint64_t pumpToken_ = 0;
};

}  // namespace lark
