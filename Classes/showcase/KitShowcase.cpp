/*
 * Builds one layer that holds a sample of each kit widget, and answers the few taps that reach the
 * layer itself. The scene factory makes the layer, and its init runs the add steps one after
 * another; the widget steps place their nodes through fitted() and keep pointers to them for the
 * accessors. A step whose picture or node cannot be made returns early while init still succeeds,
 * so those pointers may be null. From then on the widgets run on their own, and only the menu
 * calls back, to flip the switch and to count plays.
 */
#include "showcase/KitShowcase.h"

#include <string>

#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Menu.h"
#include "utils/KelVisibleRect.h"
#include "utils/MaskSprite.h"
#include "utils/Scribble.h"
#include "utils/kit/Ellipse.h"
#include "utils/kit/MenuItems.h"
#include "utils/kit/MovableItem.h"

using namespaceKel::KelVisibleRect;

namespace {

// --- layout (design points) ---------------------------------------------------------------
const lark::Color4B kBackground{250, 244, 228, 255};

constexpr const char* kPaintTarget = "hamburger_images/Hamburg.png";
constexpr const char* kBrush = "brush.png";
const lark::Vec2 kPainterAt{256, 384};
constexpr float kPainterSide = 370;
constexpr uint8_t kOutlineOpacity = 60;   // a faint burger shows where to paint

constexpr const char* kFood = "hamburger_images/tomato.png";
const lark::Vec2 kFoodAt{768, 576};

constexpr const char* kDrink = "5choose_food/cola.png";
constexpr const char* kDrinkMask = "kit/drink_mask.png";
const lark::Vec2 kDrinkAt{768, 192};
constexpr float kDrinkScale = 2;

constexpr const char* kItem = "5choose_food/juice.png";
constexpr const char* kItemPickSound = "sound/addIngredient.mp3";
const lark::Vec2 kItemAt{512, 384};

constexpr const char* kAngularTraveller = "5choose_food/strawberry.png";
constexpr const char* kLinearTraveller = "5choose_food/banana.png";
const lark::Vec2 kAngularCentre{512, 670};
constexpr float kAngularA = 150, kAngularB = 40, kAngularSeconds = 6;
const lark::Vec2 kLinearCentre{256, 650};
constexpr float kLinearA = 110, kLinearB = 30, kLinearSeconds = 8;

constexpr const char* kToggleOff = "ui/setting_off.png";
constexpr const char* kToggleOn = "ui/setting_on.png";
const lark::Vec2 kToggleAt{430, 90};
constexpr const char* kPlay = "ui/btn_next.png";
const lark::Vec2 kPlayAt{600, 90};
// Taken off after fitting: where fitted() leaves (600, 90) as it is, the count stands at (600,
// 28).
constexpr float kCountBelow = 62;
constexpr const char* kFont = "fonts/VAGRounded BT.ttf";
constexpr float kCountFontSize = 22;
const lark::Color3B kCountColour{120, 80, 40};

constexpr const char* kMasked = "5choose_food/orange.png";
const lark::Vec2 kMaskedAt{950, 705};

// Only positions pass through here; sizes, offsets and the travellers' A and B are used as they
// stand.
lark::Vec2 fitted(lark::Vec2 design) { return KelVisibleRect::getPosition(design.x, design.y); }

std::string tapsText(int taps) { return "taps: " + std::to_string(taps); }

}  // namespace

// --- build --------------------------------------------------------------------------------

lark::Scene* KitShowcase::scene() {
    auto* scene = lark::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (KitShowcase* layer = create()) scene->addChild(layer);
    return scene;
}

KitShowcase* KitShowcase::create() {
    auto* layer = new KitShowcase();
    // A layer whose init fails is not in the autorelease pool yet, so it is deleted by hand.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The pointer is still null when addPainter left early, and deleting null does nothing.
KitShowcase::~KitShowcase() { delete scribble_; }

bool KitShowcase::init() {
    if (!lark::Layer::init()) return false;
    setName("KitShowcase");
    addBackground();
    addPainter();
    addFood();
    addDrink();
    addItem();
    addTravellers();
    addMenu();
    addMasked();
    return true;
}

void KitShowcase::addBackground() {
    lark::Size window = lark::Director::instance()->winSize();
    addChild(lark::LayerColor::create(kBackground, window.width, window.height));
}

void KitShowcase::addPainter() {
    lark::Sprite* outline = lark::Sprite::create(kPaintTarget);
    // The same picture a second time: the outline is made faint, while this sprite is the target
    // the painter reveals at full strength.
    lark::Sprite* target = lark::Sprite::create(kPaintTarget);
    lark::Sprite* brush = lark::Sprite::create(kBrush);
    // Nothing has been added yet, so leaving here puts no half-built painter on the stage.
    if (!outline || !target || !brush) return;
    outline->setOpacity(kOutlineOpacity);
    outline->setPosition(fitted(kPainterAt));
    addChild(outline);
    // Needed by the painter's create call. If that call fails, the outline stays on the stage and
    // the destructor still frees the Scribble.
    scribble_ = new Scribble(brush);
    scribble_->setBrushShader();
    scribble_->setBrushType(kScribblePaint);
    painter_ = DaubSprite::create(lark::Size(kPainterSide, kPainterSide), scribble_, target);
    if (!painter_) return;
    painter_->setPosition(fitted(kPainterAt));
    painter_->setEnableDaub(true);
    addChild(painter_);
}

void KitShowcase::addFood() {
    food_ = EatSprite::create(lark::TextureCache::instance()->addImage(kFood));
    if (!food_) return;
    // The food shows at the window centre of the sprite's own space.
    lark::Size window = lark::Director::instance()->winSize();
    food_->setAnchorPoint(lark::Vec2(0, 0));
    // Shifts the whole sprite so that its window centre lands on the wanted point: in a 1024 x 768
    // window, (768, 576) - (512, 384) puts its corner at (256, 192).
    food_->setPosition(fitted(kFoodAt) - lark::Vec2(window.width * 0.5f, window.height * 0.5f));
    addChild(food_);
}

void KitShowcase::addDrink() {
    drink_ = DrinkSprite::create(kDrink, kDrinkMask);
    if (!drink_) return;
    drink_->setScale(kDrinkScale);
    drink_->setPosition(fitted(kDrinkAt));
    addChild(drink_);
}

void KitShowcase::addItem() {
    item_ = MovableItem::create(kItem);
    if (!item_) return;
    item_->setPosition(fitted(kItemAt));
    // Must follow setPosition, or the start location would be the place the item had before it was
    // put on the stage.
    item_->setStartLocation(item_->position());
    item_->setSelectSoundEffect(kItemPickSound);
    // No delegate is set here, so nothing answers the drop and the item stays where the finger
    // leaves it.
    item_->setTouchEndHandleType(MovableItem::kTellDelegate);
    item_->setTouchPriority(kMovableTouchPriority);
    item_->setTouchable(true);
    addChild(item_);
}

void KitShowcase::addTravellers() {
    angularTraveller_ = lark::Sprite::create(kAngularTraveller);
    if (angularTraveller_) {
        // Starts A to the right of the centre, so the sprite does not wait at its default position
        // for the action's first step. With an unchanged centre that is (662, 670).
        angularTraveller_->setPosition(fitted(kAngularCentre) + lark::Vec2(kAngularA, 0));
        angularTraveller_->runAction(lark::RepeatForever::create(
            EllipseAngular::create(kAngularSeconds, kAngularA, kAngularB, fitted(kAngularCentre))));
        addChild(angularTraveller_);
    }
    linearTraveller_ = lark::Sprite::create(kLinearTraveller);
    if (linearTraveller_) {
        linearTraveller_->setPosition(fitted(kLinearCentre) + lark::Vec2(kLinearA, 0));
        linearTraveller_->runAction(lark::RepeatForever::create(
            EllipseLinear::create(kLinearSeconds, kLinearA, kLinearB, fitted(kLinearCentre))));
        addChild(linearTraveller_);
    }
}

void KitShowcase::addMenu() {
    toggle_ = MenuSprite::createWithTwoFile(kToggleOff, kToggleOn);
    once_ = MyItemSprite::menuItems(kPlay, true);
    // Without either item there is no menu and no count.
    if (!toggle_ || !once_) return;
    toggle_->setTarget(this, &KitShowcase::onToggle);
    toggle_->setPosition(fitted(kToggleAt));
    once_->setTarget(this, &KitShowcase::onPlay);
    once_->setPosition(fitted(kPlayAt));
    auto* menu = lark::Menu::create(toggle_, once_);
    // Item positions are relative to the menu, so a menu at the origin lets them be given in the
    // layer's coordinates.
    menu->setPosition(lark::Vec2(0, 0));
    addChild(menu);
    tapCount_ = lark::Label::create(tapsText(0), kFont, kCountFontSize);
    if (tapCount_) {
        tapCount_->setColor(kCountColour);
        tapCount_->setPosition(fitted(kPlayAt) - lark::Vec2(0, kCountBelow));
        addChild(tapCount_);
    }
}

void KitShowcase::addMasked() {
    masked_ = MaskSprite::create(kMasked);
    if (!masked_) return;
    masked_->setPosition(fitted(kMaskedAt));
    addChild(masked_);
}

// --- taps ---------------------------------------------------------------------------------

void KitShowcase::onToggle(lark::Ref*) {
    // The log below reads the state after the flip, so tapping a switch that was off logs "on".
    toggle_->setSelected(!toggle_->getSelected());
    lark::log("KitShowcase: the switch is %s", toggle_->getSelected() ? "on" : "off");
}

void KitShowcase::onPlay(lark::Ref*) {
    ++playTaps_;
    // The label may be missing; the taps are counted and logged all the same.
    if (tapCount_) tapCount_->setString(tapsText(playTaps_));
    lark::log("KitShowcase: play tapped %d times", playTaps_);
}
