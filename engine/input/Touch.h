#pragma once
// One finger on the screen, and the interface of those who listen to fingers.
//
// A Touch is in design points (origin bottom-left, y up); the view converts the host's pixels
// before the dispatcher sees them. The touch dispatcher owns one Touch per finger that is down
// and updates it as the finger moves; a listener that keeps it past the end retains it.
// `delta()` is the movement since the previous event of this touch (zero when it began).
//
// A TouchListener's `touchBegan` answers whether it claims the touch; only claimants hear the
// touch's moves, end or cancellation. The dispatcher only points to listeners: a listener
// removes itself (TouchDispatcher::removeListener) before it is destroyed.
//
//     bool touchBegan(lark::Touch* t) override {
//         return boundingBox().containsPoint(t->location());
//     }
//     void touchMoved(lark::Touch* t) override { setPosition(position() + t->delta()); }
#include "base/Geometry.h"
#include "base/Ref.h"

namespace lark {

class Touch : public Ref {
public:
    Touch(int id, Vec2 point) : id_(id), start_(point), previous_(point), current_(point) {}

    int id() const { return id_; }
    Vec2 location() const { return current_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return current_ - previous_; }

    /// The finger moved to `point`: the old location becomes the previous one.
    void moveTo(Vec2 point) {
        previous_ = current_;
        current_ = point;
    }

private:
    int id_;
    Vec2 start_, previous_, current_;
};

class TouchListener {
public:
    virtual ~TouchListener() = default;
    /// True claims the touch.
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    /// The touch was taken away (the system interrupted it); no end follows.
    virtual void touchCancelled(Touch*) {}
};

}  // namespace lark
