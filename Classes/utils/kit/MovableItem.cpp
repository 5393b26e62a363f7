/*
 * Runs sprites that take touches from the shared dispatcher: a base that hit-tests a touch and
 * passes it to its listeners, and a draggable kind built on it. With kBackToStart a drag goes from
 * kStill to kMoving on touch and to kBacking on release, and _itemBackEnd restores kStill after
 * the glide. Release, cancel and a move on an untouchable item all meet in _touchEndDoing, where
 * the end handle type picks what follows.
 */
#include "utils/kit/MovableItem.h"

#include <algorithm>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "input/TouchDispatcher.h"
#include "nodes/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/NotificationCenter.h"
#include "utils/KelVisibleRect.h"
#include "utils/PieceNotifications.h"

namespace {

constexpr const char* kTextureItemName = "movable";

template <typename T, typename Init>
T* autoreleased(T* item, Init init) {
    // A failed init deletes the item before it reaches the autorelease pool, so the caller gets
    // null and nothing is left to free.
    if (!init(item)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

}  // namespace

// --- ItemBase -----------------------------------------------------------------------------

ItemBase* ItemBase::create(const std::string& file) {
    return autoreleased(new ItemBase(), [&](ItemBase* item) { return item->initWithFile(file); });
}

ItemBase* ItemBase::createWithFrameName(const std::string& frameName) {
    lark::SpriteFrame* frame = lark::SpriteFrame::create(frameName);
    if (!frame) return nullptr;
    return autoreleased(new ItemBase(), [&](ItemBase* item) { return item->initWithSpriteFrame(frame); });
}

// A MovableItem registered by setTouchable(true) but never put on the stage gets no onExit, so its
// registration has to end here.
ItemBase::~ItemBase() { unregisterTouches(); }

void ItemBase::onEnter() {
    lark::Sprite::onEnter();
    // Registers even an untouchable item; touchBegan turns its touches away, so the base
    // setTouchable need only set the flag.
    registerTouches();
}

void ItemBase::onExit() {
    unregisterTouches();
    lark::Sprite::onExit();
}

void ItemBase::registerTouches() {
    auto* touches = lark::TouchDispatcher::instance();
    if (!touches->hasListener(this)) touches->addTargetedListener(this, touchPriority_, true);
}

void ItemBase::unregisterTouches() {
    auto* touches = lark::TouchDispatcher::instance();
    if (touches->hasListener(this)) touches->removeListener(this);
}

void ItemBase::setTouchPriority(int priority) {
    // Kept while unregistered too, for the next registerTouches to use.
    touchPriority_ = priority;
    auto* touches = lark::TouchDispatcher::instance();
    if (touches->hasListener(this)) touches->setPriority(this, priority);
}

void ItemBase::setStartPos(lark::Vec2 point) {
    // This is not the place a MovableItem glides back to; that is startLocation_.
    if (startPos_ == lark::Vec2()) startPos_ = point;
}

void ItemBase::addItemTouchDelegate(ItemTouchDelegate* listener) {
    if (!listener) return;
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

Polygon ItemBase::getPolygon() const {
    lark::Size size = contentSize();
    Polygon polygon;
    for (lark::Vec2 corner : {lark::Vec2(0, 0), lark::Vec2(size.width, 0), lark::Vec2(size.width, size.height),
                              lark::Vec2(0, size.height)}) {
        // Each corner is converted by itself, so a turned or scaled item is hit in the shape it
        // has on screen, in the same world points as the touch.
        lark::Vec2 world = convertToWorldSpace(corner);
        polygon.addVec({world.x, world.y});
    }
    return polygon;
}

bool ItemBase::touchBegan(lark::Touch* touch) {
    if (!touchable_) return false;
    lark::Vec2 at = touch->location();
    if (!ptInPolygon({at.x, at.y}, getPolygon())) return false;
    for (ItemTouchDelegate* listener : listeners_) listener->itemTouchBegan(this, touch);
    return true;
}

void ItemBase::touchMoved(lark::Touch* touch) {
    for (ItemTouchDelegate* listener : listeners_) listener->itemTouchMoved(this, touch);
}

void ItemBase::touchEnded(lark::Touch* touch) {
    for (ItemTouchDelegate* listener : listeners_) listener->itemTouchEnded(this, touch);
}

void ItemBase::touchCancelled(lark::Touch* touch) {
    for (ItemTouchDelegate* listener : listeners_) listener->itemTouchCancelled(this, touch);
}

// --- MovableItem: making ------------------------------------------------------------------

MovableItem* MovableItem::create(const std::string& file) {
    return autoreleased(new MovableItem(), [&](MovableItem* item) { return item->initWithFile(file); });
}

MovableItem* MovableItem::createWithTexture(lark::Texture2D* texture) {
    if (!texture) return nullptr;
    return autoreleased(new MovableItem(), [&](MovableItem* item) {
        return item->initWithTexture(texture, lark::Rect(lark::Vec2(), texture->contentSize()));
    });
}

MovableItem::~MovableItem() { lark::NotificationCenter::instance()->removeAllObservers(this); }

bool MovableItem::initWithFile(const std::string& file) {
    if (!lark::Sprite::initWithFile(file)) return false;
    stillName_ = movingName_ = file;
    state_ = kStill;
    moveRect_ = namespaceKel::KelVisibleRect::getMovableRect();
    return true;
}

bool MovableItem::initWithTexture(lark::Texture2D* texture, const lark::Rect& rect) {
    if (!lark::Sprite::initWithTexture(texture, rect)) return false;
    // A marker, not a file: show returns early on it and loads nothing.
    stillName_ = movingName_ = kTextureItemName;
    state_ = kStill;
    moveRect_ = namespaceKel::KelVisibleRect::getMovableRect();
    return true;
}

// --- MovableItem: life --------------------------------------------------------------------

void MovableItem::onEnter() {
    // setTouchable(true) registered already before the first entry.
    if (touchable_ && !firstEntry_) registerTouches();
    // Calls Sprite's version, not ItemBase's, which would register an untouchable item as well.
    lark::Sprite::onEnter();
    firstEntry_ = false;
    lark::NotificationCenter::instance()->addObserver(
        this, PieceNotifications::kGLViewWillLoseFocus, [this](lark::Ref* sender) { _onApplicationWillEnterForeground(sender); });
}

void MovableItem::onExit() {
    if (touchable_) {
        lark::log("release the touch delegate");
        unregisterTouches();
    }
    lark::NotificationCenter::instance()->removeObserver(this, PieceNotifications::kGLViewWillLoseFocus);
    lark::Sprite::onExit();
}

void MovableItem::setTouchable(bool flag) {
    touchable_ = flag;
    if (flag) {
        registerTouches();
    } else {
        unregisterTouches();
    }
}

void MovableItem::setMovableItemDelegate(MovableItemDelegate* delegate) {
    delegate_ = delegate;
    addItemTouchDelegate(delegate);
}

void MovableItem::setMovingName(const std::string& name) {
    if (name == movingName_) return;
    movingName_ = name;
    if (state_ == kMoving) show(name);
}

void MovableItem::setStillName(const std::string& name) {
    if (name == stillName_) return;
    stillName_ = name;
    // Also true while gliding back, so a new still picture then appears before the glide is over.
    if (state_ != kMoving) show(name);
}

void MovableItem::show(const std::string& name) {
    if (name == kTextureItemName) return;   // an item made from a texture has one look
    lark::Texture2D* texture = lark::TextureCache::instance()->addImage(name);
    if (!texture) {
        lark::log("MovableItem: no picture %s; the look stays", name.c_str());
        return;
    }
    setTexture(texture, true);
}

// --- MovableItem: touches -----------------------------------------------------------------

bool MovableItem::touchBegan(lark::Touch* touch) {
    if (backAction_) {
        stopAction(backAction_);
        backAction_ = nullptr;
    }
    if (!ItemBase::touchBegan(touch)) return false;
    lark::log("MovableItem select sound %s", selectSound_.c_str());
    if (!selectSound_.empty()) selectSoundId_ = lark::AudioEngine::instance().playEffect(selectSound_, false);
    // Also leads an item caught in mid-glide out of kBacking; left there, backToStartLocation
    // would refuse to start the next glide.
    changeToMoving();
    return true;
}

void MovableItem::changeToMoving() {
    if (state_ == kMoving) return;
    state_ = kMoving;
    if (movingName_ != stillName_) show(movingName_);
}

void MovableItem::touchMoved(lark::Touch* touch) {
    if (!touchable_) {
        _touchEndDoing();
        return;
    }
    auto& audio = lark::AudioEngine::instance();
    // The sound starts with the first move, not with the touch; one that does not loop starts
    // again at the first move after it has run out.
    if (!movingSound_.empty() && (movingSoundId_ == 0 || !audio.isEffectPlaying(movingSoundId_)))
        movingSoundId_ = audio.playEffect(movingSound_, movingSoundLoops_);
    ItemBase::touchMoved(touch);
    lark::Vec2 delta = touch->delta();
    lark::Size size = contentSize();
    // Where the centre would land, tested before moving. A refused step is dropped whole: with a
    // rectangle ending at x = 800, a centre at 795 and a delta of 10 give 805, so the item stays
    // at 795.
    lark::Vec2 candidate = convertToWorldSpace(lark::Vec2(size.width * 0.5f, size.height * 0.5f)) + delta;
    if (delegate_) {
        delegate_->itemMovedBy(this, delta);
        return;
    }
    if (moveRect_.containsPoint(candidate)) {
        setPosition(position() + delta);
    } else {
        lark::log("out of movable range");
    }
}

void MovableItem::touchEnded(lark::Touch* touch) {
    // Listeners of an item no longer touchable do not hear the end, but the drag itself must still
    // be wound up.
    if (touchable_) ItemBase::touchEnded(touch);
    _touchEndDoing();
}

void MovableItem::touchCancelled(lark::Touch* touch) {
    ItemBase::touchCancelled(touch);
    _touchEndDoing();
}

// --- MovableItem: ending a drag -----------------------------------------------------------

void MovableItem::_touchEndDoing() {
    // The type is a plain int, so a value outside the enum falls to default and only the sounds
    // stop.
    switch (touchEndHandleType_) {
        case kInertia:
            _inertiaFront();
            break;
        case kBackToStart:
            backToStartLocation();
            break;
        case kTellDelegate:
            if (delegate_) delegate_->itemDropped(this);
            break;
        default:
            break;
    }
    _stopSoundEffect();
}

void MovableItem::backToStartLocation() {
    lark::log("MovableItem::backToStartLocation in. state:%d", state_);
    // A second end during the glide, such as a loss of focus, must not start another glide over
    // the first.
    if (state_ == kBacking) return;
    _changeToBacking();
    lark::log("MovableItem::backToStartLocation start");
    // Both branches below finish through this callback, so the still picture and itemDropped
    // follow even without a glide. An x of 0 counts as a home: a start location never set sends
    // the item to (0, 0).
    auto* end = lark::CallFunc::create([this] { _itemBackEnd(); });
    // A start x below 0 means "no home": the item stays where it was dropped.
    if (startLocation_.x < 0) {
        backAction_ = runAction(end);
    } else {
        backAction_ = runAction(lark::Sequence::create({lark::MoveTo::create(kBackSeconds, startLocation_), end}));
    }
}

void MovableItem::_changeToInit() {
    if (state_ == kStill) return;
    state_ = kStill;
    show(stillName_);
}

void MovableItem::_itemBackEnd() {
    // Cleared first, since the action is over and touchBegan must not try to stop it. The delegate
    // comes last and finds the item already in kStill.
    backAction_ = nullptr;
    _changeToInit();
    if (delegate_) delegate_->itemDropped(this);
}

void MovableItem::_stopSoundEffect() {
    lark::log("MovableItem::_stopSoundEffect");
    auto& audio = lark::AudioEngine::instance();
    if (movingSoundId_ != 0) audio.stopEffect(movingSoundId_);
    if (selectSoundId_ != 0) audio.stopEffect(selectSoundId_);
    // Back to 0, so a repeated call stops nothing twice and the next drag starts its sound at
    // once.
    movingSoundId_ = 0;
    selectSoundId_ = 0;
}

// Runs on the loss of focus, as registered in onEnter. With kBackToStart the delegate hears
// itemInterrupted now and itemDropped once the glide is over.
void MovableItem::_onApplicationWillEnterForeground(lark::Ref*) {
    if (touchEndHandleType_ == kBackToStart) backToStartLocation();
    if (delegate_) delegate_->itemInterrupted(this);
    _stopSoundEffect();
}
