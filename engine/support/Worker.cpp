#include "support/Worker.h"

#include <exception>

#include "base/Log.h"
#include "scene/Director.h"
#include "support/Threads.h"

namespace lark {

Worker* Worker::instance() {
    static Worker* worker = new Worker();
    return worker;
}

void Worker::post(Job job, Job done, int settleFrames) {
    auto entry = std::make_shared<Entry>();
    entry->job = std::move(job);
    entry->done = std::move(done);
    entry->fixedStep = Director::instance()->fixedDelta() > 0;
    entry->framesLeft = settleFrames > 0 ? settleFrames : settleFrames_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(entry);
        toRun_.push_back(entry);
        if (kHasThreads && !thread_.joinable()) thread_ = std::thread(&Worker::run, this);
    }
    wake_.notify_one();
    queuePump();
}

size_t Worker::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void Worker::run() {
    for (;;) {
        std::shared_ptr<Entry> entry;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return !toRun_.empty(); });
            entry = toRun_.front();
            toRun_.pop_front();
        }
        runJob(*entry);
    }
}

void Worker::runJob(Entry& entry) {
    // The thread must outlive a failing job, or every later completion would wait forever.
    try {
        if (entry.job) entry.job();
    } catch (const std::exception& e) {
        log("Worker: a job failed: %s", e.what());
    } catch (...) {
        log("Worker: a job failed");
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entry.finished = true;
    }
    finished_.notify_all();
}

void Worker::runJobsHere() {
    for (;;) {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (toRun_.empty()) return;
            entry = toRun_.front();
            toRun_.pop_front();
        }
        runJob(*entry);
    }
}

// A new token each time, so that only the latest queued call counts a frame: one left behind
// (queued before a Director::reset, say) does nothing.
void Worker::queuePump() {
    if (pumpQueued_) return;
    pumpQueued_ = true;
    uint64_t token = ++pumpToken_;
    Director::instance()->runOnRenderThread([this, token] { pump(token); });
}

void Worker::deliverFront(std::unique_lock<std::mutex>& lock) {
    std::shared_ptr<Entry> entry = entries_.front();
    finished_.wait(lock, [&entry] { return entry->finished; });
    entries_.pop_front();
    lock.unlock();
    if (entry->done) entry->done();
    lock.lock();
}

void Worker::pump(uint64_t token) {
    if (token != pumpToken_) return;
    pumpQueued_ = false;
    if (!kHasThreads) runJobsHere();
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
    if (!kHasThreads) runJobsHere();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!entries_.empty()) deliverFront(lock);
}

}  // namespace lark
