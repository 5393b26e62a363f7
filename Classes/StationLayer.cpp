/*
 * Runs the dragging on a cooking station. Items enter one retained array as they are made, a touch
 * is tested against that array, and the item that accepts it receives the following moves.
 * Initialisation has to succeed before items are made, and leaving the stage drops the array,
 * after which the lookup and offering helpers do nothing.
 */
#include "StationLayer.h"

#include "base/Array.h"
#include "base/Log.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"

namespace {
const int kStationTouchPriority = -1;
}  // namespace

StationLayer::~StationLayer() {
    // Balances the retain when the layer dies without having left the stage; onExit nulls the
    // pointer, so the array is not released twice.
    if (m_pItems) m_pItems->release();
}

bool StationLayer::initStation(const char* background) {
    if (!initWithBgFileName(background, true)) return false;
    m_pItems = lark::Array::create();
    m_pItems->retain();
    // Registered at the layer's entry.
    setTouchPriority(kStationTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Uses the array unchecked, so initStation must have returned true. Where items overlap, the one
// made earlier gets the touch, whatever its z-order.
TouchSprite* StationLayer::makeItem(const char* file, int tag, int z, lark::Vec2 place) {
    TouchSprite* item = TouchSprite::createSprite(file);
    // An empty sprite stands in for a missing picture, so stations can use the result without a
    // null check.
    if (!item) item = lark::createAutoreleased<TouchSprite>();
    item->setPosition(place);
    addChild(item, z, tag);
    m_pItems->addObject(item);
    return item;
}

void StationLayer::onEnter() {
    GameLayerBase::onEnter();
    lark::TextureCache::instance()->removeUnusedTextures();
}

void StationLayer::onExit() {
    GameLayerBase::onExit();
    if (m_pItems) {
        m_pItems->removeAllObjects();
        m_pItems->release();
        m_pItems = nullptr;
    }
    m_pCurrent = nullptr;
}

TouchSprite* StationLayer::itemAt(lark::Touch* touch) const {
    if (!m_pItems) return nullptr;
    for (lark::Ref* object : *m_pItems) {
        auto* item = static_cast<TouchSprite*>(object);
        if (item->myTouchBegan(touch, touch->location())) return item;
    }
    return nullptr;
}

bool StationLayer::onTouchBegan(lark::Touch* touch) {
    m_pCurrent = itemAt(touch);
    // The search through the array has ended by now, so an override of itemPicked may call
    // stopOffering without disturbing the loop.
    if (m_pCurrent) itemPicked(m_pCurrent);
    // The touch is claimed even when no item was hit; the current item is then null and the moves
    // are ignored.
    return true;
}

void StationLayer::onTouchMoved(lark::Touch* touch) {
    if (m_pCurrent) m_pCurrent->myTouchMoved(touch, touch->location());
}

bool StationLayer::offersTouches(const TouchSprite* item) const {
    return m_pItems && m_pItems->containsObject(item);
}

// Only later touches are affected: the item stays a child of the layer, and a drag in progress
// goes on because the current item is untouched.
void StationLayer::stopOffering(TouchSprite* item) {
    if (m_pItems) m_pItems->removeObject(item);
}

// Adds at the end, so the item loses its old precedence: with A, B, C, stopping and offering A
// again gives B, C, A.
void StationLayer::offerAgain(TouchSprite* item) {
    if (m_pItems) m_pItems->addObject(item);
}

// Goes through world space, so the node may sit under any parent. A node of 100 by 40 starts from
// its local point (50, 20).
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
