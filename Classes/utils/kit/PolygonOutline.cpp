/*
 * Builds an autoreleased node and, on each draw, turns the segments of its stored polygon into one
 * quad apiece, with the corners passed through the node's world transform.
 */
#include "utils/kit/PolygonOutline.h"

#include <cmath>

#include "render/BlendFunc.h"
#include "render/Renderer.h"

PolygonOutline* PolygonOutline::create(const Polygon& polygon, float lineWidth) {
    auto* node = new PolygonOutline();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->polygon_ = polygon;
    node->lineWidth_ = lineWidth;
    node->autorelease();
    return node;
}

void PolygonOutline::draw(lark::Renderer& renderer, const lark::AffineTransform& nodeToWorld) {
    lark::Color4B colour = lark::premultipliedColor(displayedColor(), displayedOpacity());
    float half = lineWidth_ * 0.5f;
    for (const Polygon::Segment& line : polygon_.outline()) {
        float dx = line.to.x - line.from.x, dy = line.to.y - line.from.y;
        float length = std::sqrt(dx * dx + dy * dy);
        // Two equal neighbouring vertices give a segment without a direction, and dividing by its
        // length below would produce NaN corners.
        if (length <= 0) continue;
        // Across the line by half the width on each side.
        float nx = -dy / length * half, ny = dx / length * half;
        // A line from (0, 0) to (10, 0) with width 2 has the offset (0, 1), which gives the
        // corners (0, -1), (10, -1), (0, 1) and (10, 1).
        lark::Quad quad{lark::vertexAt(nodeToWorld, line.from.x - nx, line.from.y - ny, colour),
                        lark::vertexAt(nodeToWorld, line.to.x - nx, line.to.y - ny, colour),
                        lark::vertexAt(nodeToWorld, line.from.x + nx, line.from.y + ny, colour),
                        lark::vertexAt(nodeToWorld, line.to.x + nx, line.to.y + ny, colour)};
        renderer.drawQuad(quad, nullptr, nullptr, lark::BlendFunc::premultiplied());
    }
}
