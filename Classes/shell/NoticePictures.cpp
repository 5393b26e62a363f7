/*
 * Builds small node trees from image files for a dialog to show. A card is a stack of layers
 * brought to a common height; lockedCard sets two of them either side of a gap and adds an
 * endlessly tapping hand. A card layer or guide picture that fails to load becomes an empty node,
 * not null, so it can be measured and placed without a check.
 */
#include "shell/NoticePictures.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "utils/IdleHint.h"

namespace {

// The hand lies between the cards pointing at the first one's side, tapping for ever.
constexpr float kHandTurn = -90;
constexpr float kHandScale = 0.6f;
constexpr float kHandInset = 8;   // of the fingertip, inside the first card's edge
constexpr float kPress = 0.85f;
constexpr float kPressStep = 0.25f;
constexpr float kPressPause = 0.5f;

lark::Node* sprite(const char* file) {
    lark::Sprite* picture = lark::Sprite::create(file);
    if (picture) return picture;
    lark::log("NoticePictures: the picture \"%s\" is missing", file);
    return lark::createAutoreleased<lark::Node>();
}

/// The pictures stacked on one centre, scaled to kCardHeight; its size is the scaled card's.
lark::Node* card(const std::vector<const char*>& layers) {
    auto* stack = lark::createAutoreleased<lark::Node>();
    float height = 0, width = 0;
    std::vector<lark::Node*> made;
    // All layers are measured before any is placed, because the shared scale depends on the
    // tallest: heights 280 and 200 give 140 / 280 = 0.5, so the shorter one stands 100 high,
    // centred.
    for (const char* file : layers) {
        lark::Node* layer = sprite(file);
        made.push_back(layer);
        height = std::max(height, layer->contentSize().height);
        width = std::max(width, layer->contentSize().width);
    }
    // With no layers, or only empty ones, the height is 0; scale 1 then avoids a division by zero.
    float scale = height > 0 ? NoticePictures::kCardHeight / height : 1;
    stack->setContentSize(lark::Size(width * scale, height * scale));
    for (lark::Node* layer : made) {
        layer->setScale(scale);
        layer->setPosition(width * scale / 2, height * scale / 2);
        stack->addChild(layer);
    }
    return stack;
}

}  // namespace

lark::Node* NoticePictures::house() { return sprite(kHouse); }

lark::Node* NoticePictures::door() { return sprite(kDoor); }

lark::Node* NoticePictures::lockedCard(const std::vector<const char*>& firstCard,
                                       const std::vector<const char*>& lockedCard) {
    lark::Node* first = card(firstCard);
    lark::Node* locked = card(lockedCard);
    lark::Size a = first->contentSize(), b = locked->contentSize();
    auto* picture = lark::createAutoreleased<lark::Node>();
    // Cards 100 and 120 wide give 100 + 150 + 120 = 370, with the second card starting at 250.
    picture->setContentSize(lark::Size(a.width + kCardGap + b.width, kCardHeight));
    first->setPosition(0, (kCardHeight - a.height) / 2);
    locked->setPosition(a.width + kCardGap, (kCardHeight - b.height) / 2);
    picture->addChild(first);
    picture->addChild(locked);

    lark::Sprite* hand = lark::Sprite::create(IdleHint::kHandImage);
    // Without the hand image the two cards are still returned, just with nothing tapping.
    if (!hand) return picture;
    lark::Size size = hand->contentSize();
    // The anchor sits on the fingertip, so the turn and the tapping pivot there and the tip stays
    // on its point.
    hand->setAnchorPoint({IdleHint::kTipX / size.width, IdleHint::kTipY / size.height});
    hand->setRotation(kHandTurn);
    hand->setScale(kHandScale);
    hand->setPosition(a.width - kHandInset, kCardHeight * 0.5f);
    picture->addChild(hand);
    // One tap shrinks the hand from 0.6 to 0.6 * 0.85 = 0.51 and back, 0.25 s each way, then waits
    // 0.5 s: a cycle of one second.
    hand->runAction(lark::RepeatForever::create(lark::Sequence::create({
        lark::ScaleTo::create(kPressStep, kHandScale * kPress),
        lark::ScaleTo::create(kPressStep, kHandScale),
        lark::DelayTime::create(kPressPause),
    })));
    return picture;
}

lark::Node* NoticePictures::photo(lark::Texture2D* texture) {
    // A null texture and a sprite that could not be made both end in the same logged empty node.
    lark::Sprite* picture = texture ? lark::Sprite::createWithTexture(texture) : nullptr;
    if (picture) return picture;
    lark::log("NoticePictures: no photo to show");
    return lark::createAutoreleased<lark::Node>();
}
