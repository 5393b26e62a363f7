#pragma once
// Timed actions that take a node once around an ellipse (radius a along x, b along y) about
// a centre, starting and ending at centre + (a, 0).
//
// EllipseAngular moves the angle seen from the centre at an even speed. EllipseLinear follows
// (a cos θ, b sin θ) and turns the node as it goes: from 60° down to -60° over the first half,
// then a step to -120° and on down to -240°. Both work from tan θ, so at t = 0.25 and 0.75 (the
// tangent's pole) the node stands near (0, ±b) from the centre, not exactly on it.
//
// `offsetAt(t)` (and `rotationAt`) give a step's result without a node, for tests and for
// scenes that place something ahead of time.
//
// Ownership: the actions hold plain values; the node they run on owns them, as any action.
//
//     node->runAction(EllipseAngular::create(4.0f, 200, 80, {512, 384}));
#include "actions/Action.h"
#include "base/Geometry.h"

class Ellipse : public lark::ActionInterval {
public:
    float radiusA() const { return a_; }
    float radiusB() const { return b_; }
    lark::Vec2 center() const { return center_; }

protected:
    bool initWithEllipse(float duration, float a, float b, lark::Vec2 center);

    float a_ = 0;
    float b_ = 0;
    lark::Vec2 center_;
};

class EllipseAngular : public Ellipse {
public:
    static EllipseAngular* create(float duration, float a, float b, lark::Vec2 center);
    /// Where the node stands from the centre at normalised time t.
    static lark::Vec2 offsetAt(float t, float a, float b);

    EllipseAngular* clone() const override;
    void update(float t) override;
};

class EllipseLinear : public Ellipse {
public:
    static EllipseLinear* create(float duration, float a, float b, lark::Vec2 center);
    static lark::Vec2 offsetAt(float t, float a, float b);
    /// The node's rotation in degrees at normalised time t.
    static float rotationAt(float t);

    EllipseLinear* clone() const override;
    void update(float t) override;
};
