/*
 * Checks reference counting by counting destructor calls, first through an autorelease pool and
 * then through a slot that retains what it holds.
 */
#include <gtest/gtest.h>

#include "base/Ref.h"

namespace {

struct Counted : lark::Ref {
    // The counter belongs to the test and must outlive the object, since the destructor writes to
    // it.
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    lark::AutoreleasePool::push();
    auto* loose = new Counted(&deaths);
    auto* kept = new Counted(&deaths);
    loose->autorelease();
    kept->autorelease();
    // This raises the count of kept to 2. Draining the pool takes one from each object, leaving 0
    // for loose and 1 for kept.
    kept->retain();
    lark::AutoreleasePool::pop();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, AssignRetainedSwapsOwnership) {
    int deaths = 0;
    lark::Ref* slot = nullptr;
    auto* a = new Counted(&deaths);
    lark::assignRetained(slot, static_cast<lark::Ref*>(a));
    a->release();              // the slot is now the only owner
    EXPECT_EQ(deaths, 0);
    lark::assignRetained(slot, static_cast<lark::Ref*>(nullptr));
    EXPECT_EQ(deaths, 1);
}

}  // namespace
