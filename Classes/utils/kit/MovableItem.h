#pragma once
// Pictures that listen to their own touches, and the draggable kind with three ways to end a
// drag.
//
// ItemBase is a sprite that registers itself with the touch dispatcher while on the stage (at
// its touch priority, swallowing) and takes a touch when it is touchable and the touch falls
// inside `getPolygon()` (its content rectangle in world points; subclasses may give a shaped
// hit area). Every touch it takes is reported to its listeners, in the order they were added.
//
// MovableItem follows the finger by the touch's delta while its centre stays inside the move
// rectangle (by default the visible screen); a refused step is logged and the item stays. With a
// delegate the item never moves itself: the delegate hears `itemMovedBy` and moves it. It shows
// the moving picture while dragged and the still one at rest, plays a pick-up sound and a
// (looping) dragging sound, and ends a drag by its end handle type: tell the delegate it was
// dropped (0), do nothing (1), or glide back to the start location in 0.2 s (2; a start x
// below 0 means stay where dropped). Sounds stop at every end. "NotifyGLViewWillLoseFocus"
// ends a drag the same way and tells the delegate `itemInterrupted`.
//
// Ownership: listeners and the delegate are only pointed to; an item removes itself from the
// dispatcher and the notification centre when it leaves the stage. The back action is run by
// the item's action manager and only pointed to while it runs.
//
//     MovableItem* cup = MovableItem::create("5choose_food/cola.png");
//     cup->setStartLocation(cup->position());
//     cup->setTouchEndHandleType(MovableItem::kBackToStart);
//     cup->setTouchable(true);
//     addChild(cup);
#include <string>
#include <vector>

#include "input/Touch.h"
#include "nodes/Sprite.h"
#include "utils/kit/Collision.h"

class ItemBase;

class ItemTouchDelegate {
public:
    virtual ~ItemTouchDelegate() = default;
    virtual void itemTouchBegan(ItemBase* item, lark::Touch* touch) = 0;
    virtual void itemTouchMoved(ItemBase* item, lark::Touch* touch) = 0;
    virtual void itemTouchEnded(ItemBase* item, lark::Touch* touch) = 0;
    virtual void itemTouchCancelled(ItemBase* item, lark::Touch* touch) = 0;
};

class ItemBase : public lark::Sprite, public lark::TouchListener {
public:
    static ItemBase* create(const std::string& file);
    static ItemBase* createWithFrameName(const std::string& frameName);
    ~ItemBase() override;

    void onEnter() override;
    void onExit() override;

    virtual void setTouchable(bool flag) { touchable_ = flag; }
    bool getTouchable() const { return touchable_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }

    /// Kept only while the start position is still (0, 0).
    void setStartPos(lark::Vec2 point);
    void setStartPosForce(lark::Vec2 point) { startPos_ = point; }
    lark::Vec2 getStartPos() const { return startPos_; }

    /// Appended unless already there.
    void addItemTouchDelegate(ItemTouchDelegate* listener);
    /// The content rectangle's corners in world points: (0, 0), (w, 0), (w, h), (0, h).
    virtual Polygon getPolygon() const;

    bool touchBegan(lark::Touch* touch) override;
    void touchMoved(lark::Touch* touch) override;
    void touchEnded(lark::Touch* touch) override;
    void touchCancelled(lark::Touch* touch) override;

protected:
    void registerTouches();
    void unregisterTouches();

    std::vector<ItemTouchDelegate*> listeners_;
    int touchPriority_ = 0;
    bool touchable_ = false;
    lark::Vec2 startPos_;
};

class MovableItemDelegate : public ItemTouchDelegate {
public:
    virtual void itemDropped(ItemBase* item) = 0;
    /// Never called by the items; kept for delegates shared with other pieces.
    virtual void itemPicked(ItemBase*) {}
    virtual void itemInterrupted(ItemBase* item) = 0;
    virtual void itemMovedBy(ItemBase* item, lark::Vec2 delta) = 0;
};

class MovableItem : public ItemBase {
public:
    enum TouchEndHandleType { kTellDelegate = 0, kInertia = 1, kBackToStart = 2 };
    enum State { kStill = 0, kMoving = 1, kBacking = 2 };
    static constexpr float kBackSeconds = 0.2f;

    static MovableItem* create(const std::string& file);
    static MovableItem* createWithTexture(lark::Texture2D* texture);
    ~MovableItem() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(lark::Texture2D* texture, const lark::Rect& rect) override;

    void onEnter() override;
    void onExit() override;

    /// Registers (or unregisters) at once.
    void setTouchable(bool flag) override;

    void setMovingName(const std::string& name);
    void setStillName(const std::string& name);
    void setSelectSoundEffect(const std::string& file) { selectSound_ = file; }
    void setMovingSoundEffect(const std::string& file) { movingSound_ = file; }
    void setMovingSoundEffectLoop(bool loop) { movingSoundLoops_ = loop; }
    void setStartLocation(lark::Vec2 location) { startLocation_ = location; }
    lark::Vec2 getStartLocation() const { return startLocation_; }
    /// The area the item's centre may move in (world points).
    void setMoveRect(const lark::Rect& rect) { moveRect_ = rect; }
    lark::Rect getmovableRect() const { return moveRect_; }
    void setTouchEndHandleType(int type) { touchEndHandleType_ = type; }
    int getTouchEndHandleType() const { return touchEndHandleType_; }
    /// Also added as a listener.
    void setMovableItemDelegate(MovableItemDelegate* delegate);
    int getState() const { return state_; }
    /// The playing pick-up and dragging effects (0: none).
    unsigned getSelectSoundId() const { return selectSoundId_; }
    unsigned getMovingSoundId() const { return movingSoundId_; }
    const std::string& getMovingName() const { return movingName_; }
    const std::string& getStillName() const { return stillName_; }

    void backToStartLocation();
    void changeToMoving();

    bool touchBegan(lark::Touch* touch) override;
    void touchMoved(lark::Touch* touch) override;
    void touchEnded(lark::Touch* touch) override;
    void touchCancelled(lark::Touch* touch) override;

protected:
    virtual void _touchEndDoing();
    void _inertiaFront() {}
    void _changeToBacking() { state_ = kBacking; }
    void _changeToInit();
    void _itemBackEnd();
    void _stopSoundEffect();
    virtual void _onApplicationWillEnterForeground(lark::Ref* sender);

private:
    void show(const std::string& name);

    MovableItemDelegate* delegate_ = nullptr;
    lark::Vec2 startLocation_;
    lark::Rect moveRect_;
    lark::Action* backAction_ = nullptr;
    int touchEndHandleType_ = kTellDelegate;
    std::string stillName_;
    std::string movingName_;
    std::string selectSound_;
    unsigned selectSoundId_ = 0;
    std::string movingSound_;
    unsigned movingSoundId_ = 0;
    int state_ = kStill;
    bool movingSoundLoops_ = true;
    bool firstEntry_ = true;
};
