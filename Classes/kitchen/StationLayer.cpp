#include "kitchen/StationLayer.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {
const int kStationTouchPriority = -1;
}  // namespace

StationLayer::~StationLayer() { releaseItems(); }

bool StationLayer::initStation(const char* background) {
    if (!initWithBgFileName(background, true)) return false;
    // Registered at the layer's entry.
    setTouchPriority(kStationTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    m_pHint = IdleHint::addTo(this, [this] { return nextMove(); });
    return true;
}

TouchSprite* StationLayer::makeItem(const char* file, int tag, int z, lark::Vec2 home) {
    TouchSprite* item = TouchSprite::createSprite(file);
    if (!item) item = lark::createAutoreleased<TouchSprite>();
    item->setPosition(home);
    addChild(item, z, tag);
    item->retain();
    m_items.push_back({item, tag, home, nullptr});
    m_touchOrder.push_back(item);
    return item;
}

void StationLayer::releaseItems() {
    m_touchOrder.clear();
    for (Item& entry : m_items) {
        entry.sprite->release();
        if (entry.target) entry.target->release();
    }
    m_items.clear();
}

const StationLayer::Item* StationLayer::entryOf(const TouchSprite* item) const {
    for (const Item& entry : m_items)
        if (entry.sprite == item) return &entry;
    return nullptr;
}

TouchSprite* StationLayer::item(int tag) const {
    for (const Item& entry : m_items)
        if (entry.sprite->tag() == tag) return entry.sprite;
    for (const Item& entry : m_items)
        if (entry.tag == tag) return entry.sprite;
    return nullptr;
}

lark::Vec2 StationLayer::homeOf(const TouchSprite* item) const {
    const Item* entry = entryOf(item);
    return entry ? entry->home : lark::Vec2();
}

void StationLayer::setHome(TouchSprite* item, lark::Vec2 home) {
    for (Item& entry : m_items)
        if (entry.sprite == item) entry.home = home;
}

void StationLayer::sendHome(TouchSprite* item, float seconds, std::function<void()> then) {
    if (!entryOf(item)) {
        lark::log("%s: no home for an item that is not this station's", name().c_str());
        return;
    }
    auto* move = lark::MoveTo::create(seconds, homeOf(item));
    if (then)
        item->runAction(lark::Sequence::create({move, lark::CallFunc::create(std::move(then))}));
    else
        item->runAction(move);
}

void StationLayer::setTouchOrder(const std::vector<TouchSprite*>& items) {
    m_touchOrder.clear();
    for (TouchSprite* sprite : items)
        if (entryOf(sprite)) m_touchOrder.push_back(sprite);
}

void StationLayer::onExit() {
    GameLayerBase::onExit();
    for (Item& entry : m_items) entry.sprite->letGo();
    releaseItems();
    m_pCurrent = nullptr;
}

TouchSprite* StationLayer::itemAt(lark::Touch* touch) const {
    for (TouchSprite* item : m_touchOrder) {
        if (item->parent() != this) continue;   // removed: nothing to touch any more
        if (item->myTouchBegan(touch, touch->location())) return item;
    }
    return nullptr;
}

TouchSprite* StationLayer::waitingAt(lark::Touch* touch) const {
    for (TouchSprite* item : m_touchOrder) {
        if (item->parent() != this || !item->isVisible() || item->getTouchEnble()) continue;
        if (item->numberOfRunningActions() > 0) continue;
        if (item->containsTouchLocation(touch->location())) return item;
    }
    return nullptr;
}

bool StationLayer::onTouchBegan(lark::Touch* touch) {
    m_pCurrent = itemAt(touch);
    if (m_pCurrent)
        itemPicked(m_pCurrent);
    else if (TouchSprite* waiting = waitingAt(touch))
        itemNotReady(waiting);
    return true;
}

void StationLayer::onTouchMoved(lark::Touch* touch) {
    if (m_pCurrent) m_pCurrent->myTouchMoved(touch, touch->location());
}

void StationLayer::endDrag(lark::Touch* touch) {
    TouchSprite* dropped = m_pCurrent;
    if (!dropped) return;
    m_pCurrent = nullptr;
    dropped->letGo();
    itemDropped(dropped, touch);
}

bool StationLayer::isDragging() const { return m_pCurrent && m_pCurrent->heldBy(); }

void StationLayer::letGoOf(const lark::Touch* touch) {
    for (Item& entry : m_items)
        if (entry.sprite->isHeldBy(touch)) entry.sprite->letGo();
}

bool StationLayer::touchBegan(lark::Touch* touch) {
    if (isDragging()) return true;   // another finger drags: this one does nothing
    return onTouchBegan(touch);
}

void StationLayer::touchMoved(lark::Touch* touch) {
    if (m_pCurrent && m_pCurrent->isHeldBy(touch)) onTouchMoved(touch);
}

void StationLayer::touchEnded(lark::Touch* touch) {
    retain();   // a drop may leave the scene
    if (m_pCurrent && m_pCurrent->isHeldBy(touch)) onTouchEnded(touch);
    letGoOf(touch);
    release();
}

void StationLayer::touchCancelled(lark::Touch* touch) {
    retain();
    if (m_pCurrent && m_pCurrent->isHeldBy(touch)) endDrag(nullptr);
    onTouchCancelled(touch);
    letGoOf(touch);
    release();
}

void StationLayer::onTouchEnded(lark::Touch* touch) { endDrag(touch); }

void StationLayer::moveBeenInterupt() { endDrag(nullptr); }

void StationLayer::setTouchEnabled(bool enabled) {
    // The layer stops hearing the finger, so its lift would never come.
    if (!enabled) endDrag(nullptr);
    GameLayerBase::setTouchEnabled(enabled);
}

bool StationLayer::offersTouches(const TouchSprite* item) const {
    return std::find(m_touchOrder.begin(), m_touchOrder.end(), item) != m_touchOrder.end();
}

void StationLayer::stopOffering(TouchSprite* item) {
    m_touchOrder.erase(std::remove(m_touchOrder.begin(), m_touchOrder.end(), item), m_touchOrder.end());
}

void StationLayer::offerAgain(TouchSprite* item) {
    if (entryOf(item) && !offersTouches(item)) m_touchOrder.push_back(item);
}

lark::Vec2 StationLayer::centreOf(const lark::Node* node) const {
    lark::Size size = node->contentSize();
    return convertToNodeSpace(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
}

void StationLayer::setLook(lark::Sprite* sprite, const char* file, const char* what) const {
    lark::Texture2D* texture = lark::TextureCache::instance()->addImage(file);
    if (!texture) {
        lark::log("%s: the look \"%s\" is missing; the %s keeps its look", name().c_str(), file,
                  what);
        return;
    }
    sprite->setTexture(texture);
}

// --- the idle hint ----------------------------------------------------------------------------

void StationLayer::setTarget(TouchSprite* item, lark::Node* target) {
    for (Item& entry : m_items) {
        if (entry.sprite != item) continue;
        if (target) target->retain();
        if (entry.target) entry.target->release();
        entry.target = target;
    }
}

lark::Node* StationLayer::targetOf(const TouchSprite* item) const {
    const Item* entry = entryOf(item);
    return entry ? entry->target : nullptr;
}

bool StationLayer::isReady(const TouchSprite* item) const {
    if (!item || item->parent() != this || !item->isVisible()) return false;
    if (!item->getTouchEnble() || !offersTouches(item) || item->numberOfRunningActions() > 0) return false;
    lark::Rect screen(KelVisibleRect::getOriginalPoint(), KelVisibleRect::getGlvisibleSize());
    return screen.containsPoint(IdleHint::worldCentre(item));
}

IdleHint::Move StationLayer::moveOf(const TouchSprite* item) const {
    lark::Node* target = targetOf(item);
    if (!target || !target->parent() || !target->isVisible()) return {};
    return IdleHint::Move::drag(IdleHint::worldCentre(item), IdleHint::worldBox(target));
}

IdleHint::Move StationLayer::nextMove() const {
    if (m_pCurrent) return {};
    IdleHint::Move next = IdleHint::Move::tapWhenUp(m_pHintButton);
    if (!next.isNone()) return next;
    if (!isTouchEnabled()) return {};
    for (TouchSprite* item : m_touchOrder) {
        if (!isReady(item)) continue;
        IdleHint::Move move = moveOf(item);
        if (!move.isNone()) return move;
    }
    return {};
}
