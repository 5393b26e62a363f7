#pragma once
// Screen fitting: the 1024 x 768 design area centred on any screen, and design positions
// converted for it.
//
// `setupVisibleRect` runs once at launch with the frame size in pixels. On a screen whose
// aspect differs from the design's, the design area grows uniformly by the real design scale
// (the ratio of the two axis scales) into the real design area, which the view then fits with
// the no-border policy. A design position is moved by the design offset so it keeps its place
// relative to the centred design area; the top, bottom, left and right flags instead keep its
// distance from that edge of the real design area. The visible-screen queries read the
// director's view at each call.
//
// Class-wide values only; nothing is owned. A node passed in is only positioned.
//
//     using namespaceKel::KelVisibleRect;
//     KelVisibleRect::setupVisibleRect(frameSize, lark::Size(1024, 768));
//     view->setDesignResolutionSize(KelVisibleRect::getRealDesignSize().width,
//                                   KelVisibleRect::getRealDesignSize().height,
//                                   lark::ResolutionPolicy::NoBorder);
//     KelVisibleRect::setPosition(button, 60, 700, /*top*/ true, false, /*left*/ true, false);
#include <cstdint>

#include "base/Geometry.h"

namespace lark { class Node; }

namespace namespaceKel {

class KelVisibleRect {
public:
    static void setupVisibleRect(const lark::Size& frameSize, const lark::Size& designSize);

    static lark::Size getDesignSize();
    static lark::Size getFrameSize();
    static lark::Size getRealDesignSize();
    static float getRealDesignScale();
    static lark::Vec2 getDesignOffset();
    static lark::Vec2 getTopLeftOffset();
    /// The centre of the design area itself, without any offset.
    static lark::Vec2 getDesignCeneter();

    /// A design position in real design coordinates; `bottom` counts only without `top`.
    static lark::Vec2 getPosition(float x, float y, bool top = false, bool bottom = false,
                                  bool left = false);
    /// As getPosition, plus `right` (which cancels `left`), and sets the node's position.
    static void setPosition(lark::Node* node, float x, float y, bool top = false,
                            bool bottom = false, bool left = false, bool right = false);

    static lark::Size getGlvisibleSize();
    static lark::Vec2 getOriginalPoint();
    static lark::Vec2 getCenterOfScene();
    static lark::Vec2 getPointOfSceneLeftUp();
    static lark::Vec2 getPointOfSceneRightUp();
    static lark::Vec2 getPointOfSceneRightBottom();
    static lark::Rect getMovableRect();

    /// `inner` lies strictly inside `outer`: touching an edge does not count.
    static bool JudgeContain(const lark::Rect& outer, const lark::Rect& inner);
    /// `position` moved from anchor A to anchor B of the node's content size; the node is
    /// not changed.
    static lark::Vec2 conformByAnchorPoint(lark::Node* node, const lark::Vec2& position,
                                           const lark::Vec2& anchorA, const lark::Vec2& anchorB);

    /// Screen margins in pixels, stored in real design units (truncated); posts
    /// "NotifyRetainOffset".
    static void initRetainOffset(int left, int top, int right, int bottom);
    static int32_t getRetainOffsetTop();
    static void setPositionWithRetainOffset(lark::Node* node, float x, float y, bool top = false,
                                            bool bottom = false);

private:
    static lark::Size s_designSize;
    static lark::Size s_frameSize;
    static lark::Vec2 s_topLeftOffset;
    static lark::Size s_realDesignSize;
    static lark::Vec2 s_designOffset;
    static int32_t s_retainOffsetLeft;
    static int32_t s_retainOffsetTop;
    static int32_t s_retainOffsetRight;
    static int32_t s_retainOffsetBottom;
    static float s_realDesignScale;
};

}  // namespace namespaceKel
