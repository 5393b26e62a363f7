#pragma once
// A share of a frame's time for work that can wait: uploads of pictures decoded ahead, GL names
// of textures gone, decodes to start (see Director.h, "between frames").
//
// A budget is a deadline on the monotonic clock. Work that takes one does at least one piece,
// then goes on only while the budget is not spent, so it always moves on, whatever the
// machine's speed, and `TimeBudget::of(0)` does exactly one piece (tests count on it). Which
// frame does a piece may depend on the machine; what a frame shows never does (a draw that
// needs a picture still takes it at once).
//
//     lark::TimeBudget budget = lark::TimeBudget::of(0.0015);
//     lark::Texture2D::uploadFinishedDecodes(budget);   // one upload, more while time is left
#include <chrono>

namespace lark {

class TimeBudget {
public:
    using Clock = std::chrono::steady_clock;

    /// `seconds` from now.
    static TimeBudget of(double seconds) {
        return TimeBudget(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds)));
    }
    /// Never spent: everything at once.
    static TimeBudget unlimited() { return TimeBudget(Clock::time_point::max()); }

    bool spent() const { return deadline_ != Clock::time_point::max() && Clock::now() >= deadline_; }

private:
    explicit TimeBudget(Clock::time_point deadline) : deadline_(deadline) {}
    Clock::time_point deadline_;
};

}  // namespace lark
