#pragma once
// An ordered list of shared objects that retains what it holds.
//
// Adding retains, removing releases, destroying the array releases everything left. Null
// entries are refused (logged). Indexes out of range are logged and answered with null or
// ignored, never undefined behaviour.
//
//     auto* items = lark::Array::create();
//     items->retain();                          // keep it past the frame
//     items->addObject(sprite);                 // retained by the array
//     for (lark::Ref* r : *items) { ... }
//     auto* first = items->objectAtIndexAs<lark::Node>(0);
#include <cstddef>
#include <vector>

#include "base/Ref.h"

namespace lark {

class Array : public Ref {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    static Array* create();
    static Array* createWithCapacity(size_t capacity);
    ~Array() override;

    bool init() { return true; }

    size_t count() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }

    void addObject(Ref* object);
    void insertObject(Ref* object, size_t index);
    void addObjectsFromArray(const Array* other);
    /// Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(size_t index);
    void removeLastObject();
    void removeAllObjects();
    void replaceObjectAtIndex(size_t index, Ref* object);
    void exchangeObjectsAtIndex(size_t a, size_t b);

    Ref* objectAtIndex(size_t index) const;
    /// The entry as T, or null when it is not a T.
    template <typename T>
    T* objectAtIndexAs(size_t index) const { return dynamic_cast<T*>(objectAtIndex(index)); }
    Ref* lastObject() const { return objects_.empty() ? nullptr : objects_.back(); }
    bool containsObject(const Ref* object) const { return indexOfObject(object) != npos; }
    size_t indexOfObject(const Ref* object) const;

    std::vector<Ref*>::const_iterator begin() const { return objects_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return objects_.end(); }
    const std::vector<Ref*>& data() const { return objects_; }

private:
    std::vector<Ref*> objects_;
};

}  // namespace lark
