// The engine's invariants stop a test build at the place that breaks them: each case below is a
// programming error the engine used to log and step over, and now aborts on, naming itself.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "actions/ActionInstant.h"
#include "actions/ActionManager.h"
#include "base/Assert.h"
#include "base/Ref.h"
#include "nodes/RenderTexture.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scheduler.h"

namespace {

// A counted object in storage of its own, so that a count run down to 0 leaves memory that is
// still there to look at: what a second release of a real object would find by luck.
struct Loose : lark::Ref {
    static void operator delete(void*) {}
};
alignas(Loose) unsigned char gLooseStorage[sizeof(Loose)];

struct BrokenInvariant {
    const char* name;
    std::function<void()> breakIt;
    const char* says;   // what the abort message names (a regular expression)
};

// A count gone to 0 means the object is gone: in a sanitizer build the sanitizer may name that
// first, which stops the run just the same.
#define OR_GONE(message) "(assertion failed at .*: .*" message "|invalid vptr)"

void stepSchedulerInsideItsStep() {
    lark::Scheduler scheduler;
    int target = 0;
    scheduler.scheduleUpdate([&scheduler](float dt) { scheduler.update(dt); }, &target, 0, false);
    scheduler.update(1.0f / 60);
}

void stepActionsInsideTheirStep() {
    auto* director = lark::Director::instance();
    auto* node = new lark::Node();
    node->onEnter();
    node->runAction(lark::CallFunc::create([director] { director->actionManager()->update(1.0f / 60); }));
    director->actionManager()->update(1.0f / 60);
}

const std::vector<BrokenInvariant> kBroken = {
    {"a release of an object whose count is 0",
     [] {
         auto* loose = new (gLooseStorage) Loose();
         loose->release();
         loose->release();
     },
     OR_GONE("release of a released object")},
    {"a retain of an object whose count is 0",
     [] {
         auto* loose = new (gLooseStorage) Loose();
         loose->release();
         loose->retain();
     },
     OR_GONE("retain of a released object")},
    {"popping the root autorelease pool", [] { lark::AutoreleasePool::pop(); },
     "assertion failed at .*: .*pop of the root pool"},
    {"popping an empty scene stack",
     [] {
         lark::Director::instance()->reset();
         lark::Director::instance()->popScene();
     },
     "assertion failed at .*: .*popScene with no scene"},
    {"the scheduler stepped from inside its own step", stepSchedulerInsideItsStep,
     "assertion failed at .*: .*Scheduler: update called from inside an update"},
    {"the actions stepped from inside their own step", stepActionsInsideTheirStep,
     "assertion failed at .*: .*ActionManager: update called from inside an update"},
    {"a scissor popped that was never pushed", [] { lark::Renderer().popScissor(); },
     "assertion failed at .*: .*popScissor without a matching push"},
    {"a render target popped that was never pushed", [] { lark::Renderer().popRenderTarget(); },
     "assertion failed at .*: .*popRenderTarget without a matching push"},
};

class BrokenInvariants : public ::testing::TestWithParam<BrokenInvariant> {
protected:
    void SetUp() override {
        if (!lark::kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
        // The engine has threads running (decoders, the worker): the child starts afresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_P(BrokenInvariants, AbortWithTheirPlaceAndMessage) {
    const BrokenInvariant& c = GetParam();
    EXPECT_DEATH(c.breakIt(), c.says) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Engine, BrokenInvariants, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenInvariant>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

class BrokenRenderTarget : public rendertest::RenderTest {
protected:
    void SetUp() override {
        if (!lark::kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        RenderTest::SetUp();
    }
};

TEST_F(BrokenRenderTarget, ARenderTextureBegunTwiceAborts) {
    auto* canvas = lark::RenderTexture::create(16, 16);
    ASSERT_NE(canvas, nullptr);
    EXPECT_DEATH(
        {
            canvas->begin();
            canvas->begin();
        },
        "begin\\(\\) while already drawing into it");
}

TEST_F(BrokenRenderTarget, AFrameEndingWithATargetOpenAborts) {
    auto* canvas = lark::RenderTexture::create(16, 16);
    ASSERT_NE(canvas, nullptr);
    EXPECT_DEATH(
        {
            renderer_->beginFrame();
            canvas->begin();
            renderer_->endFrame();
        },
        "a render target was left open at the end of the frame");
}

// What is not an invariant goes on: the same calls made correctly, and a fault from outside.
TEST(Invariants, HeldOnesCostNothingAndFaultsFromOutsideStillOnlyLog) {
    lark::Scheduler scheduler;
    int target = 0, steps = 0;
    scheduler.scheduleUpdate([&steps](float) { ++steps; }, &target, 0, false);
    scheduler.update(1.0f / 60);
    EXPECT_EQ(steps, 1);
    lark::AutoreleasePool::push();
    lark::AutoreleasePool::pop();
    EXPECT_EQ(lark::TextureCache::instance()->addImage("no such picture.png"), nullptr)
        << "a missing file is logged and answered, not asserted";
}

}  // namespace
