/*
 * Plays a meal with a character: tapped things fly to the mouth, are poured, wiped with or held,
 * and a side table changes the clothes. A tap goes through onBtnClicked, which puts back the thing
 * in use, turns both menus off and calls one handler; the handler's timed actions end in
 * setMenuenabled, which turns the menus on again. m_inUseTag names the thing held at the
 * character, m_bDrinkInCup links pouring to drinking, and m_tried steers the idle hint. init must
 * read the data before it takes away the buttons of things left behind.
 */
#include "picnic/EatFoodOutside.h"

#include <algorithm>
#include <cstdio>

#include "actions/Actions.h"
#include "base/Log.h"
#include "data/DataManager.h"
#include "nodes/Animation.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"
#include "utils/TouchSprite.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/bg_eat_iPad.jpg";
const char* const kFrameImage = "8eat/category_frame.png";
const char* const kFirstClothes = "8eat/cloth/cloth0.png";
const char* const kClothesFormat = "8eat/cloth/cloth%d.png";
const char* const kClothIconFormat = "8eat/cloth/icon/icon_cloth%d.png";
const char* const kModelFrames[] = {"8eat/eat_model.png", "8eat/eat_model1.png"};
const char* const kBasketImage = "8eat/basket.png";
const char* const kBasketTopImage = "8eat/basket_top.png";
const char* const kPlateImage = "8eat/plate.png";
const char* const kBowlImage = "8eat/bowl.png";
const char* const kBowlFrontImage = "8eat/bowl1.png";
const char* const kBottlePictureImage = "8eat/feeding_bottle.png";
const char* const kBottleCapImage = "8eat/feeding_bottle1.png";
const char* const kEmptyCup = "8eat/cup.png";
const char* const kNapkinWipeImage = "8eat/napkinpaper1.png";
const char* const kSootherImage = "8eat/Soother.png";
const char* const kSootherHeldImage = "8eat/Soother1.png";
const char* const kToyImage = "8eat/toy.png";

// Layout (design points, placed as the design area is centred on the screen).
const lark::Vec2 kClothesPlace(530.5f, 176);
const lark::Vec2 kModelPlace(715, 434);
const lark::Vec2 kBasketPlace(389.5f, 357);
const lark::Vec2 kFirstPlatePlace(558.5f, 226);
const lark::Vec2 kSecondPlatePlace(731.5f, 205);
const lark::Vec2 kBottlePicturePlace(651.5f, 278.5f);
const lark::Vec2 kBowlPlace(258, 142);
const lark::Vec2 kClothItemPixel(892, 333.5f);
const lark::Vec2 kMouth(714, 475);
const lark::Vec2 kSootherHeld(714.5f, 467);
const lark::Vec2 kToyHeld(839, 448);
const float kTableInFrameY = 143;

const int kFrameZ = 0;
const int kClothesZ = 2;
const int kModelZ = 0;
const int kBasketZ = 2;
const int kPlateZ = 2;
const int kBottlePictureZ = 5;
const int kBasketTopZ = 4;
const int kBowlZ = 3;
const int kBowlFrontZ = 7;
// For the pictures in motion. kOverFlyingZ is one higher, so the stream is drawn over the tilted
// bottle and the cap over the feeding bottle it comes off.
const int kFlyingZ = 9;
const int kOverFlyingZ = 10;

struct ButtonRow {
    int tag;
    const char* image;
    lark::Vec2 place;
};

// The main menu's buttons in their menu order; the cloth item stands in the background's pixels.
const ButtonRow kMainButtons[] = {
    {EatFoodOutside::kGrapeTag, "8eat/grape.png", {509, 283}},
    {EatFoodOutside::kFeedingBottleTag, "8eat/feeding_bottle1.png", {651.5f, 278.5f}},
    {EatFoodOutside::kSootherTag, "8eat/Soother.png", {420.5f, 134}},
    {EatFoodOutside::kToyTag, "8eat/toy.png", {835.5f, 134}},
    {EatFoodOutside::kHotdogTag, "8eat/hotdog.png", {558.5f, 229}},
    {EatFoodOutside::kHamburgerTag, "8eat/hamburg.png", {728.5f, 212}},
    {EatFoodOutside::kCupTag, "8eat/cup.png", {437, 219}},
    {EatFoodOutside::kNapkinTag, "8eat/napkinpaper.png", {333, 250.5f}},
    {EatFoodOutside::kSpoonTag, "8eat/spoon.png", {624.5f, 138.5f}},
    {EatFoodOutside::kStrawberryBowlTag, "8eat/bowl_strawberry.png", {258, 142}},
};
const char* const kClothItemImage = "8eat/cloth1.png";

const ButtonRow kDrinkButtons[] = {
    {EatFoodOutside::kColaTag, "8eat/cola.png", {443.5f, 371}},
    {EatFoodOutside::kWaterTag, "8eat/water.png", {335, 373}},
};

/// How each drink is poured.
struct Pouring {
    int tag;
    const char* bottle;
    const char* pour;
    lark::Vec2 pourPlace;
    lark::Vec2 bottleTo;
    float bottleTurn;
    const char* cup;
};
// pour picks its row by position, cola at 0 and water at 1, without comparing the rows' tags, so
// the order of these two rows must not change.
const Pouring kPourings[] = {
    {EatFoodOutside::kColaTag, "8eat/cola.png", "8eat/cola1.png", {506, 311.5f}, {512, 346}, -110,
     "8eat/cup_cola.png"},
    {EatFoodOutside::kWaterTag, "8eat/water.png", "8eat/water1.png", {502, 311.5f}, {517, 349}, -85.1f,
     "8eat/cup_water.png"},
};

// Being listed here makes a thing food in two ways: onBtnClicked sends it to feed with this
// picture, and isFood lets setMenuenabled play the smile when its button comes back.
const std::pair<int, const char*> kFoods[] = {
    {EatFoodOutside::kGrapeTag, "8eat/grape.png"},
    {EatFoodOutside::kHamburgerTag, "8eat/hamburg.png"},
    {EatFoodOutside::kHotdogTag, "8eat/hotdog.png"},
    {EatFoodOutside::kStrawberryBowlTag, "8eat/bowl_strawberry.png"},
};

// Entry (seconds).
const float kModelFrameTime = 0.5f;
// Minus one turned unsigned is the largest count there is, which at 0.5 s a frame amounts to an
// animation without end.
const unsigned kModelLoops = static_cast<unsigned>(-1);
const float kFrameWait = 0.2f;
const float kFrameSlide = 0.3f;
const float kTableScroll = 1.0f;
const float kMenusWait = 1.5f;
const float kMenusShake = 0.5f;
const float kMenusShakeStrength = 5;
const float kBarWait = 2.0f;
const float kNextWait = 2.0f;

// Putting things back and popping buttons in.
const float kPopGrow = 0.2f;
const float kPopOvershoot = 1.1f;
const float kPopSettle = 0.1f;
// Equals the full length of popIn (0.2 + 0.1 s), so the cap button appears just when the bottle
// picture has reached its size.
const float kBottleButtonBack = 0.3f;

// Drinks.
const float kFullCupShake = 0.3f;
const float kFullCupShakeStrength = 3;
const float kPourSoundAfter = 0.4f;
const float kBottleFly = 0.3f;
const float kBottleFade = 0.01f;
const float kPourWait = 0.3f;
const float kPourFadeIn = 0.01f;
const float kPourHold = 0.2f;
const float kPourBlink = 2.0f;
const unsigned kPourBlinks = 3;
const float kPourFadeOut = 0.1f;
// Has to lie after the stream's own run: 0.3 + 0.01 + 0.2 + 2.0 s changes the cup at 2.51 s and
// the stream has faded at 2.61 s, so the menus come back with everything in place.
const float kPourDone = 2.7f;
const uint8_t kPressedTint = 166;

// Foods.
const float kEatSoundAfter = 0.25f;
const float kToMouth = 0.3f;
const float kChewWait = 0.2f;
const float kSwallow = 1.0f;

// The napkin's wipe.
const float kNapkinGrow = 0.2f;
const float kNapkinSettle = 0.1f;
const float kNapkinPause = 0.1f;
const float kNapkinToMouth = 0.3f;
const float kWipeHalf = 50;
const float kWipeShort = 0.2f;
const float kWipeLong = 0.3f;
const float kNapkinShrink = 0.1f;

// Things held at the character.
const lark::Vec2 kCapOff(50, 60);
const float kCapTurn = 60;
const float kCapTime = 0.3f;
// Twice the cap's flight, so the cap is gone before the bottle sets off. The menus come back at
// 0.6 + 0.3 = 0.9 s.
const float kBottleWait = 0.6f;
const float kSootherTurn = 52;
const float kSootherFly = 0.3f;
const float kSootherFade = 0.1f;
// Falls inside the flying picture's fade, which lasts from 0.3 to 0.4 s, so one picture takes over
// from the other without a gap.
const float kSootherShowWait = 0.35f;
const float kSootherShow = 0.1f;
const float kToyTurn = 165.8f;
const float kToyFly = 0.3f;

// The cup.
const float kCupWait = 0.1f;
const float kCupToMouth = 0.3f;
const float kDrinking = 0.5f;
const float kEmptyShown = 0.8f;
const float kSpoonShake = 0.5f;
const float kSpoonShakeStrength = 5;
const float kSpoonRest = 0.5f;

// The clothes table.
const float kCellTint = 0.1f;
const lark::Vec2 kCellIconPlace(42, 61);

// Ends at full size but does not set a starting scale; the callers run it on nodes that stand at
// 0.
lark::FiniteTimeAction* popIn() {
    return lark::Sequence::create({
        lark::ScaleTo::create(kPopGrow, kPopOvershoot),
        lark::ScaleTo::create(kPopSettle, 1.0f),
    });
}

// Index 3 with kClothesFormat gives 8eat/cloth/cloth3.png. The buffer holds 63 characters and a
// longer name would be cut off, so the paths in the formats must stay short.
std::string numbered(const char* format, unsigned index) {
    char name[64];
    std::snprintf(name, sizeof name, format, index);
    return name;
}

bool isFood(int tag) {
    for (const auto& food : kFoods)
        if (food.first == tag) return true;
    return false;
}

}  // namespace

CustomTableViewCell* CustomTableViewCell::create() { return lark::createAutoreleased<CustomTableViewCell>(); }

lark::Scene* EatFoodOutside::scene() { return sceneOf(create()); }

std::vector<std::string> EatFoodOutside::pictures() {
    // The clothes the table offers (twenty, 5.8 MiB each at twice the design size) are decoded
    // when tapped; only the first one shown is kept ahead.
    std::vector<std::string> names = {kBackground,       kFrameImage,          kFirstClothes,      kBasketImage,
                                      kBasketTopImage,   kPlateImage,          kBowlImage,         kBowlFrontImage,
                                      kBottlePictureImage, kBottleCapImage,    kEmptyCup,          kNapkinWipeImage,
                                      kSootherImage,     kSootherHeldImage,    kToyImage,          kClothItemImage};
    for (const char* frame : kModelFrames) names.push_back(frame);
    for (unsigned i = 0; i < kClothes; ++i) names.push_back(numbered(kClothIconFormat, i));
    for (const ButtonRow& row : kMainButtons) names.push_back(row.image);
    for (const ButtonRow& row : kDrinkButtons) names.push_back(row.image);
    // how.bottle is left out because it is the same file that the drink buttons have just added.
    for (const Pouring& how : kPourings) {
        names.push_back(how.pour);
        names.push_back(how.cup);
    }
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures(), ShareBar::pictures());
}

EatFoodOutside* EatFoodOutside::create() { return lark::createAutoreleased<EatFoodOutside>(); }

EatFoodOutside::EatFoodOutside() : ShareScene(this) {}

lark::Vec2 EatFoodOutside::mouthPoint() { return KelVisibleRect::getPosition(kMouth.x, kMouth.y); }

bool EatFoodOutside::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("EatFoodOutside");
    // checkIsExist reads this list further down, and its answers decide which buttons stay.
    readDataFromJson();

    m_pFrame = NodeHelper::AddSprite(kFrameImage, this, kFrameZ, -1);
    m_pFrame->setAnchorPoint({0, 0});
    m_pFrame->setPosition(KelVisibleRect::getOriginalPoint());

    m_pTable = lark::TableView::create(this, {kCellWidth, kTableHeight});
    m_pTable->setDirection(lark::ScrollView::Direction::Vertical);
    m_pTable->setVerticalFillOrder(lark::TableView::VerticalFillOrder::TopDown);
    // Centres the cells in the frame: with a frame 200 wide and cells 120 wide, x is 100 - 60 =
    // 40. The table is the frame's child, so it slides in with it.
    m_pTable->setPosition(m_pFrame->contentSize().width * 0.5f - kCellWidth * 0.5f, kTableInFrameY);
    m_pTable->setDelegate(this);
    m_pFrame->addChild(m_pTable);
    m_pTable->reloadData();
    // The last cells show until the entry scrolls the first ones in.
    m_pTable->setContentOffset({0, 0});

    m_pClothes = NodeHelper::AddSprite(kFirstClothes, this, kClothesZ, -1);
    KelVisibleRect::setPosition(m_pClothes, kClothesPlace.x, kClothesPlace.y);
    m_pModel = NodeHelper::AddSprite(kModelFrames[0], this, kModelZ, -1);
    KelVisibleRect::setPosition(m_pModel, kModelPlace.x, kModelPlace.y);
    lark::Sprite* basket = NodeHelper::AddSprite(kBasketImage, this, kBasketZ, -1);
    KelVisibleRect::setPosition(basket, kBasketPlace.x, kBasketPlace.y);
    lark::Sprite* plates[] = {NodeHelper::AddSprite(kPlateImage, this, kPlateZ, -1),
                              NodeHelper::AddSprite(kPlateImage, this, kPlateZ, -1)};
    KelVisibleRect::setPosition(plates[0], kFirstPlatePlace.x, kFirstPlatePlace.y);
    KelVisibleRect::setPosition(plates[1], kSecondPlatePlace.x, kSecondPlatePlace.y);

    // Everything is built first and thinned out later: the buttons have to be in their menus
    // before removeButton can find them by tag.
    buildButtons();

    lark::Sprite* basketTop = NodeHelper::AddSprite(kBasketTopImage, this, kBasketTopZ, -1);
    KelVisibleRect::setPosition(basketTop, kBasketPlace.x, kBasketPlace.y);
    lark::Sprite* bowl = NodeHelper::AddSprite(kBowlImage, this, kBowlZ, -1);
    KelVisibleRect::setPosition(bowl, kBowlPlace.x, kBowlPlace.y);
    lark::Sprite* bowlFront = NodeHelper::AddSprite(kBowlFrontImage, this, kBowlFrontZ, -1);
    KelVisibleRect::setPosition(bowlFront, kBowlPlace.x, kBowlPlace.y);

    // Out to the left by exactly its own width; onEnterTransitionDidFinish slides it back by the
    // same distance.
    m_pFrame->setPosition(m_pFrame->position() - lark::Vec2(m_pFrame->contentSize().width, 0));
    if (lark::MenuItemSprite* cloth = button(kClothItemTag)) {
        cloth->setOpacity(255);
        // The cloth sits in the menu only to be shown. onBtnClicked has no case of its own for
        // this tag.
        cloth->setEnabled(false);
    }
    m_inUseTag = 0;

    ShareBar::Config bar;
    bar.menuZOrder = kShareMenuZ;
    bar.hiddenInPhotos = [this] {
        std::vector<lark::Node*> hidden{m_pNext};
        // Frame and table are listed only while the table is visible. m_pNext is read when the
        // lambda is called, which matters because the button is made further down.
        if (m_pTable->isVisible()) {
            hidden.push_back(m_pFrame);
            hidden.push_back(m_pTable);
        }
        return hidden;
    };
    addShareBar(bar, kBarWait);

    // Things not taken along are not on the cloth.
    if (!checkIsExist("fork.png")) removeButton(kSpoonTag);
    // The packed thing and its button go by different names: rattle.png stands for the toy,
    // nipples.png for the soother and tissuebox.png for the napkin, just as fork.png above stands
    // for the spoon.
    if (!checkIsExist("rattle.png")) removeButton(kToyTag);
    if (!checkIsExist("nipples.png")) removeButton(kSootherTag);
    if (!checkIsExist("bottles.png")) {
        removeButton(kFeedingBottleTag);
        m_pBottlePicture->removeFromParentAndCleanup(true);
        // giveBottle and putBackItemInUse test this pointer to learn whether there is a bottle, so
        // it must not go on pointing to the removed sprite.
        m_pBottlePicture = nullptr;
    }
    if (!checkIsExist("tissuebox.png")) removeButton(kNapkinTag);
    if (!checkIsExist("cups.png")) {
        // Without cups there is nothing to pour into, so the drinks go as a whole menu. The null
        // pointer set next is what button, menusEnabled, drink and the entry check for.
        m_pDrinksMenu->removeFromParentAndCleanup(true);
        m_pDrinksMenu = nullptr;
        removeButton(kCupTag);
    }
    if (!checkIsExist("plates.png"))
        for (lark::Sprite* plate : plates) plate->removeFromParentAndCleanup(true);
    if (!checkIsExist("bowl.png")) {
        bowl->removeFromParentAndCleanup(true);
        bowlFront->removeFromParentAndCleanup(true);
    }
    if (!checkIsExist("cloth.png")) {
        if (lark::MenuItemSprite* cloth = button(kClothItemTag)) {
            // Emptied and not removed: the item stays in the menu under its tag, transparent and
            // without images.
            cloth->setOpacity(0);
            cloth->setNormalImage(nullptr);
            cloth->setSelectedImage(nullptr);
        }
    }

    m_pNext = NextButton::addTo(this, kNextTag, &EatFoodOutside::nextBtnClicked);
    m_bEnteredOnce = false;
    m_bDrinkInCup = false;
    IdleHint::addTo(this, [this] { return nextMove(); });
    return true;
}

void EatFoodOutside::buildButtons() {
    std::vector<lark::MenuItem*> items;
    for (const ButtonRow& row : kMainButtons) {
        lark::MenuItemSprite* item = NodeHelper::menuItemSprite(row.image);
        item->setTarget(this, &EatFoodOutside::onBtnClicked);
        item->setTag(row.tag);
        KelVisibleRect::setPosition(item, row.place.x, row.place.y);
        items.push_back(item);
    }
    lark::MenuItemSprite* cloth = NodeHelper::menuItemSprite(kClothItemImage);
    cloth->setTarget(this, &EatFoodOutside::onBtnClicked);
    cloth->setTag(kClothItemTag);
    cloth->setPosition(backgroundPoint(kClothItemPixel));
    items.push_back(cloth);

    // The feeding bottle is made of two pieces at the same point: the button shows only the cap,
    // and this sprite is the bottle. giveBottle hides both, and putBackItemInUse brings them back
    // one after the other.
    m_pBottlePicture = NodeHelper::AddSprite(kBottlePictureImage, this, kBottlePictureZ, -1);
    KelVisibleRect::setPosition(m_pBottlePicture, kBottlePicturePlace.x, kBottlePicturePlace.y);

    m_pMainMenu = SMMenu::createWithArray(items);
    // Anchor and position at zero make the menu's coordinates equal the layer's. standIn copies a
    // button's position straight to a sprite on the layer, which would land in the wrong spot if a
    // menu were shifted. The same goes for the drinks menu below.
    m_pMainMenu->setAnchorPoint({0, 0});
    m_pMainMenu->setPosition(0, 0);
    addChild(m_pMainMenu, kMainMenuZ);

    std::vector<lark::MenuItem*> drinks;
    for (const ButtonRow& row : kDrinkButtons) {
        lark::MenuItemSprite* item = NodeHelper::menuItemSprite(row.image);
        item->setTarget(this, &EatFoodOutside::onBtnClicked);
        item->setTag(row.tag);
        KelVisibleRect::setPosition(item, row.place.x, row.place.y);
        drinks.push_back(item);
    }
    m_pDrinksMenu = SMMenu::createWithArray(drinks);
    m_pDrinksMenu->setAnchorPoint({0, 0});
    m_pDrinksMenu->setPosition(0, 0);
    addChild(m_pDrinksMenu, kDrinksMenuZ);
}

// Takes every record, taken or not, because checkIsExist needs the hasTaken flag to tell a thing
// left behind from a name the list does not know.
void EatFoodOutside::readDataFromJson() { m_items = DataManager::getInstance()->returnChooseFoodDatas(); }

// The first record with the name settles the matter by its hasTaken flag. Only a name without a
// record is looked for among the controller's taken things, so a record marked not taken gives
// false even if that other list holds the name.
bool EatFoodOutside::checkIsExist(const std::string& name) const {
    for (const ItemsInfo& item : m_items)
        if (item.name == name) return item.hasTaken;
    for (const ThingsDataItem& taken : GameController::getInstance()->gethasTakenItems())
        if (taken.name == name) return true;
    return false;
}

void EatFoodOutside::removeButton(int tag) {
    if (lark::MenuItemSprite* item = button(tag)) item->removeFromParentAndCleanup(true);
}

// Searches the main menu first, so a tag must not occur in both menus. Null is a normal answer,
// for a thing that init has removed, and callers have to check for it.
lark::MenuItemSprite* EatFoodOutside::button(int tag) const {
    for (SMMenu* menu : {m_pMainMenu, m_pDrinksMenu}) {
        if (!menu) continue;
        if (auto* item = dynamic_cast<lark::MenuItemSprite*>(menu->getChildByTag(tag))) return item;
    }
    return nullptr;
}

// --- life ---------------------------------------------------------------------------------

void EatFoodOutside::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    // The frame slides by a relative distance, so a second run would push it one more width to the
    // right.
    if (m_bEnteredOnce) return;
    m_bEnteredOnce = true;

    modelAddAction(m_pModel);

    float frameWidth = m_pFrame->contentSize().width;
    // The frame is in at 0.2 + 0.3 = 0.5 s and the table then scrolls for 1.0 s, which ends at 1.5
    // s, just as the menus begin to shake.
    m_pFrame->runAction(lark::Sequence::create({
        lark::DelayTime::create(kFrameWait),
        lark::MoveBy::create(kFrameSlide, {frameWidth, 0}),
        lark::CallFunc::create(this, &EatFoodOutside::tableViewplayAnimation),
    }));

    // The drinks menu's shake ends the entry when there are drinks; else the main menu's.
    menusEnabled(false);
    // Both menus start to answer together at 1.5 + 0.5 = 2.0 s, when the next button also begins
    // to come up. One call turns on both, so only one of the two sequences carries it.
    std::vector<lark::FiniteTimeAction*> mainSteps{
        lark::DelayTime::create(kMenusWait),
        Shake::create(kMenusShake, kMenusShakeStrength, false),
    };
    auto enable = [this] { setMenuenabled(nullptr); };
    if (!m_pDrinksMenu) mainSteps.push_back(lark::CallFunc::create(enable));
    m_pMainMenu->runAction(lark::Sequence::create(mainSteps));
    if (m_pDrinksMenu)
        m_pDrinksMenu->runAction(lark::Sequence::create({
            lark::DelayTime::create(kMenusWait),
            Shake::create(kMenusShake, kMenusShakeStrength, false),
            lark::CallFunc::create(enable),
        }));

    if (m_pNext) {
        lark::MenuItemSprite* next = m_pNext;
        m_pNext->runAction(lark::Sequence::create({
            lark::DelayTime::create(kNextWait),
            lark::CallFunc::create([next] { NextButton::comeUp(next); }),
        }));
    }
}

void EatFoodOutside::modelAddAction(lark::Sprite* sprite) {
    if (!sprite) return;
    lark::Animation* chewing = lark::Animation::create();
    for (const char* frame : kModelFrames) chewing->addSpriteFrameWithFileName(frame);
    chewing->setDelayPerUnit(kModelFrameTime);
    chewing->setLoops(kModelLoops);
    chewing->setRestoreOriginalFrame(true);
    sprite->runAction(lark::Animate::create(chewing));
}

void EatFoodOutside::tableViewplayAnimation() {
    // In this top-down table offset 0 shows the last cells; the first ones need the table's height
    // minus that of all cells. A table 500 high with 20 cells of 100 gives 500 - 2000 = -1500.
    m_pTable->setContentOffsetInDuration({0, kTableHeight - kClothes * kCellHeight}, kTableScroll);
}

void EatFoodOutside::runForeverAnimation(lark::Node* node) { NextButton::pulse(node); }

// --- the things ---------------------------------------------------------------------------

void EatFoodOutside::menusEnabled(bool enabled) {
    m_pMainMenu->setEnabled(enabled);
    if (m_pDrinksMenu) m_pDrinksMenu->setEnabled(enabled);
}

// Puts a picture on the layer at the button's place, so that it can fly while the button stays in
// its menu. A tag is given when putBackItemInUse has to find the picture later.
lark::Sprite* EatFoodOutside::standIn(const char* image, lark::Node* button, int z, int tag) {
    lark::Sprite* sprite = NodeHelper::AddSprite(image, this, z, tag);
    sprite->setPosition(button->position());
    return sprite;
}

void EatFoodOutside::onBtnClicked(lark::Ref* sender) {
    auto* pressed = dynamic_cast<lark::MenuItemSprite*>(sender);
    // A button that is still popping in or shaking is refused, since a handler would change its
    // scale or opacity while an action is still at work on it.
    if (!pressed || pressed->numberOfRunningActions() > 0) return;
    SoundPlayer::getInstance()->selectGroundMusic();
    if (std::find(m_tried.begin(), m_tried.end(), pressed->tag()) == m_tried.end()) m_tried.push_back(pressed->tag());
    // Has to come before the new handler, which may set m_inUseTag for its own thing. This way at
    // most one thing is held at the character.
    putBackItemInUse();
    menusEnabled(false);

    // From here one branch runs, and each must end in setMenuenabled. A handler that left it out
    // would keep both menus off for the rest of the scene.
    int tag = pressed->tag();
    if (tag == kColaTag || tag == kWaterTag) return pour(pressed, tag);
    for (const auto& food : kFoods)
        if (food.first == tag) return feed(pressed, food.second);
    switch (tag) {
        case kNapkinTag: wipe(pressed); break;
        case kFeedingBottleTag: giveBottle(pressed); break;
        case kSpoonTag:
            // The spoon has nothing to fetch or hide: it shakes for 0.5 s and rests for 0.5 s, so
            // the menus are back after one second.
            pressed->runAction(lark::Sequence::create({
                Shake::create(kSpoonShake, kSpoonShakeStrength, true),
                lark::DelayTime::create(kSpoonRest),
                lark::CallFunc::create([this] { setMenuenabled(nullptr); }),
            }));
            break;
        case kSootherTag: giveSoother(pressed); break;
        case kToyTag: giveToy(pressed); break;
        case kCupTag: drink(pressed); break;
        default: setMenuenabled(nullptr); break;
    }
}

// Suggests the first thing in a fixed order that has not been tapped and can do something now. Say
// the foods and the spoon are done and cola was poured: water is passed over because the cup is
// full, so the cup is suggested, and once it is empty water has its turn. With nothing left the
// hint goes to the next button.
IdleHint::Move EatFoodOutside::nextMove() const {
    static const int kHintOrder[] = {kHamburgerTag, kHotdogTag,  kGrapeTag,         kStrawberryBowlTag,
                                     kSpoonTag,     kColaTag,    kWaterTag,         kCupTag,
                                     kNapkinTag,    kFeedingBottleTag, kSootherTag, kToyTag};
    if (!m_pMainMenu->isEnabled()) return {};
    for (int tag : kHintOrder) {
        if (std::find(m_tried.begin(), m_tried.end(), tag) != m_tried.end()) continue;
        bool drink = tag == kColaTag || tag == kWaterTag;
        if ((drink && m_bDrinkInCup) || (tag == kCupTag && !m_bDrinkInCup)) continue;
        lark::MenuItemSprite* thing = button(tag);
        if (!thing || !thing->isVisible() || thing->opacity() == 0 || thing->scale() <= 0) continue;
        // A moving button ends the search without a hint instead of passing the turn to a later
        // thing, so the order is kept.
        if (thing->numberOfRunningActions() > 0) return {};
        return IdleHint::Move::tap(IdleHint::worldBox(thing));
    }
    return IdleHint::Move::tapWhenUp(m_pNext);
}

void EatFoodOutside::putBackItemInUse() {
    if (!m_inUseTag) return;
    int tag = m_inUseTag;
    // Cleared before anything is put back, so a repeated call finds nothing to do.
    m_inUseTag = 0;
    // The held picture may be gone already; then there is nothing of it to take away.
    if (lark::Node* held = getChildByTag(tag)) {
        held->setOpacity(0);
        held->removeFromParentAndCleanup(true);
    }
    // This searches the menus while getChildByTag above searched the layer, which is why a held
    // picture and its button can share one tag.
    lark::MenuItemSprite* item = button(tag);
    if (tag == kFeedingBottleTag) {
        // The picture pops in first; the cap button follows 0.3 s later at full size, without a
        // pop of its own, so it never floats over a bottle that is still growing.
        if (m_pBottlePicture) m_pBottlePicture->runAction(popIn());
        if (item)
            item->runAction(lark::Sequence::create({
                lark::DelayTime::create(kBottleButtonBack),
                lark::CallFuncN::create([](lark::Node* node) { node->setScale(1.0f); }),
            }));
        return;
    }
    if (!item) return;
    if (item->opacity() == 0) item->setOpacity(255);
    if (item->scale() <= 0) item->runAction(popIn());
}

// The closing step of the handlers. item is the button to bring back: one at opacity 0, such as a
// drink's bottle, shows again at once, and one at scale 0, such as a food or the cup, pops in.
// Null only unlocks the menus, so the buttons of things still held at the character stay hidden.
void EatFoodOutside::setMenuenabled(lark::Node* item) {
    if (item) {
        if (item->opacity() == 0) item->setOpacity(255);
        if (item->scale() <= 0) item->runAction(popIn());
        if (isFood(item->tag())) SoundPlayer::getInstance()->smileGroundMusic();
    }
    menusEnabled(true);
}

void EatFoodOutside::setCurrentSelectMenuItem(lark::MenuItemSprite* item) { m_inUseTag = item ? item->tag() : 0; }

void EatFoodOutside::changeCupImageByCString(const char* name) {
    lark::MenuItemSprite* cup = button(kCupTag);
    if (cup) NodeHelper::changeMenuitemSprite(name, cup);
}

void EatFoodOutside::changeColor(lark::Node* sprite) {
    if (sprite) sprite->setColor({255, 255, 255});
}

void EatFoodOutside::pour(lark::MenuItemSprite* bottle, int tag) {
    // One drink at a time: with a full cup the tapped bottle only shakes for 0.3 s, and the flag
    // stays set until drink empties the cup.
    if (m_bDrinkInCup) {
        bottle->runAction(lark::Sequence::create({
            Shake::create(kFullCupShake, kFullCupShakeStrength, false),
            lark::CallFunc::create([this] { setMenuenabled(nullptr); }),
        }));
        return;
    }
    const Pouring& how = kPourings[tag == kColaTag ? 0 : 1];
    lark::Sprite* flying = standIn(how.bottle, bottle, kFlyingZ);
    // Hidden by opacity and not by scale, so setMenuenabled shows the bottle again at once instead
    // of popping it in.
    bottle->setOpacity(0);
    lark::Sprite* pouring = NodeHelper::AddSprite(how.pour, this, kOverFlyingZ, -1);
    KelVisibleRect::setPosition(pouring, how.pourPlace.x, how.pourPlace.y);
    pouring->setOpacity(0);
    // Runs on the layer because the flying bottle removes itself after 0.31 s, before the sound is
    // due at 0.4 s.
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kPourSoundAfter),
        lark::CallFunc::create(this, &EatFoodOutside::addwaterEffect),
    }));
    flying->runAction(lark::Sequence::create({
        lark::Spawn::create({
            lark::MoveTo::create(kBottleFly, KelVisibleRect::getPosition(how.bottleTo.x, how.bottleTo.y)),
            lark::RotateBy::create(kBottleFly, how.bottleTurn),
        }),
        lark::FadeOut::create(kBottleFade),
        lark::RemoveSelf::create(),
    }));
    // Points to a literal in the static table, so the captured pointer still holds when the cup
    // changes its picture 2.51 s later.
    const char* cup = how.cup;
    pouring->runAction(lark::Sequence::create({
        lark::DelayTime::create(kPourWait),
        lark::FadeIn::create(kPourFadeIn),
        lark::DelayTime::create(kPourHold),
        lark::Blink::create(kPourBlink, kPourBlinks),
        lark::CallFunc::create([this, cup] { changeCupImageByCString(cup); }),
        lark::FadeOut::create(kPourFadeOut),
        lark::RemoveSelf::create(),
    }));
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kPourDone),
        lark::CallFunc::create([this, bottle] { setMenuenabled(bottle); }),
    }));
    // Set at once, well before the cup looks full. The menus are off until 2.7 s, so no tap can
    // fall into the time between.
    m_bDrinkInCup = true;
}

void EatFoodOutside::feed(lark::MenuItemSprite* food, const char* image) {
    lark::Sprite* bite = standIn(image, food, kFlyingZ);
    food->setScale(0);
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kEatSoundAfter),
        lark::CallFunc::create(this, &EatFoodOutside::playEatEffect),
    }));
    // At the mouth after 0.3 s, still for 0.2 s, then shrinking for 1.0 s, so the button pops back
    // at 1.5 s. RemoveSelf comes last because it takes away the very sprite that runs this
    // sequence.
    bite->runAction(lark::Sequence::create({
        lark::MoveTo::create(kToMouth, mouthPoint()),
        lark::DelayTime::create(kChewWait),
        lark::ScaleTo::create(kSwallow, 0),
        lark::CallFunc::create([this, food] { setMenuenabled(food); }),
        lark::RemoveSelf::create(),
    }));
}

void EatFoodOutside::wipe(lark::MenuItemSprite* napkin) {
    lark::Sprite* wiping = standIn(kNapkinWipeImage, napkin, kFlyingZ);
    wiping->setScale(0);
    // Lifted by half the button's width, as the picture was laid out.
    float lift = napkin->contentSize().width * 0.5f;
    // The strokes are relative and cancel out, 50 - 100 + 100 - 50 = 0, so the napkin shrinks
    // right at the mouth. All steps together take 2.0 s. The button was not hidden, so null is
    // enough at the end.
    wiping->runAction(lark::Sequence::create({
        lark::Spawn::create({
            lark::ScaleTo::create(kNapkinGrow, kPopOvershoot),
            lark::MoveBy::create(kNapkinGrow, {0, lift}),
        }),
        lark::ScaleTo::create(kNapkinSettle, 1.0f),
        lark::DelayTime::create(kNapkinPause),
        lark::MoveTo::create(kNapkinToMouth, mouthPoint()),
        lark::DelayTime::create(kNapkinPause),
        lark::MoveBy::create(kWipeShort, {kWipeHalf, 0}),
        lark::MoveBy::create(kWipeLong, {-2 * kWipeHalf, 0}),
        lark::MoveBy::create(kWipeLong, {2 * kWipeHalf, 0}),
        lark::MoveBy::create(kWipeShort, {-kWipeHalf, 0}),
        lark::ScaleTo::create(kNapkinShrink, 0),
        lark::DelayTime::create(kNapkinPause),
        lark::CallFunc::create([this] { setMenuenabled(nullptr); }),
        lark::RemoveSelf::create(),
    }));
}

void EatFoodOutside::giveBottle(lark::MenuItemSprite* bottle) {
    // Either a bottle is already at the mouth or none was packed. The menus must be unlocked even
    // so, because onBtnClicked has turned them off.
    if (getChildByTag(kFeedingBottleTag) || !m_pBottlePicture) {
        setMenuenabled(nullptr);
        return;
    }
    lark::Sprite* cap = standIn(kBottleCapImage, bottle, kOverFlyingZ);
    bottle->setScale(0);
    // A copy with the same texture does the flying. It carries the button's tag, by which
    // putBackItemInUse finds and removes it, while the original stays in place at scale 0 until it
    // pops back in.
    lark::Sprite* held = lark::Sprite::createWithTexture(m_pBottlePicture->texture());
    held->setPosition(m_pBottlePicture->position());
    addChild(held, kFlyingZ, kFeedingBottleTag);
    m_pBottlePicture->setScale(0);
    cap->runAction(lark::Sequence::create({
        lark::Spawn::create({
            lark::MoveBy::create(kCapTime, kCapOff),
            lark::RotateBy::create(kCapTime, kCapTurn),
        }),
        lark::ScaleTo::create(0, 0),
        lark::RemoveSelf::create(),
    }));
    // Half the height is taken off so that the bottle's top and not its middle meets the mouth:
    // one 200 high stops with its centre 100 points below. Without a RemoveSelf it stays there
    // until the next tap.
    held->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBottleWait),
        lark::MoveTo::create(kToMouth, mouthPoint() - lark::Vec2(0, held->contentSize().height * 0.5f)),
        lark::CallFunc::create([this] { setMenuenabled(nullptr); }),
    }));
    setCurrentSelectMenuItem(bottle);
}

void EatFoodOutside::giveSoother(lark::MenuItemSprite* soother) {
    lark::Sprite* flying = standIn(kSootherImage, soother, kFlyingZ);
    soother->setScale(0);
    lark::Vec2 held = KelVisibleRect::getPosition(kSootherHeld.x, kSootherHeld.y);
    // The held soother is a separate picture, already in its final place but transparent. It takes
    // the tag that putBackItemInUse looks for, while the flying one goes without and removes
    // itself. The menus return at 0.35 + 0.1 = 0.45 s.
    lark::Sprite* inMouth = NodeHelper::AddSprite(kSootherHeldImage, this, kOverFlyingZ, kSootherTag);
    inMouth->setPosition(held);
    inMouth->setOpacity(0);
    setCurrentSelectMenuItem(soother);
    flying->runAction(lark::Sequence::create({
        lark::Spawn::create({
            lark::MoveTo::create(kSootherFly, held),
            lark::RotateBy::create(kSootherFly, kSootherTurn),
        }),
        lark::FadeOut::create(kSootherFade),
        lark::RemoveSelf::create(),
    }));
    inMouth->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSootherShowWait),
        lark::FadeIn::create(kSootherShow),
        lark::CallFunc::create([this] { setMenuenabled(nullptr); }),
    }));
}

void EatFoodOutside::giveToy(lark::MenuItemSprite* toy) {
    lark::Sprite* flying = standIn(kToyImage, toy, kFlyingZ, kToyTag);
    toy->setScale(0);
    flying->runAction(lark::Sequence::create({
        lark::Spawn::create({
            lark::MoveTo::create(kToyFly, KelVisibleRect::getPosition(kToyHeld.x, kToyHeld.y)),
            lark::RotateBy::create(kToyFly, kToyTurn),
        }),
        lark::CallFunc::create([this] { setMenuenabled(nullptr); }),
        lark::CallFunc::create([this, toy] { setCurrentSelectMenuItem(toy); }),
    }));
}

void EatFoodOutside::drink(lark::MenuItemSprite* cup) {
    // With an empty cup the drinks shake along with it, pointing to what has to be tapped first.
    // Only the cup's sequence unlocks the menus.
    if (!m_bDrinkInCup) {
        if (m_pDrinksMenu) m_pDrinksMenu->runAction(Shake::create(kFullCupShake, kFullCupShakeStrength, true));
        cup->runAction(lark::Sequence::create({
            Shake::create(kFullCupShake, kFullCupShakeStrength, true),
            lark::CallFunc::create([this] { setMenuenabled(nullptr); }),
        }));
        return;
    }
    // pour has changed the button's picture, so its texture shows the right drink on the flying
    // cup. If there is no such sprite the empty cup is tried and then a blank one, so the sequence
    // below has something to run on and can unlock the menus.
    auto* full = dynamic_cast<lark::Sprite*>(cup->normalImage());
    lark::Sprite* sip = full ? lark::Sprite::createWithTexture(full->texture()) : lark::Sprite::create(kEmptyCup);
    if (!sip) sip = lark::Sprite::create();
    sip->setPosition(cup->position());
    addChild(sip, kFlyingZ);
    cup->setScale(0);
    m_bDrinkInCup = false;
    // As with the feeding bottle, half the height is taken off so that the rim and not the middle
    // of the cup reaches the mouth.
    lark::Vec2 to = mouthPoint() - lark::Vec2(0, cup->contentSize().height * 0.5f);
    // The cup is at the mouth and the sound starts at 0.4 s, the empty picture shows from 0.9 s
    // and the button returns at 1.7 s. The button gets its empty picture while still at scale 0,
    // so it never pops in looking full.
    sip->runAction(lark::Sequence::create({
        lark::DelayTime::create(kCupWait),
        lark::MoveTo::create(kCupToMouth, to),
        lark::CallFunc::create(this, &EatFoodOutside::playdrinkMusic),
        lark::DelayTime::create(kDrinking),
        lark::CallFuncN::create([](lark::Node* node) {
            // The cast holds because this action runs on sip, which is a Sprite.
            static_cast<lark::Sprite*>(node)->setTexture(lark::TextureCache::instance()->addImage(kEmptyCup));
        }),
        lark::DelayTime::create(kEmptyShown),
        lark::CallFunc::create([this, cup] {
            changeCupImageByCString(kEmptyCup);
            setMenuenabled(cup);
        }),
        lark::RemoveSelf::create(),
    }));
}

void EatFoodOutside::addwaterEffect() { SoundPlayer::getInstance()->addWaterGroundMusic(); }

void EatFoodOutside::playEatEffect() { SoundPlayer::getInstance()->eatthingsGroundMusic(); }

void EatFoodOutside::playdrinkMusic() { SoundPlayer::getInstance()->drinkGroundMusic(); }

// --- the clothes table --------------------------------------------------------------------

unsigned EatFoodOutside::numberOfCellsInTableView(lark::TableView*) { return kClothes; }

lark::Size EatFoodOutside::cellSizeForTable(lark::TableView*) { return {kCellWidth, kCellHeight}; }

lark::TableViewCell* EatFoodOutside::tableCellAtIndex(lark::TableView*, unsigned index) {
    // A new cell each time: the table keeps only a few spare ones.
    CustomTableViewCell* cell = CustomTableViewCell::create();
    // Must stay the cell's first child, since tableCellTouched tints children().front(). The index
    // also names the clothes, so icon_cloth4.png and cloth4.png have to belong together.
    lark::Sprite* icon = NodeHelper::AddSprite(numbered(kClothIconFormat, index).c_str(), cell, 0, -1);
    icon->setPosition(kCellIconPlace);
    cell->setIdx(index);
    return cell;
}

// Does not go through onBtnClicked: the clothes change without putting back a held thing, locking
// the menus or counting for the idle hint.
void EatFoodOutside::tableCellTouched(lark::TableView*, lark::TableViewCell* cell) {
    if (!cell) return;
    unsigned index = cell->idx();
    lark::log("clicke one, the index:%d", index);
    SoundPlayer::getInstance()->selectGroundMusic();
    if (!cell->children().empty()) {
        lark::Node* icon = cell->children().front();
        // 166 of 255 darkens the icon to about 65 percent. After 0.1 s changeColor sets white,
        // which means no tint.
        icon->setColor({kPressedTint, kPressedTint, kPressedTint});
        icon->runAction(lark::Sequence::create({
            lark::DelayTime::create(kCellTint),
            lark::CallFuncN::create([this](lark::Node* node) { changeColor(node); }),
        }));
    }
    // The cell's index picks the file. If it cannot be loaded, the present clothes stay on and the
    // index is logged.
    lark::Texture2D* clothes = lark::TextureCache::instance()->addImage(numbered(kClothesFormat, index));
    if (clothes)
        m_pClothes->setTexture(clothes, true);
    else
        lark::log("EatFoodOutside: the clothes %u are missing", index);
}

// --- next ---------------------------------------------------------------

void EatFoodOutside::nextBtnClicked(lark::Ref*) {
    // Checked before the sound, so a second tap does nothing at all and the next step is started
    // once.
    if (m_bLeaving) return;
    m_bLeaving = true;
    SoundPlayer::getInstance()->playNextClickedEffect();
    GameController::getInstance()->runNextStep(GameController::Stop::EatFoodOutside);
}
