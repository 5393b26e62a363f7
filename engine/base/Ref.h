#pragma once
// Reference counting and the autorelease pool.
//
// Every engine object that is shared (nodes, actions, textures, arrays) derives from Ref.
// A new Ref starts with a count of 1, owned by whoever created it. `autorelease()` hands that
// ownership to the current AutoreleasePool, which releases it when the pool is drained at the
// end of the frame, so a `create()` factory can return an object nobody has retained yet:
//
//     auto* s = lark::Sprite::create("a.png"); // count 1, owned by the pool
//     layer->addChild(s);                       // count 2, the parent retains it
//     // end of frame: the pool releases it     // count 1, owned by the parent
//
// Ownership: a node is owned by its parent, a scene by the director's stack, an Array retains
// what it holds. Listeners and delegates are plain pointers and are never owned.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lark {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Puts the object into the current pool, which releases it once when drained.
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

protected:
    Ref() = default;

private:
    unsigned refs_ = 1;
};

/// Objects handed over by `autorelease()`; drained once per frame by the director.
/// Pools nest: `push()` starts a new innermost pool (tests use this to scope objects).
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    static void push();
    static void pop();   // drains and removes the innermost pool (never the root one)

    void add(Ref* object);
    /// Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> releasing_;   // the batch being released by drain()
    bool draining_ = false;
};

/// Retains `next`, releases the old value, stores `next` (null allowed on both sides).
template <typename T>
inline void assignRetained(T*& slot, T* next) {
    if (slot == next) return;
    if (next) next->retain();
    if (slot) slot->release();
    slot = next;
}

/// Creates T with its default constructor and runs `init(object)`; returns the object
/// autoreleased, or null (deleted) when `init` answers false. For initialisers with other
/// names: `createAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithFile(file); })`.
template <typename T, typename Init>
T* createAutoreleasedWith(Init&& init) {
    T* object = new T();
    if (init(*object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

/// Creates T with its default constructor and `init(args...)`; returns an autoreleased
/// object, or null when `init` fails. This is the shape of every `create()` factory.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    return createAutoreleasedWith<T>([&](T& object) { return object.init(static_cast<Args&&>(args)...); });
}

}  // namespace lark
