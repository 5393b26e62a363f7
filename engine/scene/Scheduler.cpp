/*
 * Steps callbacks once a frame while letting those same callbacks schedule, unschedule and pause
 * freely. Each target has one Entry, found through byTarget_ and listed in entries_, and in
 * updates_ too while it has a per-frame callback. While updating_ is set nothing is erased or
 * freed: removals mark things dead, additions are marked fresh, and update() settles both after
 * its two passes. Outside an update the unschedule calls compact at once, so an Entry pointer must
 * not be used after them.
 */
#include "scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "base/Assert.h"
#include "base/Log.h"

namespace lark {

namespace {
// Same tolerance as the actions: a 0.5 s timer fires in the frame that reaches 0.5 s even
// when the frame times, added up in floating point, fall a hair short.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

Scheduler::~Scheduler() {
    for (Entry* e : entries_) {
        for (Timer* t : e->timers) delete t;
        delete e;
    }
}

Scheduler::Entry* Scheduler::find(const void* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// `paused` is used only on creation. An entry whose timers are all dead but not yet compacted is
// found again and keeps its old paused state.
Scheduler::Entry* Scheduler::findOrCreate(const void* target, bool paused) {
    if (Entry* e = find(target)) return e;
    Entry* e = new Entry;
    e->target = target;
    e->paused = paused;
    entries_.push_back(e);
    byTarget_.emplace(target, e);
    return e;
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    if (!target || !callback) {
        log("Scheduler: schedule of \"%s\" needs a target and a callback", key.c_str());
        return;
    }
    Entry* e = findOrCreate(target, paused);
    Timer* timer = nullptr;
    // At most one live timer per entry has a given key, so the search can stop at the first match.
    // Outside an update that timer is reused and keeps its place in the firing order.
    for (Timer* t : e->timers) {
        if (t->key != key || t->dead) continue;
        if (updating_) {
            // It may be the timer whose callback runs right now: retire it, add a new one.
            t->dead = true;
            needsCompact_ = true;
        } else {
            timer = t;
        }
        break;
    }
    if (!timer) {
        timer = new Timer;
        timer->key = key;
        e->timers.push_back(timer);
    }
    timer->callback = std::move(callback);
    timer->interval = interval > 0 ? interval : 0;
    timer->delay = delay > 0 ? delay : 0;
    timer->waitingDelay = delay > 0;
    timer->elapsed = 0;
    timer->repeat = repeat;
    timer->fired = 0;
    timer->dead = false;
    // The timer pass walks by index and would reach a timer appended in this same frame; the mark
    // makes the pass skip it.
    timer->fresh = updating_;
    if (updating_) freshAdded_ = true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    Entry* e = find(target);
    if (!e) return;
    for (Timer* t : e->timers) {
        if (t->key == key && !t->dead) {
            t->dead = true;
            needsCompact_ = true;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    Entry* e = find(target);
    if (!e) return false;
    for (Timer* t : e->timers)
        if (t->key == key && !t->dead) return true;
    return false;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    if (!target || !callback) {
        log("Scheduler: scheduleUpdate needs a target and a callback");
        return;
    }
    Entry* e = findOrCreate(target, paused);
    if (e->hasUpdate && !e->updateDead) {
        // Already stepping: only the priority can change (the callback may be running).
        if (e->priority != priority) {
            e->priority = priority;
            updatesDirty_ = true;
        }
        return;
    }
    // A retired update that compact() has not cleared yet still has hasUpdate set and its place in
    // updates_; pushing it again would run it twice a frame.
    if (!e->hasUpdate) updates_.push_back(e);
    e->hasUpdate = true;
    e->updateDead = false;
    e->priority = priority;
    e->updateOrder = nextUpdateOrder_++;
    updatesDirty_ = true;
    if (updating_) {
        // The old callback may be the one running: swap it in after the update.
        e->pendingUpdate = std::move(callback);
        e->updateFresh = true;
        freshAdded_ = true;
    } else {
        e->update = std::move(callback);
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    Entry* e = find(target);
    if (!e || !e->hasUpdate || e->updateDead) return;
    e->updateDead = true;
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    Entry* e = find(target);
    if (!e) return;
    for (Timer* t : e->timers) t->dead = true;
    if (e->hasUpdate) e->updateDead = true;
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void Scheduler::sortUpdates() {
    std::sort(updates_.begin(), updates_.end(), [](const Entry* a, const Entry* b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->updateOrder < b->updateOrder;
    });
    updatesDirty_ = false;
}

void Scheduler::fire(Timer* t, float dt) {
    ++t->fired;
    // Repeat 2 gives three calls: fired goes 1, 2, 3, and only 3 > 2 retires the timer.
    if (t->repeat != kRepeatForever && t->fired > t->repeat) {
        // Retired before the call, so the callback may schedule the same key afresh.
        t->dead = true;
        needsCompact_ = true;
    }
    t->callback(dt);
}

void Scheduler::advance(Timer* t, float dt) {
    t->elapsed += dt;
    if (t->waitingDelay) {
        if (t->elapsed + kTimeTolerance < t->delay) return;
        double since = t->elapsed;
        // With delay 1, interval 0.5 and 1.7 s elapsed, the callback gets 1.7 and the 0.7 left
        // over is cut to 0.2 towards the next interval. The max is for the tolerance: firing a
        // hair early would leave a negative rest.
        t->elapsed = std::max(0.0, t->elapsed - t->delay);
        if (t->interval > 0 && t->elapsed >= t->interval) t->elapsed = std::fmod(t->elapsed, t->interval);
        t->waitingDelay = false;
        fire(t, static_cast<float>(since));
        return;
    }
    if (t->interval <= 0) {
        t->elapsed = 0;
        fire(t, dt);
        return;
    }
    if (t->elapsed + kTimeTolerance < t->interval) return;
    // With interval 0.5 and frames of 0.2 s, the third frame reaches 0.6: the callback gets 0.6
    // and 0.1 carries over, so the next call comes two frames later. A single frame of 1.7 s gives
    // one call and keeps 0.2.
    double since = t->elapsed;
    // Keep the remainder for an even cadence, but never a backlog: at most one call a frame.
    t->elapsed = std::max(0.0, t->elapsed - t->interval);
    if (t->elapsed >= t->interval) t->elapsed = std::fmod(t->elapsed, t->interval);
    fire(t, static_cast<float>(since));
}

void Scheduler::update(float dt) {
    LARK_ASSERT(!updating_, "Scheduler: update called from inside an update");
    if (updating_) return;
    dt *= timeScale_;
    updating_ = true;
    // Sorting happens only before and after the passes: a priority changed by a callback must not
    // move entries under the running index.
    if (updatesDirty_) sortUpdates();

    for (size_t i = 0; i < updates_.size(); ++i) {
        Entry* e = updates_[i];
        if (!e->hasUpdate || e->updateDead || e->updateFresh || e->paused) continue;
        e->update(dt);
    }

    // Walked by index, because callbacks may append entries and timers and so reallocate the
    // vectors. The paused flag is read again for each timer, so a callback that pauses its own
    // target also stops that target's later timers in this frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i];
        for (size_t j = 0; j < e->timers.size() && !e->paused; ++j) {
            Timer* t = e->timers[j];
            if (t->dead || t->fresh) continue;
            advance(t, dt);
        }
    }

    updating_ = false;
    if (freshAdded_) {
        freshAdded_ = false;
        // Runs before compact(): an update scheduled and unscheduled again in the same frame is
        // still marked dead here, so its pending callback is dropped instead of swapped in.
        for (Entry* e : entries_) {
            for (Timer* t : e->timers) t->fresh = false;
            if (e->updateFresh) {
                e->updateFresh = false;
                if (!e->updateDead) e->update = std::move(e->pendingUpdate);
                e->pendingUpdate = nullptr;
            }
        }
    }
    if (updatesDirty_) sortUpdates();
    if (needsCompact_) compact();
}

// Must not run while updating_ is set: it frees timers whose callback may be running and shifts
// the vectors being walked. An entry goes once it has neither timers nor an update, and its paused
// state goes with it.
void Scheduler::compact() {
    needsCompact_ = false;
    for (size_t i = 0; i < entries_.size();) {
        Entry* e = entries_[i];
        auto& timers = e->timers;
        for (size_t j = 0; j < timers.size();) {
            if (timers[j]->dead) {
                delete timers[j];
                timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
        if (e->hasUpdate && e->updateDead) {
            e->hasUpdate = false;
            e->updateDead = false;
            e->update = nullptr;
            updates_.erase(std::remove(updates_.begin(), updates_.end(), e), updates_.end());
        }
        if (timers.empty() && !e->hasUpdate) {
            byTarget_.erase(e->target);
            delete e;
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace lark
