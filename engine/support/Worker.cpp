#include "support/Worker.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "base/Assert.h"
#include "base/Log.h"
#include "support/Threads.h"

namespace lark {

namespace {

// The pool's threads must outlive failing work, or everything after it would wait forever.
template <typename Work>
void guarded(const char* what, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        log("Worker: %s failed: %s", what, e.what());
    } catch (...) {
        log("Worker: %s failed", what);
    }
}

}  // namespace

// --- a task ---------------------------------------------------------------------------------

bool Task::claim() {
    int expected = kQueued;
    return state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel);
}

void Task::run() {
    LARK_ASSERT(state_.load(std::memory_order_acquire) == kRunning, "Task::run of a task nobody claimed");
    guarded("a task", [this] { work(); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_.store(kDone, std::memory_order_release);
    }
    done_.notify_all();
}

void Task::finish() {
    if (ready()) return;
    if (claim()) {
        run();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return ready(); });
}

// --- the pool -------------------------------------------------------------------------------

Worker* Worker::instance() {
    // The pool itself stays (late callers still find it, and their work runs where it is
    // waited for); its threads stop at exit, with the statics made before it still alive.
    static Worker* worker = new Worker();
    static struct Stopper {
        ~Stopper() { worker->stop(); }
    } stopper;
    return worker;
}

void Worker::setFrameLink(FrameLink link) {
    std::lock_guard<std::mutex> lock(mutex_);
    link_ = std::move(link);
}

void Worker::startThreads() {
    if (!threads_.empty() || stopping_) return;
    if (!kHasThreads) {
        // This target cannot start a thread at all (support/Threads.h): as after stop().
        stopping_ = true;
        return;
    }
    unsigned cores = std::thread::hardware_concurrency();
    unsigned count = std::max(1u, std::min(kMostThreads, cores > 1 ? cores - 1 : 1u));
    try {
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back(&Worker::run, this);
    } catch (const std::system_error& e) {
        // A platform without threads: the work runs where it is waited for, as after stop().
        if (threads_.empty()) stopping_ = true;
        log("Worker: %u of %u threads started (%s)", unsigned(threads_.size()), count, e.what());
    }
}

int Worker::threadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(threads_.size());
}

void Worker::stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        tasks_.clear();   // whoever waits for one runs it itself
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads) thread.join();
}

void Worker::run() {
    for (;;) {
        std::shared_ptr<Entry> entry;
        std::shared_ptr<Task> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                if (!toRun_.empty() && !orderedRunning_) {
                    entry = std::move(toRun_.front());
                    toRun_.pop_front();
                    entry->started = true;
                    orderedRunning_ = true;
                    break;
                }
                // Posted jobs are still run when stopping: they keep the player's things.
                if (stopping_) return;
                if (!tasks_.empty()) {
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                    break;
                }
                wake_.wait(lock);
            }
        }
        if (entry) {
            runJob(*entry);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                entry->finished = true;
                orderedRunning_ = false;
            }
            finished_.notify_all();
            wake_.notify_one();   // the next ordered job may go to any thread
        } else if (task.use_count() > 1 && task->claim()) {
            // One whose owner is gone is dropped; one taken by its waiter is passed over.
            task->run();
        }
    }
}

void Worker::runJob(Entry& entry) {
    if (entry.job) guarded("a job", entry.job);
}

// --- ordered jobs ---------------------------------------------------------------------------

void Worker::post(Job job, Job done, int settleFrames) {
    auto entry = std::make_shared<Entry>();
    entry->job = std::move(job);
    entry->done = std::move(done);
    entry->framesLeft = settleFrames > 0 ? settleFrames : settleFrames_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entry->fixedStep = link_.fixedSteps && link_.fixedSteps();
        entries_.push_back(entry);
        toRun_.push_back(entry);
        startThreads();
    }
    wake_.notify_one();
    queuePump();
}

size_t Worker::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

// A new token each time, so that only the latest queued call counts a frame: one left behind
// (queued before the link dropped its calls, say) does nothing.
void Worker::queuePump() {
    if (pumpQueued_) return;
    std::function<void(Job)> post;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        post = link_.post;
    }
    if (!post) return;   // finishAll delivers them
    pumpQueued_ = true;
    uint64_t token = ++pumpToken_;
    post([this, token] { pump(token); });
}

void Worker::deliverFront(std::unique_lock<std::mutex>& lock) {
    std::shared_ptr<Entry> entry = entries_.front();
    if (!entry->started && stopping_ && !orderedRunning_) {
        // No thread is left to run it (posted after the pool stopped): run it here.
        LARK_ASSERT(!toRun_.empty() && toRun_.front() == entry, "Worker: ordered jobs out of order");
        toRun_.pop_front();
        entry->started = true;
        orderedRunning_ = true;
        lock.unlock();
        runJob(*entry);
        lock.lock();
        entry->finished = true;
        orderedRunning_ = false;
        wake_.notify_one();
    }
    finished_.wait(lock, [&entry] { return entry->finished; });
    entries_.pop_front();
    lock.unlock();
    if (entry->done) entry->done();
    lock.lock();
}

void Worker::pump(uint64_t token) {
    if (token != pumpToken_) return;
    pumpQueued_ = false;
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto& entry : entries_)
        if (entry->fixedStep) --entry->framesLeft;
    while (!entries_.empty()) {
        const Entry& front = *entries_.front();
        bool due = front.fixedStep ? front.framesLeft <= 0 : front.finished;
        if (!due) break;
        deliverFront(lock);
    }
    bool more = !entries_.empty();
    lock.unlock();
    if (more) queuePump();
}

void Worker::finishAll() {
    // Rendering thread: a queued pump would count a frame for entries that are gone.
    pumpQueued_ = false;
    ++pumpToken_;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!entries_.empty()) deliverFront(lock);
}

// --- tasks ----------------------------------------------------------------------------------

void Worker::start(std::shared_ptr<Task> task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;   // its finish() runs it
        startThreads();
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

bool Worker::runOneQueued() {
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (tasks_.empty()) return false;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        if (task.use_count() > 1 && task->claim()) {
            task->run();
            return true;
        }
    }
}

}  // namespace lark
