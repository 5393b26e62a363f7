#pragma once
// Pictures that change under the finger by drawing into a render texture that stands in their
// place: a food that loses a bite at every touch, a drink that drains while a finger rests on
// it, and a picture drawn through a mask shader read from files.
//
// EatSprite draws its food once into a render texture of the window's size and erases the
// shape of "brush.png" from it where a touch begins (moves take no further bite). The food
// shows at the window centre of the EatSprite's own space, so an EatSprite at the origin with
// anchor (0, 0) shows it at the window centre. It claims and swallows every touch while biting
// is enabled (priority 0). Render textures are drawn upright, so the food is drawn as it is
// and the bite lands under the finger at any frame size.
//
// DrinkSprite draws its drink once into a render texture of the drink's size; while a finger
// rests on it (priority -1, never swallowing, so pictures below hear the touch too) its level
// goes down 2 units a frame and the mask clears the drink from the level upwards. Lifting the
// finger pauses it; at level 0 it is finished (the last rows cleared too) and later touches
// are claimed without effect.
//
// Both keep their pixels after every drawing (RenderTexture::ContentKeeping::AfterEachDraw),
// so bites and drained drinks survive a lost drawing context.
//
// MaskSprite is a sprite drawn through the mask shader read from "PositionTextureColor.vert"
// and "Mask.frag", which speak the engine's shader names (ShaderProgram.h: "u_mvp",
// "u_texture", "u_texture1" for the mask, "v_color", "v_texCoord"): the renderer draws it like
// any sprite, batched with the ones of the same program and texture and redrawn only where it
// changed. GL errors after building the program are logged with their place.
//
// Ownership: EatSprite and DrinkSprite each own their render texture (a child) and retain their
// eraser sprite; MaskSprite retains its program, as a sprite does. The
// pictures "transparent.png" and "brush.png" stay cached while any sprite still shows them.
//
//     EatSprite* bun = EatSprite::create(lark::TextureCache::instance()->addImage("8eat/bun.png"));
//     bun->setAnchorPoint({0, 0});
//     addChild(bun);
//     DrinkSprite* cola = DrinkSprite::create("5choose_food/cola.png", "kit/drink_mask.png");
//     cola->setPosition({768, 192});
//     addChild(cola);
#include <string>

#include "input/Touch.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"

namespace lark {
class Texture2D;
}  // namespace lark

class MaskSprite : public lark::Sprite {
public:
    static constexpr const char* kVertexFile = "PositionTextureColor.vert";
    static constexpr const char* kFragmentFile = "Mask.frag";

    static MaskSprite* create(const std::string& file);
    bool initWithTexture(lark::Texture2D* texture, const lark::Rect& rect) override;
    bool initWithTexture(lark::Texture2D* texture, const lark::Rect& rect, bool rotated);
};

class EatSprite : public lark::Sprite, public lark::TouchListener {
public:
    static constexpr const char* kHolderFile = "transparent.png";
    static constexpr const char* kBiteFile = "brush.png";

    /// Null when the food or the holder picture cannot be made.
    static EatSprite* create(lark::Texture2D* food);
    ~EatSprite() override;

    void setBitingEnabled(bool flag) { biting_ = flag; }
    bool isBitingEnabled() const { return biting_; }
    lark::RenderTexture* foodTexture() const { return foodTexture_; }

    void onEnter() override;
    void onExit() override;
    bool touchBegan(lark::Touch* touch) override;

private:
    bool initWithFood(lark::Texture2D* food);
    void startDraw();

    bool biting_ = true;
    lark::Sprite* bite_ = nullptr;
    lark::RenderTexture* foodTexture_ = nullptr;   // a child
};

class DrinkSprite : public lark::Sprite, public lark::TouchListener {
public:
    static constexpr float kSipPerFrame = 2;
    static constexpr int kTouchPriority = -1;

    static DrinkSprite* create(const std::string& file, const std::string& maskFile);
    static DrinkSprite* create(lark::Texture2D* texture, const std::string& maskFile);
    ~DrinkSprite() override;
    bool initWithFileAndmask(const std::string& file, const std::string& maskFile);
    bool initWithTextureAndmask(lark::Texture2D* texture, const std::string& maskFile);

    bool isFinished() const { return finished_; }
    float level() const { return level_; }
    bool isDrinking() const { return drinking_; }
    lark::RenderTexture* drinkTexture() const { return drinkTexture_; }

    bool touchBegan(lark::Touch* touch) override;
    void touchEnded(lark::Touch* touch) override;
    void touchCancelled(lark::Touch* touch) override;
    void update(float dt) override;

private:
    bool initWithDrink(lark::Sprite* drink, const std::string& maskFile);
    void startDrink();
    void sipAt(float level);

    lark::RenderTexture* drinkTexture_ = nullptr;   // a child
    lark::Sprite* mask_ = nullptr;
    bool finished_ = false;
    bool drinking_ = false;
    float level_ = 0;
};
