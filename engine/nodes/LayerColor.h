#pragma once
// A layer filled with one colour: backgrounds, dimmers behind dialogs, flashes.
//
// The colour is the node's colour and opacity (Color4B at creation). Like every layer its
// position is its lower-left corner and its size defaults to the window's; `changeWidth`
// and friends resize it. It draws one untextured quad through the renderer, so it batches
// with neighbouring colour layers. Colours are sent premultiplied with the default blend
// function (GL_ONE, GL_ONE_MINUS_SRC_ALPHA); with a blend function whose source factor is
// GL_SRC_ALPHA they are sent straight. It owns no GL objects: the renderer batches its
// quad with the untextured default program.
//
//     auto* dim = lark::LayerColor::create({0, 0, 0, 150});
//     dialog->addChild(dim, -1);
#include "base/Color.h"
#include "render/BlendFunc.h"
#include "scene/Layer.h"

namespace lark {

class LayerColor : public Layer {
public:
    /// Transparent black over the window.
    static LayerColor* create();
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);

    bool init() override;
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    BlendFunc blend_;
};

}  // namespace lark
