#pragma once
// The base layer of a cooking station: things the player drags, one at a time.
//
// A station derives from StationLayer, calls `initStation` first in its own initialisation and
// makes its draggable things with `makeItem`, each with its home (where it rests and where
// `sendHome` takes it back). From its entry the layer listens to touches at −1 and swallows
// them. A touch is offered to the items in their touch order (the order they were made, unless
// the station sets another with `setTouchOrder`; drawing keeps the z-order); the first one that
// takes it (its `myTouchBegan`) becomes the current item, `itemPicked` is told, and the moves
// drag it. The lift ends the drag: the base lets go of the current item and calls the
// station's `itemDropped` with the touch.
//
// One drag at a time, and it belongs to the finger that picked the item (the item is held by
// that touch, TouchSprite::heldBy). While it lasts, every other finger is claimed and ignored:
// a tap elsewhere, a palm resting, twitching or lifting, a second finger on another item
// neither moves, drops, clears nor takes anything. Only the holding finger's moves reach
// `onTouchMoved` and only its lift reaches `onTouchEnded`; with no drag in progress a new
// finger may pick an item, and a resting finger blocks nothing.
//
// A drag can also be interrupted: the application goes to the background (a touch sprite tells
// its delegate `moveBeenInterupt`), the holding finger is cancelled (a dialog opened over the
// station) or the station switches its touches off with the finger still down. Then
// `itemDropped` is called at once with a null touch, and the drag is over: the moves and the
// lift of that finger do nothing. Leaving the stage mid-drag drops the item without a call; the
// loops the station started stop with its scene (GameLayerBase).
//
// A station that treats a touch beside every item otherwise overrides `onTouchBegan` and asks
// `itemAt` (which lets the touch hold the item it returns), setting `m_pCurrent` itself. A touch
// on an item that is not ready yet (waiting its turn, still disabled) tells the station
// `itemNotReady`.
//
// The station's idle hint (IdleHint) asks `nextMove`: the next button once it is up, else the
// first item in touch order that can be picked now (on stage, enabled, still, on screen) with
// the move `moveOf` names for it: by default a drag from its centre onto the target given with
// `setTarget`. So a station gets its hints by naming its targets, and overrides `moveOf` only
// for an item whose way is not "onto that node" (a stroke, a stir, a blade's point).
//
// Ownership: the items are children of the layer; the layer also retains them until it leaves
// the stage (an item removed from the layer stays alive and listed, but is offered no touch).
// The current item is only pointed to.
//
//     bool CutTomato::init() {
//         if (!initStation(kBackground)) return false;
//         m_pKnife = makeItem(kKnifeImage, kKnifeTag, kKnifeZ, knifeHome());
//         m_pKnife->setTouchDelegate(this);
//         ...
//     }
//         setTarget(m_pTomato, m_pBoard);       // the hand shows the way onto the board
//     void CutTomato::itemDropped(TouchSprite* item, lark::Touch*) {
//         if (!ItemDrop::landsOn(item, m_pBoard)) sendHome(item, kCarry);
//     }
#include <functional>
#include <vector>

#include "base/Geometry.h"
#include "shell/GameLayerBase.h"
#include "utils/IdleHint.h"
#include "utils/TouchSprite.h"

class StationLayer : public GameLayerBase, public TouchDelegate {
public:
    ~StationLayer() override;

    /// Lets go of the items and of the current one.
    void onExit() override;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    /// Lets go of the current item and hands it to `itemDropped` with the touch.
    void onTouchEnded(lark::Touch* touch) override;
    void onTouchCancelled(lark::Touch*) override {}
    /// The fingers as the dispatcher delivers them, filtered by the rule above before they
    /// reach the onTouch callbacks.
    bool touchBegan(lark::Touch* touch) override;
    void touchMoved(lark::Touch* touch) override;
    void touchEnded(lark::Touch* touch) override;
    void touchCancelled(lark::Touch* touch) override;
    /// A finger holds the current item.
    bool isDragging() const;
    /// The drag in progress ends with a null touch.
    void moveBeenInterupt() override;
    /// Switching touches off mid-drag ends the drag as an interruption.
    void setTouchEnabled(bool enabled);

    TouchSprite* getCurrentItem() const { return m_pCurrent; }
    /// The item made with that tag (its tag now, if it changed), or null.
    TouchSprite* item(int tag) const;
    /// Where the item rests; (0, 0) for something that is not an item of this station.
    lark::Vec2 homeOf(const TouchSprite* item) const;

    /// What the station waits for now, as its idle hint shows it (see above).
    virtual IdleHint::Move nextMove() const;
    IdleHint* getHint() const { return m_pHint; }

protected:
    /// The background, the items and the touch registration (−1, swallowing).
    bool initStation(const char* background);
    /// A touch sprite of the picture at `home` (layer coordinates), added with the z-order and
    /// tag, offered touches after the items made before it, and `home` kept as its home. A
    /// missing picture leaves an item that cannot be hit; the station still runs.
    TouchSprite* makeItem(const char* file, int tag, int z, lark::Vec2 home);
    void setHome(TouchSprite* item, lark::Vec2 home);
    /// Moves the item to its home in `seconds`, then calls `then` (if any).
    void sendHome(TouchSprite* item, float seconds, std::function<void()> then = {});
    /// The order the items are offered a touch; items not listed are not offered.
    void setTouchOrder(const std::vector<TouchSprite*>& items);

    /// The first item in the touch order that takes the touch, or null.
    TouchSprite* itemAt(lark::Touch* touch) const;
    /// Called when a touch picks `item`; it is already the current item.
    virtual void itemPicked(TouchSprite*) {}
    /// The drag of `item` has ended: lifted with `touch`, or interrupted (null). The item is no
    /// longer current.
    virtual void itemDropped(TouchSprite* item, lark::Touch* touch) {
        (void)item;
        (void)touch;
    }

    /// Where the item is to be taken now: onto `target` (null: nowhere). The target is kept
    /// (retained) with the item.
    void setTarget(TouchSprite* item, lark::Node* target);
    lark::Node* targetOf(const TouchSprite* item) const;
    /// The button tapped in the hint once it has come up (shown, grown).
    void setHintButton(lark::Node* button) { m_pHintButton = button; }
    /// The hint's move for a ready item: a drag from its centre onto its target's box, or none.
    virtual IdleHint::Move moveOf(const TouchSprite* item) const;
    /// On stage, shown, enabled, offered, still and with its centre on screen.
    bool isReady(const TouchSprite* item) const;
    /// A touch found this item under the finger, waiting: offered but not enabled, and still.
    virtual void itemNotReady(TouchSprite*) {}

    /// Whether the item is offered touches.
    bool offersTouches(const TouchSprite* item) const;
    void stopOffering(TouchSprite* item);
    /// Offers the item again, after the others.
    void offerAgain(TouchSprite* item);

    /// The centre of the node, in this layer's coordinates.
    lark::Vec2 centreOf(const lark::Node* node) const;
    /// The sprite shows the picture, keeping its rectangle, scale and rotation; a missing
    /// picture is logged and the sprite keeps its look.
    void setLook(lark::Sprite* sprite, const char* file, const char* what) const;

    TouchSprite* m_pCurrent = nullptr;   // not owned

private:
    struct Item {
        TouchSprite* sprite;   // retained
        int tag;               // as made
        lark::Vec2 home;
        lark::Node* target;    // retained, or null
    };
    void endDrag(lark::Touch* touch);
    /// The items that finger holds (the current one or one the station put aside) are free.
    void letGoOf(const lark::Touch* touch);
    void releaseItems();
    const Item* entryOf(const TouchSprite* item) const;
    TouchSprite* waitingAt(lark::Touch* touch) const;

    std::vector<Item> m_items;                 // in the order made
    std::vector<TouchSprite*> m_touchOrder;    // a subset of m_items' sprites
    IdleHint* m_pHint = nullptr;               // a child
    lark::Node* m_pHintButton = nullptr;       // not owned: a child of the station's menu
};
