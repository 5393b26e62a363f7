/*
 * Works out how far a fixed design area must grow to suit a screen's aspect, then shifts design
 * positions by the result. setupVisibleRect fills the shared static values that the position
 * methods and initRetainOffset read, so it has to run before them. initRetainOffset converts pixel
 * margins with those values, and setPositionWithRetainOffset applies the top and bottom ones. The
 * visible-area queries stand apart: they use the director's current view and none of the stored
 * values.
 */
#include "utils/KelVisibleRect.h"

#include <cmath>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/View.h"
#include "support/NotificationCenter.h"
#include "utils/PieceNotifications.h"

namespace namespaceKel {

lark::Size KelVisibleRect::s_designSize;
lark::Size KelVisibleRect::s_frameSize;
lark::Vec2 KelVisibleRect::s_topLeftOffset;
lark::Size KelVisibleRect::s_realDesignSize;
lark::Vec2 KelVisibleRect::s_designOffset;
int32_t KelVisibleRect::s_retainOffsetLeft = 0;
int32_t KelVisibleRect::s_retainOffsetTop = 0;
int32_t KelVisibleRect::s_retainOffsetRight = 0;
int32_t KelVisibleRect::s_retainOffsetBottom = 0;
// Zero until setupVisibleRect accepts a frame, and at least 1 from then on.
float KelVisibleRect::s_realDesignScale = 0;

namespace {

const lark::View* currentView() {
    return lark::Director::instance()->view();
}

}  // namespace

void KelVisibleRect::setupVisibleRect(const lark::Size& frameSize, const lark::Size& designSize) {
    // Written as a negated "all positive" test so that a NaN size is refused as well; the values
    // of an earlier setup then stay in force.
    if (!(frameSize.width > 0 && frameSize.height > 0 && designSize.width > 0 &&
          designSize.height > 0)) {
        lark::log("KelVisibleRect: ignoring frame %.1f x %.1f for design %.1f x %.1f",
                  frameSize.width, frameSize.height, designSize.width, designSize.height);
        return;
    }
    s_designSize = designSize;
    s_frameSize = frameSize;

    float scaleX = frameSize.width / designSize.width;
    float scaleY = frameSize.height / designSize.height;
    float ratio;
    // The larger axis scale is divided by the smaller, so the ratio is never below 1. A 2048 x
    // 1152 frame with a 1024 x 768 design has scales 2 and 1.5: the ratio is 1.333, the real
    // design area about 1365 x 1024, and the top-left offset about (171, 0).
    if (scaleX > scaleY) {
        ratio = scaleX / scaleY;
        s_topLeftOffset = lark::Vec2(designSize.width * (ratio - 1) * 0.5f, 0);
    } else {
        ratio = scaleY / scaleX;
        s_topLeftOffset = lark::Vec2(0, designSize.height * (ratio - 1) * 0.5f);
    }
    s_realDesignScale = ratio;
    s_realDesignSize = lark::Size(ratio * designSize.width, ratio * designSize.height);
    // Half the growth on both axes, here about (171, 128), whereas the top-left offset is nonzero
    // on one axis at most.
    s_designOffset = lark::Vec2((s_realDesignSize.width - designSize.width) * 0.5f,
                                (s_realDesignSize.height - designSize.height) * 0.5f);
}

lark::Size KelVisibleRect::getDesignSize() { return s_designSize; }
lark::Size KelVisibleRect::getFrameSize() { return s_frameSize; }
lark::Size KelVisibleRect::getRealDesignSize() { return s_realDesignSize; }
float KelVisibleRect::getRealDesignScale() { return s_realDesignScale; }
lark::Vec2 KelVisibleRect::getDesignOffset() { return s_designOffset; }
lark::Vec2 KelVisibleRect::getTopLeftOffset() { return s_topLeftOffset; }

lark::Vec2 KelVisibleRect::getDesignCeneter() {
    return lark::Vec2(s_designSize.width * 0.5f, s_designSize.height * 0.5f);
}

// The plain offset keeps a point in place relative to the centre; an edge flag adds or removes it
// once more. With a design offset of (171, 128), the point (60, 700) flagged top and left becomes
// (60, 956): still 60 from the left edge, and 68 below the top at 1024, as it was below 768.
lark::Vec2 KelVisibleRect::getPosition(float x, float y, bool top, bool bottom, bool left) {
    float px = x + s_designOffset.x;
    float py = y + s_designOffset.y;
    if (top)
        py += s_designOffset.y;
    else if (bottom)
        py -= s_designOffset.y;
    if (left) px -= s_designOffset.x;
    return lark::Vec2(px, py);
}

void KelVisibleRect::setPosition(lark::Node* node, float x, float y, bool top, bool bottom,
                                 bool left, bool right) {
    if (!node) {
        lark::log("KelVisibleRect::setPosition: no node");
        return;
    }
    lark::Vec2 p = getPosition(x, y, top, bottom, left);
    // The second offset to the right keeps the distance from the right edge; after `left` it
    // merely restores the centred x.
    if (right) p.x += s_designOffset.x;
    node->setPosition(p);
}

lark::Size KelVisibleRect::getGlvisibleSize() {
    // Without a view the size is empty, so callers need no null check of their own.
    const lark::View* view = currentView();
    return view ? view->visibleSize() : lark::Size();
}

lark::Vec2 KelVisibleRect::getOriginalPoint() {
    const lark::View* view = currentView();
    return view ? view->visibleOrigin() : lark::Vec2();
}

lark::Vec2 KelVisibleRect::getCenterOfScene() {
    lark::Size size = getGlvisibleSize();
    lark::Vec2 origin = getOriginalPoint();
    // Summed in double, so each coordinate is rounded to float only once, at the end.
    double x = double(origin.x) + double(size.width) * 0.5;
    double y = double(origin.y) + double(size.height) * 0.5;
    return lark::Vec2(float(x), float(y));
}

lark::Vec2 KelVisibleRect::getPointOfSceneLeftUp() {
    return getOriginalPoint() + lark::Vec2(0, getGlvisibleSize().height);
}

lark::Vec2 KelVisibleRect::getPointOfSceneRightUp() {
    lark::Size size = getGlvisibleSize();
    return getOriginalPoint() + lark::Vec2(size.width, size.height);
}

lark::Vec2 KelVisibleRect::getPointOfSceneRightBottom() {
    return getOriginalPoint() + lark::Vec2(getGlvisibleSize().width, 0);
}

lark::Rect KelVisibleRect::getMovableRect() {
    return lark::Rect(getOriginalPoint(), getGlvisibleSize());
}

bool KelVisibleRect::JudgeContain(const lark::Rect& outer, const lark::Rect& inner) {
    return outer.minX() < inner.minX() && outer.minY() < inner.minY() &&
           outer.maxX() > inner.maxX() && outer.maxY() > inner.maxY();
}

lark::Vec2 KelVisibleRect::conformByAnchorPoint(lark::Node* node, const lark::Vec2& position,
                                                const lark::Vec2& anchorA,
                                                const lark::Vec2& anchorB) {
    if (!node) {
        lark::log("KelVisibleRect::conformByAnchorPoint: no node");
        return position;
    }
    lark::Size size = node->contentSize();
    // With A at (0.5, 0.5), B at (0, 0) and a 100 x 40 node, the position moves by (50, 20).
    return position + lark::Vec2((anchorA.x - anchorB.x) * size.width,
                                 (anchorA.y - anchorB.y) * size.height);
}

namespace {

// Truncation toward zero, as a cast does, but safe for values out of int range.
int32_t truncated(float value) {
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so those values
    // are dealt with before the cast.
    if (!std::isfinite(value)) return 0;
    // As a float this constant rounds up to 2147483648, the first value that no longer fits, hence
    // ">=".
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

// Call this after setupVisibleRect, and again whenever that is run with another frame: the stored
// margins are not recalculated by themselves.
void KelVisibleRect::initRetainOffset(int left, int top, int right, int bottom) {
    // Before setup the frame size is zero and the quotients are not numbers: zero then.
    s_retainOffsetLeft = truncated(left * s_realDesignSize.width / s_frameSize.width);
    // A 50 pixel margin on a frame 1152 high with a real design height of 1024 gives 44.4, stored
    // as 44.
    s_retainOffsetTop = truncated(top * s_realDesignSize.height / s_frameSize.height);
    s_retainOffsetRight = truncated(right * s_realDesignSize.width / s_frameSize.width);
    s_retainOffsetBottom = truncated(bottom * s_realDesignSize.height / s_frameSize.height);
    // Posted once all four margins are stored, so an observer that reads them back gets the new
    // set.
    lark::NotificationCenter::instance()->postNotification(PieceNotifications::kRetainOffset);
}

int32_t KelVisibleRect::getRetainOffsetTop() { return s_retainOffsetTop; }

void KelVisibleRect::setPositionWithRetainOffset(lark::Node* node, float x, float y, bool top,
                                                 bool bottom) {
    if (!node) {
        lark::log("KelVisibleRect::setPositionWithRetainOffset: no node");
        return;
    }
    // The edge shift here is the top-left offset, not the design offset used by getPosition, and
    // it is zero on screens wider than the design. For a 1024 x 1024 frame and a 1024 x 768 design
    // both y offsets are 128; with a top margin of 40, y = 700 flagged top becomes 700 + 128 + 128
    // − 40 = 916.
    float py = y + s_designOffset.y;
    if (top) py += s_topLeftOffset.y - float(s_retainOffsetTop);
    // Independent of `top`, unlike in getPosition: with both flags the edge shifts cancel and only
    // the difference between the two margins remains.
    if (bottom) py -= s_topLeftOffset.y - float(s_retainOffsetBottom);
    node->setPosition(lark::Vec2(x + s_designOffset.x, py));
}

}  // namespace namespaceKel
