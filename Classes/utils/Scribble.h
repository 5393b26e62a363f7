#pragma once
// Brush painting: a finger reveals (paints) or wipes away (erases) a target picture, and the
// game knows how much is done.
//
// Scribble draws its brush into a render texture through the "ScribbleAlphaTestShader"
// program: each brush pixel takes the colour of the target picture under it (brush on
// texture unit 0, target on unit 1). Brush pixels at or below the brush alpha test (0) and
// target pixels below the target alpha test (0.1) are never drawn, so a soft brush paints a
// disc and the target's clear parts stay clear. A painting print copies the target's colour
// in; an erasing print clears the texture there. A stroke lays prints a quarter of the brush
// width apart (at least one unit, so a tiny brush still ends its stroke).
//
// DaubSprite is a render texture of at least 370 x 370 that owns the target, feeds finger
// strokes to its Scribble and reports `paintPercent()`: the share of the target's visible
// pixels (alpha above 10 and not black) that are painted now. It starts empty. Each move
// reads the texture back for the percentage; the same readback is the copy that keeps the
// painting across a lost drawing context (RenderTexture::ContentKeeping::AfterEachDraw), so a
// child's picture survives a trip to the background. A target without any visible pixel
// gives percentages of 0 painted and 1 erased.
//
// Points map 1:1 from the world onto the texture (the engine draws render textures upright),
// so every print lands under the finger.
//
// Ownership: a Scribble retains its brush; a DaubSprite retains its target and only points to
// its Scribble, which the scene keeps alive as long as the sprite.
//
//     auto* scribble = new Scribble(lark::Sprite::create("brush.png"));
//     scribble->setBrushShader();
//     DaubSprite* daub = DaubSprite::create(scribble, lark::Sprite::create("picture.png"));
//     daub->setEnableDaub(true);
//     addChild(daub);             // the finger paints; daub->paintPercent() tells how much
#include <vector>

#include "base/Geometry.h"
#include "input/Touch.h"
#include "nodes/RenderTexture.h"

namespace lark {
class ShaderProgram;
class Sprite;
class Texture2D;
}  // namespace lark

enum ScribbleBrushType { kScribblePaint = 0, kScribbleErase = 1 };

class Scribble {
public:
    static constexpr const char* kShaderKey = "ScribbleAlphaTestShader";

    explicit Scribble(lark::Sprite* brush);
    ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    /// The program from the shader cache (built on first use), set on the brush and its
    /// children with the default tests (0 and 0.1) and solid colours.
    void setBrushShader();
    /// Builds, links and caches the program; null (logged) on failure.
    lark::ShaderProgram* loadDefaultShader(const char* fragmentSource);
    static const char* fragmentSource();

    void setBrushType(int type);
    int getBrushType() const { return brushType_; }
    void setBrushAlphaTestValue(float alpha);
    void setTargetAlphaTestValue(float alpha);
    void setTargetSolid(bool solid);
    void setBrush(lark::Texture2D* texture);
    void setBrushTexSize(lark::Size size);
    void setTargetTexureSize(lark::Size size);
    void setTargetTexture(lark::Texture2D* texture);
    /// Where the brush's upper-left corner falls in the target, for a brush centred on
    /// `point` (render-texture points).
    void setPaintPosition(lark::Sprite* target, lark::RenderTexture* renderTexture, lark::Vec2 point);

    /// World points; one print per point.
    void paint(lark::Sprite* target, lark::RenderTexture* renderTexture, const std::vector<lark::Vec2>& points);
    void paint(lark::Sprite* target, lark::RenderTexture* renderTexture, lark::Vec2 point);
    /// A stroke from `from` towards `to`, the last print short of `to`.
    void paint(lark::Sprite* target, lark::RenderTexture* renderTexture, lark::Vec2 from, lark::Vec2 to);
    /// The prints of a stroke (world points).
    std::vector<lark::Vec2> strokePoints(lark::Vec2 from, lark::Vec2 to) const;
    /// Units between prints: a quarter of the brush width times its x scale, at least 1.
    int strokeStep() const;

    void antiAliasing(lark::RenderTexture* renderTexture);
    void disAntiAliasing(lark::RenderTexture* renderTexture);
    /// The render texture stops observing the background notices; it keeps its pixels after
    /// every drawing instead, which a lost context cannot take by surprise.
    void removeTargetObserver(lark::RenderTexture* renderTexture);

    lark::Sprite* brush() const { return brush_; }
    lark::ShaderProgram* program() const { return program_; }

private:
    lark::Sprite* brush_ = nullptr;
    lark::ShaderProgram* program_ = nullptr;   // held by the shader cache
    int brushType_ = kScribblePaint;
};

class DaubSprite : public lark::RenderTexture, public lark::TouchListener {
public:
    static constexpr int kMinimumSide = 370;
    static constexpr int kTouchPriority = -128;
    static constexpr int kStageTouchPriority = 0;

    static DaubSprite* create(lark::Size size, Scribble* scribble, lark::Sprite* target);
    static DaubSprite* create(Scribble* scribble, lark::Sprite* target);
    ~DaubSprite() override;

    bool initWithWidthAndHeight(int width, int height, int format, int depthStencil);
    virtual void changeTarget(lark::Sprite* target, bool clear);
    /// Draws the whole target in.
    void show();
    virtual void paint(lark::Vec2 from, lark::Vec2 to);
    void setEnableDaub(bool flag);
    bool isDaubEnabled() const { return daubEnabled_; }

    float paintPercent();
    float easePercent();
    /// Visible pixels now (alpha above 10 and not black).
    int visiblePixels();
    int totalPixels() const { return total_; }
    int xOffset() const { return xOffset_; }
    int yOffset() const { return yOffset_; }
    lark::Sprite* target() const { return target_; }
    Scribble* scribble() const { return scribble_; }

    void onEnter() override;
    void onExit() override;
    bool touchBegan(lark::Touch* touch) override;
    void touchMoved(lark::Touch* touch) override;

private:
    bool initWith(lark::Size size, Scribble* scribble, lark::Sprite* target);

    Scribble* scribble_ = nullptr;
    lark::Sprite* target_ = nullptr;
    bool daubEnabled_ = false;
    int total_ = 1;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    int xOffset_ = 0;
    int yOffset_ = 0;
};
