#include "base/Ref.h"

#include <algorithm>
#include <memory>

#include "base/Assert.h"

namespace lark {

Ref::~Ref() = default;

void Ref::retain() {
    LARK_ASSERT(refs_ > 0, "retain of a released object");
    ++refs_;
}

void Ref::release() {
    LARK_ASSERT(refs_ > 0, "release of a released object");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

namespace {
std::vector<std::unique_ptr<AutoreleasePool>>& poolStack() {
    static std::vector<std::unique_ptr<AutoreleasePool>> pools;
    if (pools.empty()) pools.push_back(std::make_unique<AutoreleasePool>());
    return pools;
}
}  // namespace

AutoreleasePool& AutoreleasePool::current() { return *poolStack().back(); }

void AutoreleasePool::push() { poolStack().push_back(std::make_unique<AutoreleasePool>()); }

void AutoreleasePool::pop() {
    auto& pools = poolStack();
    LARK_ASSERT(pools.size() > 1, "AutoreleasePool::pop of the root pool");
    if (pools.size() <= 1) return;
    pools.back()->drain();
    pools.pop_back();
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // A release that drains again (a destructor ending a test scope, say) leaves the rest
    // to the drain in progress.
    if (draining_ || objects_.empty()) return;
    draining_ = true;
    // Two buffers that swap keep their capacity, so a frame's drain allocates nothing;
    // objects autoreleased while draining land in `objects_` for the next drain.
    releasing_.swap(objects_);
    for (Ref* object : releasing_) object->release();
    releasing_.clear();
    draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace lark
