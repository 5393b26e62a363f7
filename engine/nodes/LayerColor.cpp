/*
 * Fills a rectangle with one colour held entirely in node state. Creation splits a Color4B into
 * the node's colour and opacity and sets the content size; draw reads these back on each call and
 * builds one quad from them. Every init path ends in the three-argument initWithColor, and later
 * resizing only changes the content size, so there is no geometry to rebuild.
 */
#include "nodes/LayerColor.h"

#include "render/Renderer.h"
#include "scene/Director.h"

namespace lark {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(Color4B color) {
    return createAutoreleasedWith<LayerColor>([&](LayerColor& o) { return o.initWithColor(color); });
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return createAutoreleasedWith<LayerColor>(
        [&](LayerColor& o) { return o.initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool LayerColor::initWithColor(Color4B color) {
    Size win = Director::instance()->winSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    // Color3B has no alpha, so alpha travels as the node's opacity: {0, 0, 0, 150} becomes black
    // at opacity 150.
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, contentSize().height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(contentSize().width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Renderer& renderer, const AffineTransform& m) {
    Size size = contentSize();
    // A zero or negative side submits no quad.
    if (size.width <= 0 || size.height <= 0) return;
    Color3B c = displayedColor();
    uint8_t a = displayedOpacity();
    // Straight colours for a straight-alpha blend, premultiplied for every other.
    Color4B color = blend_.src == GL_SRC_ALPHA ? Color4B{c.r, c.g, c.b, a} : premultipliedColor(c, a);
    Quad q = rectQuad(m, size, color);
    renderer.drawQuad(q, nullptr, nullptr, blend_);
}

}  // namespace lark
