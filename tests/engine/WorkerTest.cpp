// The background threads: ordered jobs with their completion back on the rendering thread at a
// frame start, and tasks that whoever needs them claims, waits for or helps with.
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <cstdlib>

#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/Worker.h"

namespace lark::test {
namespace {

// Steps the director's main loop by hand and checks when, where and in what order the worker's
// jobs, completions and tasks run. A test posts a job with a completion, lets frames() deliver it,
// then compares thread ids, frame counts or recorded order. The fixture runs fixed steps of 1/60 s
// with three settle frames, so a completion posted between frames arrives in the third one. The
// task tests add probes that hold the pool's threads at a gate. Worker and Director are shared
// instances, so a setting changed here has to be put back for the next test.
class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        d_ = Director::instance();
        d_->reset();
        d_->setFixedDelta(1.0 / 60);
        d_->runWithScene(Scene::create());
        d_->mainLoop();
        worker_->setSettleFrames(3);
        renderThread_ = std::this_thread::get_id();
    }
    void TearDown() override {
        // Comes first, so that work a test left behind is finished before the settle frames go
        // back and the director is reset.
        worker_->finishAll();
        worker_->setSettleFrames(Worker::kDefaultSettleFrames);
        d_->setFixedDelta(0);
        d_->setClock({});
        d_->reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) d_->mainLoop();
    }

    Director* d_ = nullptr;
    Worker* worker_ = Worker::instance();
    std::thread::id renderThread_;
};

TEST_F(WorkerTest, TheJobRunsOnTheWorkerAndItsCompletionOnTheRenderingThreadAfterIt) {
    std::atomic<bool> jobDone{false};
    std::thread::id jobThread, doneThread;
    bool sawJobDone = false;
    // jobThread is a plain variable written before the atomic jobDone. The completion loads
    // jobDone on the rendering thread, so once it reads true the thread id can be read there as
    // well.
    worker_->post([&] { jobThread = std::this_thread::get_id(); jobDone = true; },
                  [&] { doneThread = std::this_thread::get_id(); sawJobDone = jobDone; });
    EXPECT_EQ(worker_->pending(), 1u);
    frames(3);
    EXPECT_EQ(worker_->pending(), 0u);
    EXPECT_NE(jobThread, renderThread_);
    EXPECT_EQ(doneThread, renderThread_);
    EXPECT_TRUE(sawJobDone);
}

TEST_F(WorkerTest, UnderFixedStepsTheCompletionComesExactlyTheSettleFramesLaterWaitingForASlowJob) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    uint64_t doneAt = 0;
    // A shared_future can be copied into the job. The completion notes the frame count it sees:
    // posted at count N, two frames bring the count to N + 2, and the third delivers before adding
    // its own.
    worker_->post([gate] { gate.wait(); }, [&] { doneAt = d_->frameCount(); });
    uint64_t postedAt = d_->frameCount();
    frames(2);
    EXPECT_EQ(doneAt, 0u) << "not before the settle frames";
    // The third frame waits for the job: released from elsewhere a little later.
    std::thread releaser([&release] {
        // The third frame blocks the rendering thread until the job ends, so another thread has to
        // open the gate. The delay gives that frame time to begin and really wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    frames(1);
    releaser.join();
    EXPECT_EQ(doneAt, postedAt + 2) << "delivered at the start of the third frame, before it counts";
    EXPECT_EQ(worker_->pending(), 0u);
}

TEST_F(WorkerTest, InRealTimeTheCompletionComesAtTheFirstFrameAfterTheJobFinished) {
    // A zero step switches the frame link's fixed-step answer to false, and with it the waiting
    // for unfinished jobs.
    d_->setFixedDelta(0);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> ran{false};
    bool done = false;
    worker_->post([gate, &ran] { gate.wait(); ran = true; }, [&] { done = true; });
    frames(10);   // a real-time frame never waits for the job
    EXPECT_FALSE(done);
    release.set_value();
    while (!ran) std::this_thread::yield();
    // ran is set inside the job, a moment before the worker can know that the job has returned.
    // The pause covers that gap, or the single frame below could come too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(WorkerTest, APostMayAskForMoreSettleFramesAndCompletionsStillFollowThePostingOrder) {
    std::vector<std::string> order;
    // The long one is due in frame 6 and the short one, with the fixture's three settle frames, in
    // frame 3. Order wins over the earlier due frame, so both arrive in frame 6.
    worker_->post([] {}, [&] { order.push_back("long"); }, 6);
    worker_->post([] {}, [&] { order.push_back("short"); });
    frames(5);
    EXPECT_TRUE(order.empty()) << "the short one waits behind the long one";
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"long", "short"}));
}

TEST_F(WorkerTest, JobsRunOneAtATimeInOrderAndCompletionsFollowThatOrder) {
    std::vector<int> jobs, dones;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 20; ++i)
        worker_->post(
            [&, i] {
                // fetch_add returns the count before the addition, so anything but 0 means another
                // job is still inside. The plain vector needs no lock just because jobs do not
                // overlap.
                if (running.fetch_add(1) != 0) overlapped = true;
                jobs.push_back(i);
                running.fetch_sub(1);
            },
            [&dones, i] { dones.push_back(i); });
    frames(3);
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(jobs.size(), 20u);
    ASSERT_EQ(dones.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(jobs[i], i);
        EXPECT_EQ(dones[i], i);
    }
}

TEST_F(WorkerTest, ACompletionIsNeverRunInTheFramePostingItEvenWithOneSettleFrame) {
    worker_->setSettleFrames(0);   // raised to one
    EXPECT_EQ(worker_->settleFrames(), 1);
    bool done = false;
    // Posted from a queued call, as a tap from the host arrives.
    d_->runOnRenderThread([&] { worker_->post([] {}, [&] { done = true; }); });
    frames(1);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(WorkerTest, ACompletionMayPostMoreWork) {
    std::vector<std::string> order;
    worker_->post([] {}, [&] {
        order.push_back("first");
        // Posted during frame 3, this work starts its own three settle frames and completes in
        // frame 6.
        worker_->post([] {}, [&] { order.push_back("second"); });
    });
    frames(3);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(WorkerTest, FinishAllRunsEverythingLeftNowAlsoAfterTheDirectorDroppedItsQueuedCalls) {
    int done = 0;
    worker_->post([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, [&] { ++done; });
    worker_->post([] {}, [&] { ++done; });
    d_->reset();   // drops the call that would deliver them
    // Waits for the sleeping job as well and runs both completions before it returns, without any
    // frame.
    worker_->finishAll();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(worker_->pending(), 0u);
    // Later work is delivered by frames again.
    d_->runWithScene(Scene::create());
    worker_->post([] {}, [&] { ++done; });
    frames(3);
    EXPECT_EQ(done, 3);
}

TEST_F(WorkerTest, AFailingJobIsLoggedAndLaterWorkStillRuns) {
    bool after = false;
    int done = 0;
    // The exception must not end the worker's thread. The completion of the failed job still runs,
    // which is why done reaches 2.
    worker_->post([] { throw std::runtime_error("disk on fire"); }, [&] { ++done; });
    worker_->post([&] { after = true; }, [&] { ++done; });
    frames(3);
    EXPECT_TRUE(after);
    EXPECT_EQ(done, 2);
}

// --- tasks ----------------------------------------------------------------------------------

// A task that notes where it ran, optionally held at a gate until released.
class Probe : public Task {
public:
    // Without an argument the gate is an empty shared_future, and the probe runs straight through.
    explicit Probe(std::shared_future<void> gate = {}) : gate_(std::move(gate)) {}
    std::atomic<bool> started{false};
    std::atomic<int> runs{0};
    // Not atomic: read it after finish() has returned or the task is known to be ready.
    std::thread::id ranOn;

protected:
    void work() override {
        // Set before the wait, so that a test can see a thread is occupied while the probe is
        // still held.
        started = true;
        // Waiting on a shared_future without a state is undefined, hence the check.
        if (gate_.valid()) gate_.wait();
        ranOn = std::this_thread::get_id();
        ++runs;
    }

private:
    std::shared_future<void> gate_;
};

class WorkerTasks : public WorkerTest {
protected:
    // Every thread of the pool held at a gate, so that what is started next stays queued.
    void holdEveryThread() {
        worker_->start(std::make_shared<Probe>());   // the threads exist from here on
        for (int i = 0; i < worker_->threadCount(); ++i) {
            auto busy = std::make_shared<Probe>(gate_);
            // The queue does not keep a task alive, so the fixture has to own each probe or it
            // would be dropped without running.
            held_.push_back(busy);
            worker_->start(busy);
        }
        // start() may merely queue a probe. Once as many probes have begun as there are threads,
        // each thread holds one and later tasks stay queued.
        for (auto& busy : held_)
            while (!busy->started) std::this_thread::yield();
    }
    void releaseThreads() {
        // A promise can be fulfilled once and throws on a second try, so a test calls this a
        // single time.
        release_.set_value();
        for (auto& busy : held_) busy->finish();
    }

    // Must stay declared above gate_, whose initialiser takes its future from this promise.
    std::promise<void> release_;
    std::shared_future<void> gate_ = release_.get_future().share();
    std::vector<std::shared_ptr<Probe>> held_;
};

TEST_F(WorkerTasks, ATaskNoThreadHasBegunRunsOnItsWaiterAtOnceAndOnlyOnce) {
    holdEveryThread();
    auto wanted = std::make_shared<Probe>();
    worker_->start(wanted);
    EXPECT_FALSE(wanted->ready());
    wanted->finish();   // would wait for ever if it queued behind the held threads
    EXPECT_TRUE(wanted->ready());
    EXPECT_EQ(wanted->ranOn, renderThread_);
    releaseThreads();
    EXPECT_FALSE(worker_->runOneQueued()) << "the queue passes over a task already taken";
    EXPECT_EQ(wanted->runs, 1);
}

TEST_F(WorkerTasks, AWaiterLendsAHandWithTheQueuedOnesAndTasksNobodyHoldsAreDropped) {
    holdEveryThread();
    auto kept = std::make_shared<Probe>();
    auto dropped = std::make_shared<Probe>();
    worker_->start(kept);
    worker_->start(dropped);
    // Watches the task without owning it. After the reset below no strong reference is left, and
    // expired() shows that the queue held none either.
    std::weak_ptr<Probe> gone = dropped;
    dropped.reset();
    EXPECT_TRUE(worker_->runOneQueued());
    EXPECT_TRUE(kept->ready());
    EXPECT_EQ(kept->ranOn, renderThread_);
    EXPECT_FALSE(worker_->runOneQueued()) << "the one nobody holds is not run";
    EXPECT_TRUE(gone.expired());
    releaseThreads();
}

TEST_F(WorkerTasks, PicturesAndPhotosShareTheSameFewThreadsAndAPhotoIsNotStarvedByPictures) {
    holdEveryThread();
    EXPECT_GE(worker_->threadCount(), 1);
    EXPECT_LE(worker_->threadCount(), static_cast<int>(Worker::kMostThreads));
    // More pictures than threads, each stuck until the photo is written.
    std::promise<void> photoWritten;
    std::shared_future<void> afterPhoto = photoWritten.get_future().share();
    std::vector<std::shared_ptr<Probe>> pictures;
    for (int i = 0; i < 3 * worker_->threadCount(); ++i) {
        pictures.push_back(std::make_shared<Probe>(afterPhoto));
        worker_->start(pictures.back());
    }
    std::promise<std::thread::id> photo;
    std::future<std::thread::id> photoThread = photo.get_future();
    worker_->post([&photo] { photo.set_value(std::this_thread::get_id()); }, {});
    releaseThreads();
    // The time limit turns a starved photo into a failed check instead of a test that hangs.
    bool written = photoThread.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Opened before the assertion, which leaves the test when it fails.
    photoWritten.set_value();
    ASSERT_TRUE(written) << "the photo waited behind pictures";
    std::set<std::thread::id> threads;
    // One probe was held per thread, so their ids together name the whole pool.
    for (auto& held : held_) threads.insert(held->ranOn);
    EXPECT_EQ(threads.count(photoThread.get()), 1u) << "one of the pool's threads wrote it";
    for (auto& p : pictures) p->finish();
    for (auto& p : pictures) threads.insert(p->ranOn);
    // finish() runs a picture no thread has begun on the caller, so the rendering thread can be
    // among the ids without belonging to the pool.
    threads.erase(renderThread_);
    EXPECT_LE(threads.size(), static_cast<size_t>(worker_->threadCount())) << "no thread of another pool";
    worker_->finishAll();
}

TEST_F(WorkerTest, WithoutAFrameLinkCompletionsWaitForFinishAll) {
    worker_->setFrameLink({});
    bool done = false;
    worker_->post([] {}, [&] { done = true; });
    frames(20);
    EXPECT_FALSE(done) << "nothing brings it to a frame";
    worker_->finishAll();
    EXPECT_TRUE(done);
    // The link outlives this fixture, so it captures the director's pointer; naming d_ in the
    // lambda would capture the fixture itself.
    Director* d = d_;
    worker_->setFrameLink({[d](Worker::Job call) { d->runOnRenderThread(std::move(call)); },
                           [d] { return d->fixedDelta() > 0; }});
}

// Shut-down is once per process: it is watched in a child process of its own.
TEST(WorkerShutdown, AtExitPostedPhotosAreStillWrittenAndLaterWorkRunsWhereItIsWaitedFor) {
    // Starts the child by running the test program anew instead of merely forking, as a fork would
    // carry over just the calling thread and not the pool's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code names the step that failed: 1 for jobs not done when stop() returned, 2 for
    // threads left over, 3 for a late task run elsewhere, 4 for late posted work not finished.
    // Three jobs before the stop and one after make the 4 written.
    EXPECT_EXIT(
        {
            Worker* worker = Worker::instance();
            std::atomic<int> written{0};
            for (int i = 0; i < 3; ++i)
                worker->post([&written] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    ++written;
                }, {});
            worker->stop();
            if (written != 3) std::_Exit(1);
            if (worker->threadCount() != 0) std::_Exit(2);
            auto late = std::make_shared<Probe>();
            worker->start(late);
            late->finish();
            if (late->ranOn != std::this_thread::get_id()) std::_Exit(3);
            bool delivered = false;
            worker->post([&written] { ++written; }, [&delivered] { delivered = true; });
            worker->finishAll();
            std::_Exit(written == 4 && delivered ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lark::test
