// The shared-object containers: what they retain and the order they keep.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Array.h"
#include "base/String.h"

namespace lark::test {
namespace {

// Counts its own destruction.
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    // Borrowed from the test, so the counter has to outlive the probe.
    int* deaths_;
};

class ContainersTest : public ::testing::Test {
protected:
    // Objects made by the `create` functions hand their first reference to this pool, and the pop
    // in TearDown gives those references up.
    void SetUp() override { AutoreleasePool::push(); }
    void TearDown() override { AutoreleasePool::pop(); }
};

TEST_F(ContainersTest, ArrayRetainsWhatItHoldsAndReleasesOnRemoval) {
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    Array* array = Array::create();
    // The array now has two references, the pool's and the test's, so the release further down
    // does not destroy it.
    array->retain();
    array->addObject(a);
    array->addObject(b);
    // Gives up the references from `new`. The array is then the sole owner, and a death count
    // still at 0 shows that adding retained both probes.
    a->release();
    b->release();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(1), b);
    EXPECT_EQ(array->indexOfObject(b), 1u);
    array->removeObject(a);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(array->objectAtIndex(0), b);
    array->release();
    AutoreleasePool::current().drain();   // the pool's reference was the last
    EXPECT_EQ(deaths, 2);
}

TEST_F(ContainersTest, ArrayRefusesBadIndexesAndNulls) {
    Array* array = Array::create();
    array->addObject(nullptr);
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->objectAtIndex(3), nullptr);
    array->removeObjectAtIndex(3);
    // Index 5 lies beyond the end of an empty array, so nothing is stored. Index 0 equals the
    // count and is accepted below.
    array->insertObject(String::create("x"), 5);
    EXPECT_EQ(array->count(), 0u);
    array->insertObject(String::create("b"), 0);
    array->insertObject(String::create("a"), 0);
    // Appending an array to itself must copy the two elements it had at the start, not chase its
    // own growing end: "ab" becomes "abab".
    array->addObjectsFromArray(array);
    ASSERT_EQ(array->count(), 4u);
    std::string joined;
    for (Ref* r : *array) joined += static_cast<String*>(r)->str();
    EXPECT_EQ(joined, "abab");
    // The typed getter checks the class, so a String asked for as an Array gives null instead of a
    // wrong cast.
    EXPECT_EQ(array->objectAtIndexAs<Array>(0), nullptr);
    EXPECT_NE(array->objectAtIndexAs<String>(0), nullptr);
}

TEST_F(ContainersTest, StringReadsNumbersLeniently) {
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    };
    // "-3.5" as an int is cut towards zero, to -3 and not -4. "true" counts as a true bool
    // although both its numeric readings are 0, while "abc" is 0 and false.
    for (Case c : {Case{"42", 42, 42, true}, Case{"-3.5", -3, -3.5f, true}, Case{"abc", 0, 0, false},
                   Case{"true", 0, 0, true}, Case{"0", 0, 0, false}, Case{"", 0, 0, false}}) {
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_EQ(s->floatValue(), c.f) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
    }
    EXPECT_EQ(String::createWithFormat("%d", 7)->str(), "7");
    EXPECT_TRUE(String::create("a")->isEqual(String::create("a")));
}

}  // namespace
}  // namespace lark::test
