/*
 * Lays out the food cards in one sideways strip and sends a tap either to that food's route or to
 * a notice. init builds the cards, masks those beyond the controller's food level, places them
 * side by side and parks the strip at its far end; when the scene transition is over the strip
 * slides back to offset zero. The level stays with GameController and is read afresh by the tap
 * handler, the notice and the idle hint. Tags, table rows and levels count in the same order,
 * which the index arithmetic relies on.
 */
#include "front/ChooseFood.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/GameController.h"
#include "shell/NoticePictures.h"
#include "shell/ShowDialog.h"
#include "shell/SoundPlayer.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"
#include "utils/ScrollMenu.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/bg_makefood_iPad.jpg";
const int kCardCount = 4;
const int kMaskTag = 400;   // marks a card's mask among its children
const int kNoticeTag = 1;
const int kOneButton = 1;

// The cards in the order they open: their pictures and their masks.
struct CardRow {
    int tag;
    const char* picture;
    const char* mask;
};
// Row i belongs to tag kHamburgerTag + i, because showNotice finds its rows by arithmetic and not
// by searching: tag 43 gives row 2, level 2 gives row 1. Reordering the rows without the tags
// would show the wrong cards. init names the same files itself, so a changed picture has to change
// there too.
const CardRow kCards[kCardCount] = {
    {ChooseFood::kHamburgerTag, "4makefood/make_hamburger.png", "4makefood/make_hamburger_mask.png"},
    {ChooseFood::kHotdogTag, "4makefood/make_hotdog.png", "4makefood/make_hotdog_mask.png"},
    {ChooseFood::kIcechestTag, "4makefood/make_icechest.png", "4makefood/make_icechest_mask.png"},
    {ChooseFood::kOtherThingsTag, "4makefood/make_others.png", "4makefood/make_others_mask.png"},
};

}  // namespace

lark::Scene* ChooseFood::scene() { return sceneOf(create()); }

std::vector<std::string> ChooseFood::pictures() {
    std::vector<std::string> names = {kBackground};
    for (const CardRow& card : kCards) {
        names.push_back(card.picture);
        names.push_back(card.mask);
    }
    return NodeHelper::joined(names, IdleHint::pictures());
}

ChooseFood* ChooseFood::create() { return lark::createAutoreleased<ChooseFood>(); }

lark::MenuItemSprite* ChooseFood::makeCard(const char* picture, int tag) {
    lark::MenuItemSprite* card = NodeHelper::menuItemSprite(picture);
    card->setTarget(this, &ChooseFood::onBtnClick);
    card->setTag(tag);
    return card;
}

bool ChooseFood::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("ChooseFood");

    m_pHamburger = makeCard("4makefood/make_hamburger.png", kHamburgerTag);
    m_pHotdog = makeCard("4makefood/make_hotdog.png", kHotdogTag);
    m_pIcechest = makeCard("4makefood/make_icechest.png", kIcechestTag);
    m_pOtherThings = makeCard("4makefood/make_others.png", kOtherThingsTag);

    // The last foods are masked first: level L leaves the first L open.
    std::vector<lark::MenuItemSprite*> cards = {m_pOtherThings, m_pIcechest, m_pHotdog,
                                                m_pHamburger};
    std::vector<const char*> masks = {
        "4makefood/make_others_mask.png", "4makefood/make_icechest_mask.png",
        "4makefood/make_hotdog_mask.png", "4makefood/make_hamburger_mask.png"};
    int level = GameController::getInstance()->getFoodLevel();
    // With level 2, 4 - 2 leaves two closed cards, and the resizes keep the front of each list:
    // other things and ice chest. The clamp turns a level above 4 into zero closed cards instead
    // of a negative number that size_t would make huge. Both lists must keep the same order, since
    // addMaskSprite pairs them by index.
    size_t closed = static_cast<size_t>(std::clamp(kCardCount - level, 0, kCardCount));
    cards.resize(closed);
    masks.resize(closed);
    addMaskSprite(cards, masks);

    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    float x = 0;
    for (lark::MenuItemSprite* card : {m_pHamburger, m_pHotdog, m_pIcechest, m_pOtherThings}) {
        // Anchored at the left middle, so x is the card's left edge and the running sum needs no
        // half widths. Cards 300 wide would stand at 0, 320, 640 and 960 and give a strip of 1280,
        // the gap after the last card included.
        card->setAnchorPoint({0, 0.5f});
        card->setPosition(x, visible.height * 0.5f);
        x += card->contentSize().width + kCardGap;
    }
    float stripWidth = x;

    SMMenu* menu = SMMenu::create(m_pHamburger, m_pHotdog, m_pIcechest, m_pOtherThings, nullptr);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);

    m_pStrip = ScrollMenu::create();
    if (!m_pStrip) return false;
    m_pStrip->setViewSize(visible);
    m_pStrip->setContentSize(lark::Size(stripWidth, visible.height));
    m_pStrip->setMenu(menu);
    m_pStrip->setDirection(lark::ScrollView::Direction::Horizontal);
    m_pStrip->setPosition(KelVisibleRect::getOriginalPoint());
    addChild(m_pStrip);
    // The right end at the screen's right edge, ready to slide in.
    m_pStrip->setContentOffset({visible.width - stripWidth, 0});
    IdleHint::addTo(this, [this] { return nextMove(); });
    return true;
}

IdleHint::Move ChooseFood::nextMove() const {
    int level = std::clamp(GameController::getInstance()->getFoodLevel(), 1, kCardCount);
    // Level 3 gives 41 + 3 - 1 = 43, the ice chest. The clamp to at least 1 keeps the tag from
    // falling before the first card.
    lark::MenuItemSprite* card = cardForTag(kHamburgerTag + level - 1);
    if (!card) return {};
    // The part of the card on screen: the last card may run off the right edge.
    lark::Rect box = IdleHint::worldBox(card);
    lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    float left = std::max(box.minX(), origin.x), right = std::min(box.maxX(), origin.x + visible.width);
    // A card wholly off screen gives a negative width here and is dropped as well. For a card 400
    // wide starting at 900 on a screen 1024 wide, 124 points show, more than the 100 needed, and
    // the tap box covers just those 124.
    if (right - left < box.size.width * 0.25f) return {};
    return IdleHint::Move::tap({left, box.minY(), right - left, box.size.height});
}

void ChooseFood::addMaskSprite(const std::vector<lark::MenuItemSprite*>& cards,
                               const std::vector<const char*>& maskNames) {
    // Stops at the shorter list; a null card or name is passed over without shifting the pairs
    // after it.
    for (size_t i = 0; i < cards.size() && i < maskNames.size(); ++i) {
        lark::MenuItemSprite* card = cards[i];
        if (!card || !maskNames[i]) continue;
        // Only shown: a child of the card is never hit-tested by the menu.
        lark::MenuItemSprite* mask = NodeHelper::menuItemSprite(maskNames[i]);
        lark::Size size = card->contentSize();
        // In the card's own coordinates, so the mask follows the card as the strip scrolls.
        mask->setPosition(size.width * 0.5f, size.height * 0.5f);
        card->addChild(mask, 0, kMaskTag);
    }
}

bool ChooseFood::isMasked(const lark::MenuItemSprite* card) {
    return card && card->getChildByTag(kMaskTag) != nullptr;
}

lark::MenuItemSprite* ChooseFood::cardForTag(int tag) const {
    switch (tag) {
        case kHamburgerTag: return m_pHamburger;
        case kHotdogTag: return m_pHotdog;
        case kIcechestTag: return m_pIcechest;
        case kOtherThingsTag: return m_pOtherThings;
        default: return nullptr;
    }
}

void ChooseFood::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    // Offset zero puts the strip's left end at the view's left edge, wherever the strip stood
    // before.
    m_pStrip->setContentOffsetInDuration({0, 0}, kSlideInDuration);
}

void ChooseFood::showNotice(int lockedTag) {
    // The card to finish first is the newest open one.
    int level = std::clamp(GameController::getInstance()->getFoodLevel(), 1, kCardCount);
    const CardRow& first = kCards[level - 1];
    const CardRow& locked = kCards[std::clamp(lockedTag - kHamburgerTag, 0, kCardCount - 1)];
    ShowDialog::getInstance()->showDilog("notitle", kNoticeText, nullptr, kOneButton, kNoticeTag, this, this,
                                         NoticePictures::lockedCard({first.picture}, {locked.picture, locked.mask}));
}

void ChooseFood::onBtnClick(lark::Ref* sender) {
    SoundPlayer::getInstance()->selectGroundMusic();
    auto* node = dynamic_cast<lark::Node*>(sender);
    if (!node) return;
    GameController* game = GameController::getInstance();
    int level = game->getFoodLevel();
    using Stop = GameController::Stop;
    using Way = GameController::Way;
    // A food opens once the one before it is done; a locked one shows the notice.
    switch (node->tag()) {
        case kHamburgerTag: game->runNextStep(Stop::ChooseFood, Way::Hamburger); break;
        case kHotdogTag:
            if (level > 1) game->runNextStep(Stop::ChooseFood, Way::HotDog); else showNotice(kHotdogTag);
            break;
        case kIcechestTag:
            if (level > 2) game->runNextStep(Stop::ChooseFood, Way::IceChest); else showNotice(kIcechestTag);
            break;
        case kOtherThingsTag:
            if (level > 3) game->runNextStep(Stop::ChooseFood, Way::OtherThings); else showNotice(kOtherThingsTag);
            break;
        default: break;
    }
}

// Dismissing the notice changes nothing here; the body only completes the delegate interface.
void ChooseFood::alertViewDidDismissWithButtonIndex(int, int) {}
