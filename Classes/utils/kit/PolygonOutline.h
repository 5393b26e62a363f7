#pragma once
// Draws a Polygon's outline: straight lines from each vertex to the next, the last closing to
// the first (nothing with fewer than two vertices). The vertices are in the node's own space,
// so a node at the origin of an unmoved layer draws world points, as ItemBase::getPolygon gives
// them. Each line is a quad `lineWidth` wide in the node's colour and opacity.
//
// Ownership: keeps a copy of the polygon.
//
//     auto* outline = PolygonOutline::create(item->getPolygon());
//     outline->setColor({255, 0, 0});
//     layer->addChild(outline);
#include "scene/Node.h"
#include "utils/kit/Collision.h"

class PolygonOutline : public lark::Node {
public:
    static PolygonOutline* create(const Polygon& polygon, float lineWidth = 2);

    void setPolygon(const Polygon& polygon) { polygon_ = polygon; }
    const Polygon& polygon() const { return polygon_; }
    void setLineWidth(float width) { lineWidth_ = width; }

    void draw(lark::Renderer& renderer, const lark::AffineTransform& nodeToWorld) override;

private:
    Polygon polygon_;
    float lineWidth_ = 2;
};
