// Slow work on the worker thread, its completion back on the rendering thread at a frame start.
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/Worker.h"

namespace lark::test {
namespace {

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        d_ = Director::instance();
        d_->reset();
        // With a fixed step, completions come after a set number of frames, which makes the counts
        // below exact whatever the machine's speed.
        d_->setFixedDelta(1.0 / 60);
        d_->runWithScene(Scene::create());
        d_->mainLoop();
        worker_->setSettleFrames(3);
        // The tests call mainLoop themselves, so the test's own thread is the rendering thread.
        renderThread_ = std::this_thread::get_id();
    }
    void TearDown() override {
        // The worker is shared by all tests, so leftover work is finished and the settle count
        // restored before the next one starts.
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
    worker_->post([&] { jobThread = std::this_thread::get_id(); jobDone = true; },
                  [&] { doneThread = std::this_thread::get_id(); sawJobDone = jobDone; });
    // Work counts as pending until its completion has run, not just its job.
    EXPECT_EQ(worker_->pending(), 1u);
    frames(3);
    EXPECT_EQ(worker_->pending(), 0u);
    EXPECT_NE(jobThread, renderThread_);
    EXPECT_EQ(doneThread, renderThread_);
    EXPECT_TRUE(sawJobDone);
}

TEST_F(WorkerTest, UnderFixedStepsTheCompletionComesExactlyTheSettleFramesLaterWaitingForASlowJob) {
    std::promise<void> release;
    // A shared future can be copied along with the lambda that captures it; a plain one can only
    // be moved.
    std::shared_future<void> gate = release.get_future().share();
    uint64_t doneAt = 0;
    worker_->post([gate] { gate.wait(); }, [&] { doneAt = d_->frameCount(); });
    // If this is N, two frames raise the count to N + 2. The third delivers before it counts
    // itself, so the completion still reads N + 2.
    uint64_t postedAt = d_->frameCount();
    frames(2);
    EXPECT_EQ(doneAt, 0u) << "not before the settle frames";
    // The third frame waits for the job: released from elsewhere a little later.
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    frames(1);
    // Joined before the promise it refers to goes out of scope; destroying a thread that is still
    // joinable would end the program.
    releaser.join();
    EXPECT_EQ(doneAt, postedAt + 2) << "delivered at the start of the third frame, before it counts";
    EXPECT_EQ(worker_->pending(), 0u);
}

TEST_F(WorkerTest, InRealTimeTheCompletionComesAtTheFirstFrameAfterTheJobFinished) {
    d_->setFixedDelta(0);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> ran{false};
    bool done = false;
    worker_->post([gate, &ran] { gate.wait(); ran = true; }, [&] { done = true; });
    // Far more than the three settle frames, so only the unfinished job can be holding the
    // completion back.
    frames(10);   // a real-time frame never waits for the job
    EXPECT_FALSE(done);
    release.set_value();
    while (!ran) std::this_thread::yield();
    // The flag is set inside the job, a moment before the worker can note it as finished. The
    // pause covers that gap.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(WorkerTest, APostMayAskForMoreSettleFramesAndCompletionsStillFollowThePostingOrder) {
    std::vector<std::string> order;
    // Asks for six frames where the next post takes the fixture's three. Delivery keeps the
    // posting order, so both arrive in the sixth frame.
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
                // fetch_add returns the value before the addition, so anything but zero means
                // another job is inside. The plain vector below relies on the same rule, as it has
                // no lock.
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
    // This frame runs the queued call and so makes the post. The completion is due one frame later
    // at the earliest.
    frames(1);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(WorkerTest, ACompletionMayPostMoreWork) {
    std::vector<std::string> order;
    worker_->post([] {}, [&] {
        order.push_back("first");
        // Posted during the third frame, it gets settle frames of its own and arrives in the
        // sixth.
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
    // Waits for the sleeping job and runs both completions right here, without a frame.
    worker_->finishAll();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(worker_->pending(), 0u);
    // Later work is delivered by frames again.
    d_->runWithScene(Scene::create());
    // Delivery has to be set up afresh after the reset dropped the earlier call; otherwise this
    // completion would never come.
    worker_->post([] {}, [&] { ++done; });
    frames(3);
    EXPECT_EQ(done, 3);
}

// An exception stops neither the worker nor the failed job's own completion, so both completions
// are counted. A completion is therefore no proof that its job succeeded.
TEST_F(WorkerTest, AFailingJobIsLoggedAndLaterWorkStillRuns) {
    bool after = false;
    int done = 0;
    worker_->post([] { throw std::runtime_error("disk on fire"); }, [&] { ++done; });
    worker_->post([&] { after = true; }, [&] { ++done; });
    frames(3);
    EXPECT_TRUE(after);
    EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace lark::test
