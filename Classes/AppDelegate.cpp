/*
 * Fits the design area to the screen at launch, then runs a one-layer demo scene whose shapes are
 * white textures made in memory and tinted by their sprites. KelVisibleRect has to be set up
 * before the scene is created, because the layer reads the real design size and places its sprites
 * through that shared rectangle. From then on touches, keys and the per-frame update drive the
 * layer, whose state is three flags and its child nodes. Going to the background and returning
 * stop and start the director's animation.
 */
#include "AppDelegate.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/Log.h"
#include "render/Image.h"
#include "render/LayerColor.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {

// --- the demo scene: layout and looks (design points) ------------------------------------

const lark::Size kDesignSize(1024, 768);
constexpr double kAnimationInterval = 1.0 / 60;

const lark::Color4B kSky{70, 160, 220, 255};
const lark::Color4B kDusk{40, 60, 120, 255};
const lark::Color3B kSquareRed{230, 60, 50};
const lark::Color3B kDiscGreen{60, 180, 80};
const lark::Color3B kDiscYellow{250, 210, 60};
const lark::Color3B kSpinnerOrange{250, 150, 40};

const lark::Vec2 kSquareAt(256, 384);
const lark::Vec2 kDiscAt(768, 384);
const lark::Vec2 kSpinnerAt(512, 160);
constexpr int kSquareSide = 160;
constexpr int kDiscDiameter = 160;
constexpr int kSpinnerSide = 64;
constexpr float kSpinnerDegreesPerSecond = 90;

// White pictures made in memory, tinted by each sprite's colour.
lark::Texture2D* whiteSquare(int side) {
    lark::Image* image = new lark::Image();
    image->initWithColor(side, side, {255, 255, 255, 255});
    // The side is part of the key because the square and the spinner differ in size: 160 gives
    // demo-square-160 and 64 gives demo-square-64, so neither stands in for the other.
    lark::Texture2D* texture = lark::TextureCache::instance()->addImage(*image, "demo-square-" + std::to_string(side));
    image->release();
    return texture;
}

lark::Texture2D* whiteDisc(int diameter) {
    std::vector<uint8_t> rgba(static_cast<size_t>(diameter) * diameter * 4, 0);
    float r = diameter / 2.0f;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // Measured from the middle of the pixel, hence the half. With diameter 160, r is 80:
            // the pixel at x 0, y 80 has d of about 79.5, so coverage is about 0.5 and alpha 127,
            // while the corner pixel is about 112 away and clamps to 0.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float coverage = std::fmin(1.0f, std::fmax(0.0f, r - d));   // a one-pixel soft edge
            uint8_t* p = &rgba[(static_cast<size_t>(y) * diameter + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(coverage * 255 + 0.5f);
        }
    }
    lark::Image* image = new lark::Image();
    image->initWithRgba(rgba.data(), diameter, diameter);
    lark::Texture2D* texture = lark::TextureCache::instance()->addImage(*image, "demo-disc");
    image->release();
    return texture;
}

// Drag the red square; tap the disc to change its colour; tap the spinner to start the demo
// afresh (a scene change); the menu key turns day to dusk; the back key ends the demo.
class DemoLayer : public lark::Layer {
public:
    static lark::Scene* scene() {
        auto* scene = lark::Scene::create();
        if (auto* layer = lark::createAutoreleased<DemoLayer>()) scene->addChild(layer);
        return scene;
    }

    bool init() override {
        if (!Layer::init()) return false;
        setName("DemoLayer");
        lark::Size real = KelVisibleRect::getRealDesignSize();
        background_ = lark::LayerColor::create(kSky, real.width, real.height);
        addChild(background_, -1);

        square_ = lark::Sprite::createWithTexture(whiteSquare(kSquareSide));
        square_->setColor(kSquareRed);
        KelVisibleRect::setPosition(square_, kSquareAt.x, kSquareAt.y);
        // At z 1 the square is drawn over the disc and the spinner when dragged across them, in
        // line with onTouchBegan testing it first.
        addChild(square_, 1);

        disc_ = lark::Sprite::createWithTexture(whiteDisc(kDiscDiameter));
        disc_->setColor(kDiscGreen);
        KelVisibleRect::setPosition(disc_, kDiscAt.x, kDiscAt.y);
        addChild(disc_);

        spinner_ = lark::Sprite::createWithTexture(whiteSquare(kSpinnerSide));
        spinner_->setColor(kSpinnerOrange);
        KelVisibleRect::setPosition(spinner_, kSpinnerAt.x, kSpinnerAt.y);
        addChild(spinner_);

        setTouchEnabled(true);
        setKeypadEnabled(true);
        // Comes after spinner_ is set, because update uses that pointer without a check.
        scheduleUpdate();
        return true;
    }

    // Scaling by dt keeps the speed independent of the frame rate: a frame of 1/60 s turns the
    // spinner 1.5 degrees, and a full turn takes 4 s.
    void update(float dt) override { spinner_->setRotation(spinner_->rotation() + kSpinnerDegreesPerSecond * dt); }

    bool onTouchBegan(lark::Touch* touch) override {
        if (square_->boundingBox().containsPoint(touch->location())) {
            dragging_ = true;
            return true;
        }
        if (disc_->boundingBox().containsPoint(touch->location())) {
            green_ = !green_;
            disc_->setColor(green_ ? kDiscGreen : kDiscYellow);
            return true;
        }
        if (spinner_->boundingBox().containsPoint(touch->location())) {
            // scene() builds a new layer, so the square's place, the disc's colour and the day
            // flag return to their starting values.
            lark::Director::instance()->replaceScene(scene());
            return true;
        }
        return false;
    }

    void onTouchMoved(lark::Touch* touch) override {
        // Adding the delta keeps the grabbed point under the finger, where moving to the touch
        // location would snap the centre to it. The flag is needed because a touch begun on the
        // disc is accepted too and must not move the square.
        if (dragging_) square_->setPosition(square_->position() + touch->delta());
    }

    void onTouchEnded(lark::Touch*) override { dragging_ = false; }
    void onTouchCancelled(lark::Touch*) override { dragging_ = false; }

    void keyBackClicked() override { lark::Director::instance()->end(); }

    void keyMenuClicked() override {
        day_ = !day_;
        lark::Color4B c = day_ ? kSky : kDusk;
        background_->setColor({c.r, c.g, c.b});
    }

private:
    lark::LayerColor* background_ = nullptr;
    lark::Sprite* square_ = nullptr;
    lark::Sprite* disc_ = nullptr;
    lark::Sprite* spinner_ = nullptr;
    bool dragging_ = false;
    bool green_ = true;
    bool day_ = true;
};

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = lark::Director::instance();
    lark::View* view = director->view();   // attached by the host when the renderer started
    if (!view) {
        lark::log("AppDelegate: no view to launch in");
        return false;
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kAnimationInterval);
    director->setProjection(lark::Projection::TwoD);

    KelVisibleRect::setupVisibleRect(view->frameSize(), kDesignSize);
    lark::Size real = KelVisibleRect::getRealDesignSize();
    // The view gets the size KelVisibleRect worked out, not kDesignSize itself, so that the
    // layer's background and positions share one coordinate system with the view.
    view->setDesignResolutionSize(real.width, real.height, lark::ResolutionPolicy::NoBorder);

    director->runWithScene(DemoLayer::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { lark::Director::instance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { lark::Director::instance()->startAnimation(); }
