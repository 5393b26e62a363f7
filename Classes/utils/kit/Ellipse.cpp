/*
 * Places a node on an ellipse from the normalised time alone, so a step never depends on where the
 * node stood before. Creation stores radii and centre through the shared initialiser, and each
 * update adds a computed offset to that centre. The tangent supplies the slope and `side` the half
 * of the turn, since the tangent repeats every half turn.
 */
#include "utils/kit/Ellipse.h"

#include <cmath>

#include "scene/Node.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// +1 on the right half of the turn, -1 on the left one.
float side(float t) { return (t <= 0.25f || t > 0.75f) ? 1.0f : -1.0f; }

template <typename T>
T* autoreleased(T* action, bool ok) {
    if (!ok) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace

bool Ellipse::initWithEllipse(float duration, float a, float b, lark::Vec2 center) {
    a_ = a;
    b_ = b;
    center_ = center;
    return initWithDuration(duration);
}

// --- EllipseAngular -------------------------------------------------------------------------

EllipseAngular* EllipseAngular::create(float duration, float a, float b, lark::Vec2 center) {
    auto* action = new EllipseAngular();
    return autoreleased(action, action->initWithEllipse(duration, a, b, center));
}

lark::Vec2 EllipseAngular::offsetAt(float t, float a, float b) {
    float k = std::tan(kTwoPi * t);
    // Solves the ellipse equation along the ray y = kx. With a = 200, b = 80 and t = 0.125, k is
    // 1, the root about 215.4, and x and y both about 74.3.
    double root = std::sqrt(static_cast<double>(k * k * a * a + b * b));
    // The root can be 0 when b is 0; the offset then falls back to the centre instead of dividing
    // by zero.
    float x = root > 0 ? static_cast<float>(side(t) * a * b / root) : 0.0f;
    return {x, k * x};
}

EllipseAngular* EllipseAngular::clone() const { return create(duration(), a_, b_, center_); }

void EllipseAngular::update(float t) {
    if (target()) target()->setPosition(center_ + offsetAt(t, a_, b_));
}

// --- EllipseLinear --------------------------------------------------------------------------

EllipseLinear* EllipseLinear::create(float duration, float a, float b, lark::Vec2 center) {
    auto* action = new EllipseLinear();
    return autoreleased(action, action->initWithEllipse(duration, a, b, center));
}

lark::Vec2 EllipseLinear::offsetAt(float t, float a, float b) {
    float k = std::tan(kTwoPi * t);
    // Equals 1 / |cos θ|, so s / q is cos θ and s * k / q is sin θ.
    float q = std::sqrt(k * k + 1);
    float s = side(t);
    return {s * a / q, s * k * b / q};
}

float EllipseLinear::rotationAt(float t) { return t <= 0.5f ? 60 - 240 * t : -120 - 240 * (t - 0.5f); }

EllipseLinear* EllipseLinear::clone() const { return create(duration(), a_, b_, center_); }

void EllipseLinear::update(float t) {
    if (!target()) return;
    target()->setPosition(center_ + offsetAt(t, a_, b_));
    target()->setRotation(rotationAt(t));
}
