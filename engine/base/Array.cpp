/*
 * Implements the list over a vector of raw pointers in which each stored entry accounts for one
 * reference, so an object added twice is retained twice. Mutators retain the new object before
 * storing it and release the old one only once the vector is consistent again, because a release
 * can run a destructor that calls back into the array. A refused index or null addition is logged
 * and leaves the list unchanged.
 */
#include "base/Array.h"

#include <algorithm>

#include "base/Log.h"

namespace lark {

Array* Array::create() { return createAutoreleased<Array>(); }

Array* Array::createWithCapacity(size_t capacity) {
    Array* a = create();
    a->objects_.reserve(capacity);
    return a;
}

Array::~Array() { removeAllObjects(); }

void Array::addObject(Ref* object) {
    if (!object) {
        log("Array: null object not added");
        return;
    }
    object->retain();
    objects_.push_back(object);
}

void Array::insertObject(Ref* object, size_t index) {
    // An index equal to the count is accepted and appends: with 3 entries, 3 is valid and 4 is
    // refused.
    if (!object || index > objects_.size()) {
        log("Array: insert of %s at %zu refused (count %zu)", object ? "object" : "null", index,
            objects_.size());
        return;
    }
    object->retain();
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::addObjectsFromArray(const Array* other) {
    if (!other) return;
    // Copy first: `other` may be this array.
    std::vector<Ref*> items = other->objects_;
    for (Ref* r : items) addObject(r);
}

void Array::removeObject(Ref* object) {
    size_t i = indexOfObject(object);
    if (i != npos) removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= objects_.size()) {
        log("Array: remove at %zu out of range (count %zu)", index, objects_.size());
        return;
    }
    // The slot is erased before the release, which may delete the object; its destructor must not
    // find the dying object still listed.
    Ref* r = objects_[index];
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    r->release();
}

void Array::removeLastObject() {
    if (!objects_.empty()) removeObjectAtIndex(objects_.size() - 1);
}

void Array::removeAllObjects() {
    // Releasing may destroy objects that touch this array; detach the list first.
    std::vector<Ref*> old;
    old.swap(objects_);
    for (Ref* r : old) r->release();
}

void Array::replaceObjectAtIndex(size_t index, Ref* object) {
    if (!object || index >= objects_.size()) {
        log("Array: replace at %zu refused (count %zu)", index, objects_.size());
        return;
    }
    // Retaining first matters when `object` is already the entry here: at a count of 1, releasing
    // first would delete it while the slot still points to it.
    object->retain();
    Ref* old = objects_[index];
    objects_[index] = object;
    old->release();
}

void Array::exchangeObjectsAtIndex(size_t a, size_t b) {
    if (a >= objects_.size() || b >= objects_.size()) {
        log("Array: exchange %zu/%zu out of range (count %zu)", a, b, objects_.size());
        return;
    }
    std::swap(objects_[a], objects_[b]);
}

Ref* Array::objectAtIndex(size_t index) const {
    if (index >= objects_.size()) {
        log("Array: index %zu out of range (count %zu)", index, objects_.size());
        return nullptr;
    }
    return objects_[index];
}

size_t Array::indexOfObject(const Ref* object) const {
    auto it = std::find(objects_.begin(), objects_.end(), object);
    return it == objects_.end() ? npos : static_cast<size_t>(it - objects_.begin());
}

}  // namespace lark
