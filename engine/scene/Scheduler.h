#pragma once
// Timers: callbacks per target, every frame or at an interval, with repeat and delay.
//
// Each frame (`update(dt)`): first the per-frame updates in priority order (lower first,
// equal priorities in order of scheduling; the action manager runs at the lowest priority,
// so actions step before everything else), then the interval timers, targets in the order
// they first scheduled, timers in the order scheduled.
//
// Time is exact: a timer with interval i fires in the frame that reaches i since it last
// fired (or since it was scheduled, or its delay), keeping the remainder; at most once per
// frame. A paused target's timers do not advance and resume with the time they had left.
// Timers scheduled during an update first run in the next frame; a timer unscheduled during
// an update (its own callback included) is not called again, even in that update.
//
// Targets are plain pointers, not owned: a target unschedules itself before it goes away
// (Node does in cleanup and in its destructor). Callbacks are owned by the scheduler.
//
//     auto* s = lark::Director::instance()->scheduler();
//     s->schedule([](float dt) { tick(dt); }, this, "tick", 0.5f, lark::Scheduler::kRepeatForever, 0, false);
//     s->unschedule("tick", this);
#include <climits>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lark {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    /// Priority of the action manager's update: before everything else.
    static constexpr int kPrioritySystem = INT_MIN;
    using Callback = std::function<void(float dt)>;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// `interval` 0: every frame. Runs once after `delay` (or the first interval) and then
    /// `repeat` more times. A key already scheduled for the target takes the new settings
    /// and starts counting again. `paused` applies only when the target is new here.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    /// A per-frame callback for the target (one per target; again: new priority/callback).
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    /// Timers and the update of the target.
    void unscheduleAllForTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Multiplies every dt (1: real pace).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct Timer {
        std::string key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned fired = 0;
        bool waitingDelay = false;
        bool dead = false;
        bool fresh = false;   // scheduled during this update: first runs next frame
    };
    struct Entry {
        const void* target;
        bool paused = false;
        std::vector<Timer*> timers;
        // per-frame update
        bool hasUpdate = false;
        bool updateDead = false;
        bool updateFresh = false;
        int priority = 0;
        unsigned long updateOrder = 0;
        Callback update;
        Callback pendingUpdate;   // set during an update, swapped in after it
    };

    Entry* find(const void* target) const;
    Entry* findOrCreate(const void* target, bool paused);
    void advance(Timer* t, float dt);
    void fire(Timer* t, float dt);
    void sortUpdates();
    void compact();

    std::vector<Entry*> entries_;        // in order of first scheduling
    std::unordered_map<const void*, Entry*> byTarget_;
    std::vector<Entry*> updates_;        // entries with an update, by (priority, order)
    bool updatesDirty_ = false;
    bool updating_ = false;
    bool needsCompact_ = false;
    bool freshAdded_ = false;            // something was scheduled during this update
    unsigned long nextUpdateOrder_ = 0;
    float timeScale_ = 1;
};

}  // namespace lark
