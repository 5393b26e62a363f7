/*
 * Shows a picture through a mask shader, or through a render texture that touches wear away. Each
 * create runs an init and deletes the half-built object if that fails, so callers get an
 * autoreleased sprite or null, and the destructors must cope with members still null. For food and
 * drink, the sprite itself shows a holder picture, the real one is drawn once into a child render
 * texture, and an eraser sprite stays outside the node tree. Touches then cause that eraser to be
 * drawn into the texture; the original is not drawn again, so what is erased stays erased.
 */
#include "utils/MaskSprite.h"

#include "base/Log.h"
#include "input/TouchDispatcher.h"
#include "render/BlendFunc.h"
#include "render/GL.h"
#include "render/ShaderProgram.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace {

// A render texture that stands in for `picture`: `size` (whole units), the picture drawn in
// once where it stands.
lark::RenderTexture* standIn(lark::Sprite* picture, lark::Size size) {
    auto* rt = lark::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!rt) return nullptr;
    rt->begin();
    // This draw uses the picture's position, so callers place it at the texture's centre first.
    // Afterwards they can drop it, as its pixels are in the texture.
    rt->drawNode(picture);
    rt->end();
    return rt;
}

}  // namespace

// --- MaskSprite ---------------------------------------------------------------------------

MaskSprite* MaskSprite::create(const std::string& file) {
    auto* sprite = new MaskSprite();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool MaskSprite::initWithTexture(lark::Texture2D* texture, const lark::Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool MaskSprite::initWithTexture(lark::Texture2D* texture, const lark::Rect& rect, bool) {
    if (!lark::Sprite::initWithTexture(texture, rect)) return false;
    // When the sprite already has a program, the init stops here: nothing is compiled again and
    // the content size below is not touched.
    if (shaderProgram()) return true;
    lark::ShaderProgram* program = lark::ShaderProgram::createWithFiles(kVertexFile, kFragmentFile);
    lark::gl::checkError(__FILE__, __func__, __LINE__);
    if (!program) {
        lark::log("MaskSprite: no mask program from %s and %s", kVertexFile, kFragmentFile);
        return false;
    }
    if (!program->hasUniform("u_texture"))
        lark::log("MaskSprite: %s samples no u_texture; the picture will not show", kFragmentFile);
    // Drawn by the renderer like any sprite with a program of its own.
    setShaderProgram(program);
    lark::gl::checkError(__FILE__, __func__, __LINE__);
    // The content size becomes the whole texture's, whatever rect was asked for: a 50 by 50 rect
    // of a 200 by 100 texture still gives 200 by 100.
    if (texture) setContentSize(texture->contentSize());
    return true;
}

// --- EatSprite ----------------------------------------------------------------------------

EatSprite* EatSprite::create(lark::Texture2D* food) {
    auto* sprite = new EatSprite();
    if (!sprite->initWithFood(food)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool EatSprite::initWithFood(lark::Texture2D* texture) {
    if (!texture) return false;
    lark::Sprite* food = lark::Sprite::createWithTexture(texture);
    if (!food || !initWithFile(kHolderFile, food->textureRect())) return false;
    lark::Size window = lark::Director::instance()->winSize();
    lark::Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    addChild(food);
    food->setPosition(centre);
    // The texture is as large as the window and centred on the same point as the food. In a 1024
    // by 768 window both stand at (512, 384), so coordinates inside the texture agree with this
    // sprite's own and the food shows where it was placed.
    foodTexture_ = standIn(food, window);
    removeChild(food);
    if (!foodTexture_) return false;
    foodTexture_->setPosition(centre);
    addChild(foodTexture_, 1);
    bite_ = lark::Sprite::create(kBiteFile);
    if (!bite_) return false;
    // The eraser never becomes a child, so this reference is what keeps it alive until the
    // destructor releases it.
    bite_->retain();
    bite_->setBlendFunc(lark::BlendFunc::erase());
    biting_ = true;
    startDraw();
    return true;
}

void EatSprite::startDraw() { foodTexture_->setContentKeeping(lark::RenderTexture::ContentKeeping::AfterEachDraw); }

EatSprite::~EatSprite() {
    lark::log("eatsprite del");
    auto* touches = lark::TouchDispatcher::instance();
    if (touches->hasListener(this)) touches->removeListener(this);
    // The eraser goes before the cache is asked about its picture, since a living eraser would
    // still be using that texture.
    if (bite_) bite_->release();
    bite_ = nullptr;
    // Give the holder picture back first, so the cache can tell whether anyone else shows it.
    setTexture(nullptr);
    auto* cache = lark::TextureCache::instance();
    cache->removeTextureForKeyIfUnused(kHolderFile);
    cache->removeTextureForKeyIfUnused(kBiteFile);
}

void EatSprite::onEnter() {
    lark::Sprite::onEnter();
    auto* touches = lark::TouchDispatcher::instance();
    if (!touches->hasListener(this)) touches->addTargetedListener(this, 0, true);
}

void EatSprite::onExit() {
    lark::TouchDispatcher::instance()->removeListener(this);
    lark::Sprite::onExit();
}

bool EatSprite::touchBegan(lark::Touch* touch) {
    // Returning false leaves the touch unclaimed, so with biting disabled it is free to reach
    // other listeners.
    if (!biting_) return false;
    // The eraser is drawn in the render texture's own space, so the touch is converted into it;
    // the bite then follows the finger even when the EatSprite has been moved.
    lark::Vec2 at = foodTexture_->sprite()->convertToNodeSpace(touch->location());
    bite_->setPosition(at);
    foodTexture_->begin();
    foodTexture_->drawNode(bite_);
    foodTexture_->end();
    return true;
}

// --- DrinkSprite --------------------------------------------------------------------------

DrinkSprite* DrinkSprite::create(const std::string& file, const std::string& maskFile) {
    auto* sprite = new DrinkSprite();
    if (!sprite->initWithFileAndmask(file, maskFile)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

DrinkSprite* DrinkSprite::create(lark::Texture2D* texture, const std::string& maskFile) {
    auto* sprite = new DrinkSprite();
    if (!sprite->initWithTextureAndmask(texture, maskFile)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool DrinkSprite::initWithFileAndmask(const std::string& file, const std::string& maskFile) {
    return initWithDrink(lark::Sprite::create(file), maskFile);
}

bool DrinkSprite::initWithTextureAndmask(lark::Texture2D* texture, const std::string& maskFile) {
    return texture && initWithDrink(lark::Sprite::createWithTexture(texture), maskFile);
}

bool DrinkSprite::initWithDrink(lark::Sprite* drink, const std::string& maskFile) {
    if (!drink || !initWithFile(EatSprite::kHolderFile, drink->textureRect())) return false;
    finished_ = false;
    lark::Size size = drink->contentSize();
    level_ = size.height;
    lark::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    addChild(drink);
    drink->setPosition(centre);
    drinkTexture_ = standIn(drink, size);
    removeChild(drink);
    if (!drinkTexture_) return false;
    drinkTexture_->setPosition(centre);
    addChild(drinkTexture_, 1);
    mask_ = lark::Sprite::create(maskFile);
    if (!mask_) return false;
    mask_->retain();
    mask_->setBlendFunc(lark::BlendFunc::erase());
    mask_->setFlipY(true);
    // With the anchor at the bottom centre, the mask's position is that of its lower edge, so what
    // it covers lies above the level.
    mask_->setAnchorPoint(lark::Vec2(0.5f, 0));
    startDrink();
    return true;
}

void DrinkSprite::startDrink() {
    drinkTexture_->setContentKeeping(lark::RenderTexture::ContentKeeping::AfterEachDraw);
    lark::TouchDispatcher::instance()->addTargetedListener(this, kTouchPriority, false);
}

DrinkSprite::~DrinkSprite() {
    auto* touches = lark::TouchDispatcher::instance();
    if (touches->hasListener(this)) touches->removeListener(this);
    if (mask_) mask_->release();
}

bool DrinkSprite::touchBegan(lark::Touch* touch) {
    lark::Vec2 local = convertToNodeSpace(touch->location());
    lark::Size size = contentSize();
    if (!lark::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    if (finished_) return true;
    drinking_ = true;
    scheduleUpdate();
    return true;
}

// level_ is left alone, so the next touch goes on from where this one stopped.
void DrinkSprite::touchEnded(lark::Touch*) {
    drinking_ = false;
    unscheduleUpdate();
}

void DrinkSprite::touchCancelled(lark::Touch*) {
    drinking_ = false;
    unscheduleUpdate();
}

void DrinkSprite::sipAt(float level) {
    mask_->setPosition(lark::Vec2(contentSize().width * 0.5f, level));
    drinkTexture_->begin();
    drinkTexture_->drawNode(mask_);
    drinkTexture_->end();
}

// Each call erases at the present level before lowering it. A drink 101 units high is erased at
// 101, 99 and so on down to 1; the level would then be -1, so a last erasure at 0 follows and the
// level is set to 0. That takes 51 calls.
void DrinkSprite::update(float) {
    if (level_ <= 0 && finished_) return;
    sipAt(level_);
    level_ -= kSipPerFrame;
    if (level_ <= 0) {
        // The last sip also clears the rows under the final level, so the glass is empty.
        sipAt(0);
        finished_ = true;
        drinking_ = false;
        level_ = 0;
        unscheduleUpdate();
    }
}
