/*
 * Decides whether polygons, circles and rectangles touch and whether a point lies in a polygon.
 * The two polygon tests look for a separating axis: edges give axes, both shapes are projected
 * onto each as intervals, and the first gap found ends the search with a miss. The other two tests
 * compare coordinates directly.
 */
#include "utils/kit/Collision.h"

#include <cmath>

#include "base/Assert.h"

namespace {

struct Axis {
    float x = 0;
    float y = 0;
};

struct Interval {
    float min = 0;
    float max = 0;
};

// The axis of the edge from `from` to `to`, both cut to whole units.
Axis edgeAxis(GeoPoint from, GeoPoint to) {
    float ex = std::trunc(to.x - from.x);
    float ey = std::trunc(to.y - from.y);
    return {std::trunc(-ey), std::trunc(ex)};
}

float dot(Axis a, GeoPoint p) { return a.x * p.x + a.y * p.y; }

// Needs at least one vertex, since v[0] seeds both ends; the callers turn empty polygons away
// first.
Interval project(const Polygon& p, Axis axis) {
    const auto& v = p.vertices();
    Interval out{dot(axis, v[0]), dot(axis, v[0])};
    for (const GeoPoint& point : v) {
        float d = dot(axis, point);
        if (d < out.min) {
            out.min = d;
        } else if (d > out.max) {
            out.max = d;
        }
    }
    return out;
}

Interval project(const Circle& c, Axis axis) {
    float centre = dot(axis, c.center);
    // The axis is not of unit length, so the radius has to be stretched by that length as the dot
    // products are: axis (0, 10), centre (12, 5) and radius 3 give 50 ± 30, the interval 20 to 80.
    float half = std::sqrt(axis.x * axis.x + axis.y * axis.y) * c.radius;
    return {centre - half, centre + half};
}

bool separated(Interval a, Interval b) {
    // Measures from the end of the interval that starts lower to the start of the other: 0 to 10
    // against 12 to 15 gives 2, which is apart.
    float gap = a.min < b.min ? b.min - a.max : a.min - b.max;
    return gap > 0;
}

// Calls `test` with the axis of every edge of `p` (vertex i with its predecessor, the first
// edge closing from the last vertex) until one answers true.
template <typename Test>
bool anyEdgeAxis(const Polygon& p, Test test) {
    const auto& v = p.vertices();
    for (size_t i = 0; i < v.size(); ++i) {
        size_t j = i == 0 ? v.size() - 1 : i - 1;
        if (test(edgeAxis(v[j], v[i]))) return true;
    }
    return false;
}

}  // namespace

GeoPoint Polygon::getVectAt(size_t index) const {
    LARK_ASSERT(index < vertices_.size(), "polygon vertex index out of range");
    return index < vertices_.size() ? vertices_[index] : GeoPoint{};
}

std::vector<Polygon::Segment> Polygon::outline() const {
    std::vector<Segment> lines;
    if (vertices_.size() < 2) return lines;
    for (size_t i = 0; i < vertices_.size(); ++i)
        lines.push_back({vertices_[i], vertices_[(i + 1) % vertices_.size()]});
    return lines;
}

bool polygonCollision(const Polygon& p, const Polygon& q) {
    if (p.getVecNum() == 0 || q.getVecNum() == 0) return false;
    auto apart = [&](Axis axis) { return separated(project(p, axis), project(q, axis)); };
    return !anyEdgeAxis(p, apart) && !anyEdgeAxis(q, apart);
}

bool polygonCircleCollision(const Polygon& p, const Circle& c) {
    if (p.getVecNum() == 0) return false;
    auto apart = [&](Axis axis) { return separated(project(p, axis), project(c, axis)); };
    if (anyEdgeAxis(p, apart)) return false;
    // Edge axes alone cannot show that a circle just off a corner is clear, so the axis from each
    // vertex to the centre is tried too.
    for (const GeoPoint& v : p.vertices()) {
        Axis axis{std::trunc(c.center.x - v.x), std::trunc(c.center.y - v.y)};
        if (apart(axis)) return false;
    }
    return true;
}

bool rectangleCircleCollision(const Rectangle& r, const Circle& c) {
    float cx = c.center.x, cy = c.center.y, radius = c.radius;
    if (!(r.left - radius < cx && cx < r.right + radius && r.bottom - radius < cy && cy < r.top + radius))
        return false;
    auto cornerTooFar = [&](float x, float y) {
        float dx = std::trunc(x) - cx, dy = std::trunc(y) - cy;
        // With the corner at (10, 10) and radius 5, centre (13, 14) gives 9 + 16 = 25, not too
        // far; centre (14, 14) gives 32 and misses.
        return dx * dx + dy * dy > radius * radius;
    };
    if (cx < r.left && cy > r.top && cornerTooFar(r.left, r.top)) return false;
    if (cx > r.right && cy > r.top && cornerTooFar(r.right, r.top)) return false;
    if (cx < r.left && cy < r.bottom && cornerTooFar(r.left, r.bottom)) return false;
    if (cx > r.right && cy < r.bottom && cornerTooFar(r.right, r.bottom)) return false;
    return true;
}

bool ptInPolygon(GeoPoint point, const Polygon& p) {
    const auto& v = p.vertices();
    int crossings = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        GeoPoint a = v[i], b = v[(i + 1) % v.size()];
        // A level edge would divide by zero below.
        if (a.y == b.y) continue;
        float low = a.y < b.y ? a.y : b.y, high = a.y < b.y ? b.y : a.y;
        if (point.y < low || point.y >= high) continue;
        double x = (static_cast<double>(point.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                       (static_cast<double>(b.y) - a.y) +
                   a.x;
        // Counts crossings strictly to the right: in a square from 0 to 10, (0, 5) has one and is
        // inside, (10, 5) has none and is outside.
        if (x > point.x) ++crossings;
    }
    return crossings % 2 == 1;
}
