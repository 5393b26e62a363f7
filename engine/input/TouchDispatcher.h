#pragma once
// Targeted single-touch dispatch: each finger is offered to listeners one by one.
//
// A new touch is offered in priority order (lower values first; equal priorities in order of
// registration). A modal listener (a dialog and its buttons) is asked before the ordinary
// listeners of its priority, and of the modal listeners of one priority only the newest is
// asked at all: a dialog opened over another leaves the older one deaf to new touches until
// the newer one is removed, without either changing its priority. A touch a modal listener
// claimed before a newer one came still ends there. A listener that answers true from
// `touchBegan` claims the touch and alone hears its moves, end or cancellation; a claimant
// registered as swallowing keeps the touch from being offered to later listeners. Listeners
// added, removed or re-prioritised while a touch is being dispatched take effect once that
// dispatch is over, except that a removed listener is never called again, not even by the
// dispatch in progress.
//
// The dispatcher owns the Touch objects of the claimed fingers that are down (a touch nobody
// claims is forgotten at once) and only points to listeners; a listener removes itself
// before it is destroyed (removal drops its claims).
//
// Something that comes over the screen (a dialog) cancels the fingers claimed beneath it with
// `cancelTouchesBeneath(priority)`: every listener of that priority or a greater one (asked as
// late or later) hears the cancellation of each finger it holds and nothing more of it, so a
// button held down under a dialog never fires on the lift, and a drag under it ends as an
// interruption. Claims of smaller priorities (asked first: the dialog's own buttons) stay.
//
//     auto* d = lark::TouchDispatcher::instance();
//     d->addTargetedListener(this, -128, true);   // on entering the stage
//     d->addModalListener(dialog, -143, true);    // a dialog over whatever listens at -143
//     d->removeListener(this);                    // on leaving it
//     d->touchesBegan(0, {100, 200});             // the view, in points
#include <vector>

#include "base/Geometry.h"
#include "input/Touch.h"

namespace lark {

class TouchDispatcher {
public:
    static TouchDispatcher* instance();

    /// Registers `listener`; a listener already registered keeps its place (logged).
    void addTargetedListener(TouchListener* listener, int priority, bool swallowsTouches);
    /// Registers `listener` as modal (see above); otherwise as addTargetedListener.
    void addModalListener(TouchListener* listener, int priority, bool swallowsTouches);
    bool isModal(const TouchListener* listener) const;
    /// Unregisters `listener` and drops its claims; it hears nothing more. Unknown: no-op.
    void removeListener(TouchListener* listener);
    void removeAllListeners();
    /// New priority; the listener keeps its registration order among equals.
    void setPriority(TouchListener* listener, int priority);
    /// Registered, counting changes that are waiting for the dispatch in progress.
    bool hasListener(const TouchListener* listener) const;
    /// Number of registered listeners (as hasListener counts them).
    int listenerCount() const;

    /// The four finger events, `id` naming the finger, `point` in design points.
    /// A began for a finger already down cancels the old touch first; moves and ends of
    /// an unknown finger are ignored.
    void touchesBegan(int id, Vec2 point);
    void touchesMoved(int id, Vec2 point);
    void touchesEnded(int id, Vec2 point);
    void touchesCancelled(int id, Vec2 point);
    /// Cancels every finger that is down (the application lost the screen).
    void cancelAllTouches();
    /// Cancels the claims of every listener whose priority is `priority` or greater; a finger
    /// nobody holds any more is forgotten. Safe inside a dispatch.
    void cancelTouchesBeneath(int priority);

    /// False: new fingers are ignored; fingers already down still move and end as usual.
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchEvents() const { return dispatchEvents_; }
    /// The touch of a claimed finger that is down, or null.
    Touch* touchForId(int id) const;

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct Entry {
        TouchListener* listener;
        int priority;
        bool swallows;
        bool modal;
        bool removed;
        long order;                    // registration sequence, breaks priority ties
        std::vector<Touch*> claimed;   // touches this listener claimed, not retained
    };
    struct PendingPriority {
        TouchListener* listener;
        int priority;
    };

    TouchDispatcher() = default;
    ~TouchDispatcher();
    void add(TouchListener* listener, int priority, bool swallows, bool modal);
    void dispatchBegan(Touch* touch);
    void dispatchClaimed(Touch* touch, Phase phase);
    /// A move, end or cancellation of a finger that is down.
    void dispatchFinger(int id, Vec2 point, Phase phase);
    void endDispatch();
    void applyPending();
    void sortEntries();
    Entry* findEntry(const TouchListener* listener);
    const Entry* findEntry(const TouchListener* listener) const;
    const Entry* findPending(const TouchListener* listener) const;
    void releaseTouch(Touch* touch);

    std::vector<Entry> entries_;        // sorted by (priority, order)
    std::vector<Entry> pendingAdds_;
    std::vector<PendingPriority> pendingPriorities_;
    std::vector<Touch*> touches_;       // fingers that are down, retained
    long nextOrder_ = 0;
    int dispatching_ = 0;
    bool pendingRemovals_ = false;   // entries marked removed during a dispatch
    bool dispatchEvents_ = true;
};

}  // namespace lark
