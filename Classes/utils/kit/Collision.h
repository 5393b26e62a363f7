#pragma once
// Contact tests for dragged pictures: convex polygon against polygon, polygon against circle,
// rectangle against circle, and point in polygon. Plain values and free functions with no
// state and no engine types, so scenes and tests use them anywhere.
//
// The separating-axis tests work in whole units: an edge from vertex j to vertex i is
// (trunc(xi - xj), trunc(yi - yj)), its axis (trunc(-edge y), trunc(edge x)), never
// normalised. Intervals that only touch (a gap of 0) count as overlapping, so two squares
// sharing an edge collide. A very short edge (under one unit) gives the axis (0, 0), which
// separates nothing. A polygon without a vertex collides with nothing and contains nothing.
//
// Ownership: a Polygon owns its vertex list; the others are plain values.
//
//     Polygon box;
//     box.addVec({0, 0}); box.addVec({10, 0}); box.addVec({10, 10}); box.addVec({0, 10});
//     bool hit = polygonCircleCollision(box, Circle{{12, 5}, 3});   // true
//     bool in = ptInPolygon({5, 5}, box);                            // true
#include <cstddef>
#include <vector>

/// A point of the contact tests (design points, y up).
struct GeoPoint {
    float x = 0;
    float y = 0;
};

/// Vertices in order; the last closes to the first.
class Polygon {
public:
    void addVec(GeoPoint point) { vertices_.push_back(point); }
    /// The vertex at `index`; an index past the end is a programming error (asserted), and
    /// release builds answer the origin rather than read past the list.
    GeoPoint getVectAt(size_t index) const;
    size_t getVecNum() const { return vertices_.size(); }
    const std::vector<GeoPoint>& vertices() const { return vertices_; }

    struct Segment {
        GeoPoint from, to;
    };
    /// The lines that draw the polygon (PolygonOutline draws them): each vertex to the next,
    /// the last back to the first; none with fewer than two vertices.
    std::vector<Segment> outline() const;

private:
    std::vector<GeoPoint> vertices_;
};

struct Circle {
    GeoPoint center;
    float radius = 0;
};

/// x of the left and right edges, y of the upper and lower edges.
struct Rectangle {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

bool polygonCollision(const Polygon& p, const Polygon& q);
bool polygonCircleCollision(const Polygon& p, const Circle& c);
/// Strict bounds first (a centre exactly radius away from a side is outside), then, for a
/// centre beyond a corner, the corner (cut to whole units) must lie within the radius.
bool rectangleCircleCollision(const Rectangle& r, const Circle& c);
/// Even-odd crossing count; an edge's lower end is inside its y range, its upper end not.
bool ptInPolygon(GeoPoint point, const Polygon& p);
