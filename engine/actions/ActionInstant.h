#pragma once
// Instant actions: calls and one-off changes that fit inside sequences.
//
// Each acts once, on its first step, and is done. Calls run on the rendering thread inside
// the frame's action step; a call may stop or run actions, remove nodes (itself included)
// and replace the scene: the action manager keeps everything it is stepping alive until the
// step is over. A call action owns its function (and what the function captured); it only
// points to its node and to the data pointer of CallFuncND.
//
//     lark::Sequence::create({
//         lark::MoveBy::create(0.3f, {0, 50}),
//         lark::CallFuncN::create([this](lark::Node* n) { landed(n); }),
//         lark::RemoveSelf::create(),
//     });
#include <functional>

#include "actions/Action.h"
#include "base/Geometry.h"

namespace lark {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    bool init(Vec2 position) { position_ = position; return true; }
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

/// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup) { cleanup_ = cleanup; return true; }
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

/// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    /// Member form: `CallFunc::create(this, &Scene::enableMenus)`. `object` is not retained.
    template <typename T>
    static CallFunc* create(T* object, void (T::*method)()) {
        return create([object, method] { (object->*method)(); });
    }
    bool init(std::function<void()> function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

private:
    std::function<void()> function_;
};

/// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    template <typename T>
    static CallFuncN* create(T* object, void (T::*method)(Node*)) {
        return create([object, method](Node* n) { (object->*method)(n); });
    }
    bool init(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> function_;
};

/// Calls a function with the target node and a data pointer (not owned).
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> function, void* data);
    template <typename T>
    static CallFuncND* create(T* object, void (T::*method)(Node*, void*), void* data) {
        return create([object, method](Node* n, void* d) { (object->*method)(n, d); }, data);
    }
    bool init(std::function<void(Node*, void*)> function, void* data);
    CallFuncND* clone() const override;
    CallFuncND* reverse() const override;
    void update(float t) override;

private:
    std::function<void(Node*, void*)> function_;
    void* data_ = nullptr;
};

}  // namespace lark
