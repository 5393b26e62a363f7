#pragma once
// The base layer of a cooking station: things the player drags, one at a time.
//
// A station derives from StationLayer, calls `initStation` first in its own initialisation and
// makes its draggable things with `makeItem`. From its entry the layer listens to touches at −1
// and swallows them. A touch is offered to the items in the order they were made; the first one
// that takes it (its `myTouchBegan`) becomes the current item, and the moves drag it. What a lift
// means is the station's own `onTouchEnded`; going to the background mid-drag
// (`moveBeenInterupt`) is handled as a lift with a null touch. A station with more to do when an
// item is picked overrides `itemPicked`; one that treats a touch beside every item otherwise
// overrides `onTouchBegan` and asks `itemAt`.
//
// Ownership: the items are children of the layer; the layer retains its items array until it
// leaves the stage. The current item is only pointed to.
//
//     bool CutTomato::init() {
//         if (!initStation(kBackground)) return false;
//         m_pKnife = makeItem(kKnifeImage, kKnifeTag, kKnifeZ, knifeHome());
//         m_pKnife->setTouchDelegate(this);
//         ...
//     }
#include "GameLayerBase.h"
#include "base/Geometry.h"
#include "utils/TouchSprite.h"

namespace lark { class Array; }

class StationLayer : public GameLayerBase, public TouchDelegate {
public:
    ~StationLayer() override;

    /// Frees the textures the previous scene left unused.
    void onEnter() override;
    /// Lets go of the items and of the current one.
    void onExit() override;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    void onTouchCancelled(lark::Touch*) override {}
    void moveBeenInterupt() override { onTouchEnded(nullptr); }

    TouchSprite* getCurrentItem() const { return m_pCurrent; }

protected:
    /// The background, the items array and the touch registration (−1, swallowing).
    bool initStation(const char* background);
    /// A touch sprite of the picture at `place` (layer coordinates), added with the z-order and
    /// tag and offered touches. A missing picture leaves an item that cannot be hit; the
    /// station still runs.
    TouchSprite* makeItem(const char* file, int tag, int z, lark::Vec2 place);
    /// The first item that takes the touch, or null.
    TouchSprite* itemAt(lark::Touch* touch) const;
    /// Called when a touch picks `item`; it is already the current item.
    virtual void itemPicked(TouchSprite*) {}

    /// Whether the item is offered touches.
    bool offersTouches(const TouchSprite* item) const;
    void stopOffering(TouchSprite* item);
    void offerAgain(TouchSprite* item);

    /// The centre of the node, in this layer's coordinates.
    lark::Vec2 centreOf(const lark::Node* node) const;
    /// The sprite shows the picture, keeping its rectangle, scale and rotation; a missing
    /// picture is logged and the sprite keeps its look.
    void setLook(lark::Sprite* sprite, const char* file, const char* what) const;

    TouchSprite* m_pCurrent = nullptr;   // not owned

private:
    lark::Array* m_pItems = nullptr;     // retained until the layer leaves the stage
};
