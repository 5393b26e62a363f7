/*
 * Draws a plain coloured rectangle as one quad without a texture. The colour is split on the way
 * in, its alpha becoming the node's opacity, and joined again in `draw` from the displayed colour
 * and opacity. The size is the node's content size, by default the window's at the time of
 * creation.
 */
#include "render/LayerColor.h"

#include "render/Renderer.h"
#include "scene/Director.h"

namespace lark {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(Color4B color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    // Not autoreleased yet, so a layer whose set-up failed is deleted directly.
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool LayerColor::initWithColor(Color4B color) {
    Size win = Director::instance()->winSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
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
    if (size.width <= 0 || size.height <= 0) return;
    Color3B c = displayedColor();
    unsigned a = displayedOpacity();
    Color4B color{c.r, c.g, c.b, static_cast<uint8_t>(a)};
    // With GL_SRC_ALPHA the blend itself multiplies colour by alpha, so the colour goes out
    // straight; multiplying here too would darken it twice. For other source factors it is
    // premultiplied, the 127 rounding to nearest: red 200 at opacity 128 gives 25727 / 255 = 100.
    if (blend_.src != GL_SRC_ALPHA) {
        color.r = static_cast<uint8_t>((c.r * a + 127) / 255);
        color.g = static_cast<uint8_t>((c.g * a + 127) / 255);
        color.b = static_cast<uint8_t>((c.b * a + 127) / 255);
    }
    // Corners are transformed here on the CPU, so the quad follows the node's rotation and skew as
    // well as its position.
    auto corner = [&](float x, float y) {
        Vertex v;
        v.x = m.a * x + m.c * y + m.tx;
        v.y = m.b * x + m.d * y + m.ty;
        v.color = color;
        return v;
    };
    Quad q;
    q.bl = corner(0, 0);
    q.br = corner(size.width, 0);
    q.tl = corner(0, size.height);
    q.tr = corner(size.width, size.height);
    renderer.drawQuad(q, nullptr, nullptr, blend_);
}

}  // namespace lark
