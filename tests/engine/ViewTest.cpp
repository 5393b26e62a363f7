// Fitting the design area to the frame, and touches from pixels to points.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/TouchDispatcher.h"
#include "scene/View.h"

namespace lark::test {
namespace {

// Frame sizes are in pixels, design and visible sizes in points. The scale is pixels per point.
struct FitCase {
    const char* name;
    Size frame, design;
    float scale;
    Size visible;
    Vec2 origin;
};

class ViewFitTest : public ::testing::TestWithParam<FitCase> {};

// The larger of the two ratios wins, so the frame is filled and the design area is cut on one
// axis. For 1024x768 on 1920x1080 the ratios are 1.875 and 1.40625. At 1.875 the height shows 1080
// / 1.875 = 576 points, and half of the 192 cut off gives the origin's y of 96.
TEST_P(ViewFitTest, NoBorderFitsWithOneScaleAndCentresTheCut) {
    const FitCase& c = GetParam();
    View view;
    view.setFrameSize(c.frame.width, c.frame.height);
    view.setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NoBorder);
    EXPECT_NEAR(view.scaleX(), c.scale, 1e-5);
    EXPECT_EQ(view.scaleX(), view.scaleY());
    EXPECT_NEAR(view.visibleSize().width, c.visible.width, 1e-3);
    EXPECT_NEAR(view.visibleSize().height, c.visible.height, 1e-3);
    EXPECT_NEAR(view.visibleOrigin().x, c.origin.x, 1e-3);
    EXPECT_NEAR(view.visibleOrigin().y, c.origin.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ViewFitTest,
    ::testing::Values(
        FitCase{"Wide1920x1080", {1920, 1080}, {1365.3334f, 1024}, 1.40625f, {1365.3334f, 768}, {0, 128}},
        FitCase{"Tablet2048x1536", {2048, 1536}, {1024, 768}, 2, {1024, 768}, {0, 0}},
        FitCase{"Same1024x768", {1024, 768}, {1024, 768}, 1, {1024, 768}, {0, 0}},
        FitCase{"Tall1280x1024", {1280, 1024}, {1092.2667f, 819.2f}, 1.25f, {1024, 819.2f}, {34.1333f, 0}},
        FitCase{"Raw1920x1080", {1920, 1080}, {1024, 768}, 1.875f, {1024, 576}, {0, 96}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Here the smaller ratio wins, so nothing is cut and bars remain: 1024 * 1.40625 = 1440 pixels of
// 1920, which leaves 240 on either side.
TEST(ViewTest, ShowAllKeepsTheWholeDesignAreaVisible) {
    View view;
    view.setFrameSize(1920, 1080);
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(view.scaleX(), 1.40625f);
    EXPECT_EQ(view.visibleSize(), Size(1024, 768));
    EXPECT_NEAR(view.viewport().origin.x, (1920 - 1440) / 2.0, 1e-3);
}

TEST(ViewTest, TouchPixelsFromTheTopLeftBecomeDesignPointsFromTheBottomLeft) {
    View view;
    view.setFrameSize(1920, 1080);
    view.setDesignResolutionSize(1365.3334f, 1024, ResolutionPolicy::NoBorder);
    struct Case {
        Vec2 pixels, points;
    };
    // The visible part of the design area runs from y 128 (bottom) to 896 (top).
    for (Case c : {Case{{0, 0}, {0, 896}}, Case{{1920, 1080}, {1365.3334f, 128}},
                   Case{{960, 540}, {682.6667f, 512}}, Case{{0, 1080}, {0, 128}}}) {
        // For the middle pixel (960, 540), x is 960 / 1.40625 = 682.67. y counts down from the
        // visible top: 896 - 540 / 1.40625 = 512.
        Vec2 p = view.pixelsToPoints(c.pixels);
        EXPECT_NEAR(p.x, c.points.x, 1e-3) << c.pixels.x << "," << c.pixels.y;
        EXPECT_NEAR(p.y, c.points.y, 1e-3) << c.pixels.x << "," << c.pixels.y;
    }
}

TEST(ViewTest, PointsBecomePixelsThroughScaleAndViewport) {
    View view;
    view.setFrameSize(1920, 1080);
    view.setDesignResolutionSize(1365.3334f, 1024, ResolutionPolicy::NoBorder);
    // Takes the lower left visible corner: 128 * 1.40625 = 180 pixels, less the 180 hidden below
    // the frame, gives 0. Sizes are scaled without the offset, so 200 points become 281.25 pixels.
    Rect px = view.pointsToPixels({0, 128, 100, 200});
    // The viewport starts 180 px below the frame (1440 px tall design area, 1080 px frame).
    EXPECT_NEAR(px.origin.x, 0, 1e-3);
    EXPECT_NEAR(px.origin.y, 0, 1e-3);
    EXPECT_NEAR(px.size.width, 140.625, 1e-3);
    EXPECT_NEAR(px.size.height, 281.25, 1e-3);
}

// Claims each touch, since otherwise the end would not be delivered to it.
struct Catcher : TouchListener {
    bool touchBegan(Touch* t) override {
        began.push_back(t->location());
        return true;
    }
    void touchEnded(Touch* t) override { ended.push_back(t->location()); }
    std::vector<Vec2> began, ended;
};

TEST(ViewTest, HostTouchesReachTheDispatcherInPoints) {
    View view;
    view.setFrameSize(2048, 1536);
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::NoBorder);
    Catcher catcher;
    auto* dispatcher = TouchDispatcher::instance();
    dispatcher->addTargetedListener(&catcher, 0, true);
    // Ids and coordinates come as parallel arrays, with the count passed first.
    const int ids[] = {0};
    const float xs[] = {200}, ys[] = {536};
    view.handleTouchesBegin(1, ids, xs, ys);
    const float xs2[] = {400}, ys2[] = {36};
    view.handleTouchesEnd(1, ids, xs2, ys2);
    // Done before the assertions: a failing ASSERT leaves the test at once, and the shared
    // dispatcher would keep the address of a dead local.
    dispatcher->removeListener(&catcher);
    ASSERT_EQ(catcher.began.size(), 1u);
    // The scale is 2 and y is flipped: 200 / 2 = 100 and 768 - 536 / 2 = 500.
    EXPECT_EQ(catcher.began[0], Vec2(100, 500));
    ASSERT_EQ(catcher.ended.size(), 1u);
    EXPECT_EQ(catcher.ended[0], Vec2(200, 750));
}

TEST(ViewTest, DpiDefaultsTo160) {
    View view;
    EXPECT_EQ(view.dpi(), 160);
    view.setDpi(320);
    EXPECT_EQ(view.dpi(), 320);
}

}  // namespace
}  // namespace lark::test
