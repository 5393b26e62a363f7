// The contact tests of draggable pictures, as tables of cases: shapes that share an edge, stand
// one unit apart, have vertices cut to whole units, meet at corners, or have no vertex at all.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "utils/kit/Collision.h"

namespace {

Polygon poly(std::initializer_list<GeoPoint> points) {
    Polygon p;
    for (GeoPoint v : points) p.addVec(v);
    return p;
}

// An axis-aligned square with its lower-left corner at (x, y).
Polygon square(float x, float y, float side = 10) {
    // The corners run counter-clockwise from the lower left, so index 2 is the upper right one.
    // The outline test relies on this when it expects getVectAt(2).x to be 10.
    return poly({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

struct PolygonCase {
    const char* what;
    Polygon a, b;
    bool collide;
};

TEST(Collision, PolygonAgainstPolygon) {
    // Touching counts as contact: square(10, 0) starts at x 10, where the first square ends. The
    // triangle beyond the diagonal shows why slanted edges must supply axes too. Both triangles
    // cover x and y from 8 to 10, so neither upright axis separates them, but the first has x + y
    // of at most 10 and the second at least 16.
    const std::vector<PolygonCase> cases = {
        {"overlapping squares", square(0, 0), square(5, 5), true},
        {"squares sharing an edge (a gap of 0 is no separation)", square(0, 0), square(10, 0), true},
        {"squares sharing only a corner", square(0, 0), square(10, 10), true},
        {"squares one unit apart", square(0, 0), square(11, 0), false},
        {"squares one unit apart vertically", square(0, 0), square(0, 11), false},
        {"one square inside the other", square(0, 0, 30), square(10, 10), true},
        {"a triangle beyond a square's diagonal", poly({{0, 0}, {10, 0}, {0, 10}}), poly({{8, 8}, {12, 8}, {8, 12}}),
         false},
        {"a triangle over the diagonal", poly({{0, 0}, {10, 0}, {0, 10}}), poly({{4, 4}, {12, 4}, {4, 12}}), true},
        {"fractional edges under one unit give axes (0, 0): far apart yet nothing separates",
         poly({{0, 0}, {0.5f, 0}, {0, 0.5f}}), poly({{100, 100}, {100.5f, 100}, {100, 100.5f}}), true},
        {"a fractional gap is still a gap on a whole-unit axis", square(0, 0), square(10.5f, 0), false},
        {"no vertex collides with nothing", Polygon(), square(0, 0), false},
        {"no vertex, either side", square(0, 0), Polygon(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(polygonCollision(c.a, c.b), c.collide) << c.what;
        // The answer must not depend on which shape comes first, so each pair runs both ways and
        // the message tells which order failed.
        EXPECT_EQ(polygonCollision(c.b, c.a), c.collide) << c.what << " (swapped)";
    }
}

struct CircleCase {
    const char* what;
    Polygon p;
    Circle c;
    bool collide;
};

TEST(Collision, PolygonAgainstCircle) {
    // Contact is inclusive: with centre x 13 and radius 3 the circle reaches x 10, the square's
    // edge, and collides. Corners need more than the edge axes. A circle at (12.5, 12.5) reaches
    // down to 9.5 on both of them and so overlaps the square there, yet the corner (10, 10) is
    // about 3.54 away, more than 3. From (12, 12) it is about 2.83 away, so they meet.
    const std::vector<CircleCase> cases = {
        {"centre inside", square(0, 0), {{5, 5}, 2}, true},
        {"touching the right edge", square(0, 0), {{13, 5}, 3}, true},
        {"one unit off the right edge", square(0, 0), {{14, 5}, 3}, false},
        {"touching the lower edge", square(0, 0), {{5, -3}, 3}, true},
        {"near a corner, within the radius", square(0, 0), {{12, 12}, 3}, true},
        {"beyond a corner, outside the radius (a vertex axis separates)", square(0, 0), {{12.5f, 12.5f}, 3}, false},
        {"beyond the lower-left corner", square(0, 0), {{-2.5f, -2.5f}, 3}, false},
        {"a big circle around the square", square(0, 0), {{5, 5}, 50}, true},
        {"no vertex", Polygon(), {{0, 0}, 100}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(polygonCircleCollision(c.p, c.c), c.collide) << c.what;
}

struct RectangleCase {
    const char* what;
    Rectangle r;
    Circle c;
    bool collide;
};

TEST(Collision, RectangleAgainstCircle) {
    const Rectangle box{0, 10, 10, 0};   // left, right, top, bottom
    // Unlike the polygon test, just reaching a side is no contact: 13 - 3 = 10 is a miss, 12.9 - 3
    // = 9.9 a hit. In the whole-unit case the corner (10.9, 10.9) becomes (10, 10), about 4.24
    // from (13, 13) and outside the radius. Left uncut it would be about 2.97 away and inside.
    const std::vector<RectangleCase> cases = {
        {"centre inside", box, {{5, 5}, 1}, true},
        {"exactly a radius right of the right side (strict)", box, {{13, 5}, 3}, false},
        {"just inside a radius of the right side", box, {{12.9f, 5}, 3}, true},
        {"exactly a radius below the bottom (strict)", box, {{5, -3}, 3}, false},
        {"exactly a radius left of the left side (strict)", box, {{-3, 5}, 3}, false},
        {"exactly a radius above the top (strict)", box, {{5, 13}, 3}, false},
        {"beyond the upper-right corner, within the radius", box, {{12, 12}, 3}, true},
        {"beyond the upper-right corner, outside the radius", box, {{12.2f, 12.2f}, 3}, false},
        {"beyond the upper-left corner, within", box, {{-2, 12}, 3}, true},
        {"beyond the lower-left corner, within", box, {{-2, -2}, 3}, true},
        {"beyond the lower-left corner, outside", box, {{-2.3f, -2.3f}, 3}, false},
        {"beyond the lower-right corner, within", box, {{12, -2}, 3}, true},
        {"the corner is cut to whole units before measuring", Rectangle{0, 10.9f, 10.9f, 0}, {{13, 13}, 3}, false},
        {"the same circle by an untruncated corner would touch", Rectangle{0, 11, 11, 0}, {{13, 13}, 3}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(rectangleCircleCollision(c.r, c.c), c.collide) << c.what;
}

struct PointCase {
    const char* what;
    Polygon p;
    GeoPoint point;
    bool inside;
};

TEST(Collision, PointInPolygon) {
    const Polygon notch = poly({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});   // a V cut from the top
    // The expected values follow a count of the edges crossed to the right of the point, odd
    // meaning inside. At (2, 7) in the notched shape the slopes cross at x 3 and 7 and the right
    // side at 10, three in all, so inside. At (5, 8) only x 8 and 10 lie to the right, so outside.
    // Counting just the lower end of an edge keeps a shared vertex from counting twice.
    const std::vector<PointCase> cases = {
        {"the middle", square(0, 0), {5, 5}, true},
        {"right of it", square(0, 0), {15, 5}, false},
        {"on the lower vertex row (the lower end of an edge counts)", square(0, 0), {5, 0}, true},
        {"on the upper vertex row (the upper end does not)", square(0, 0), {5, 10}, false},
        {"on the left side (its crossing is not right of the point)", square(0, 0), {0, 5}, true},
        {"on the right side", square(0, 0), {10, 5}, false},
        {"below the lower row", square(0, 0), {5, -0.01f}, false},
        {"inside a triangle", poly({{0, 0}, {10, 0}, {5, 10}}), {5, 3}, true},
        {"beside a triangle's slope", poly({{0, 0}, {10, 0}, {5, 10}}), {8, 8}, false},
        {"in the notch of a concave shape", notch, {5, 8}, false},
        {"in a prong of a concave shape", notch, {2, 7}, true},
        {"no vertex contains nothing", Polygon(), {0, 0}, false},
        {"one vertex contains nothing", poly({{0, 0}}), {0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ptInPolygon(c.point, c.p), c.inside) << c.what;
}

TEST(Collision, APolygonDrawsAsItsClosedOutline) {
    EXPECT_TRUE(Polygon().outline().empty());
    EXPECT_TRUE(poly({{1, 1}}).outline().empty()) << "nothing with fewer than two vertices";
    auto two = poly({{0, 0}, {4, 0}}).outline();
    ASSERT_EQ(two.size(), 2u);
    auto lines = poly({{0, 0}, {4, 0}, {4, 3}}).outline();
    // A wrong size must stop the test here, since lines[2] below would otherwise read past the
    // end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].from.x, 4);
    EXPECT_EQ(lines[2].from.y, 3);
    EXPECT_EQ(lines[2].to.x, 0) << "the last vertex closes back to the first";
    EXPECT_EQ(lines[2].to.y, 0);
    Polygon p = square(0, 0);
    EXPECT_EQ(p.getVecNum(), 4u);
    EXPECT_EQ(p.getVectAt(2).x, 10);
}

}  // namespace
