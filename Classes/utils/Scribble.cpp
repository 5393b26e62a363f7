/*
 * Prints a brush along strokes into a render texture, taking the shape from the brush's alpha and
 * the colour from a target sprite, or clearing what lies under the brush. Scribble holds the
 * brush, the shader program and the blending; DaubSprite is the render texture, which turns each
 * touch move into a stroke and passes itself and its target to Scribble. A stroke is cut into
 * points, and each point sets the shader's offset into the target and draws the brush once. The
 * target's position must therefore be in the render texture's space. Progress is measured by
 * reading the pixels back and comparing them with a count taken during init.
 */
#include "utils/Scribble.h"

#include <cmath>

#include "base/Log.h"
#include "input/TouchDispatcher.h"
#include "nodes/Sprite.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/ShaderCache.h"
#include "render/ShaderProgram.h"
#include "render/Texture2D.h"

namespace {

// Brush pixels with alpha at or below the first default are skipped, so 0.0 drops just the fully
// clear ones; target pixels are skipped when below the second.
constexpr float kDefaultBrushAlphaTest = 0.0f;
constexpr float kDefaultTargetAlphaTest = 0.1f;
constexpr float kStepOfBrushWidth = 0.25f;
constexpr int kVisibleAlpha = 10;

// The brush's alpha decides which pixels are touched and the target supplies their colour.
// v_texCoord1 is the brush's corner as a fraction of the target, and t2 adds the place within the
// brush: with a target 200 wide, a brush 40 wide and an offset of 0.4, the brush's middle reads
// (0.4 * 200 + 0.5 * 40) / 200 = 0.5. The discards hold when erasing too, so pixels where the
// target is nearly clear are left as they are.
const char* const kFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
uniform float u_alphaValue;
uniform float u_alphaValue1;
uniform vec2 v_texCoord1;
uniform vec2 v_texSize;
uniform vec2 v_texSize1;
uniform bool v_solid;
void main() {
    vec4 brush = texture2D(u_texture, v_texCoord);
    if (brush.a <= u_alphaValue) discard;
    vec2 t2 = (v_texCoord1 * v_texSize1 + v_texCoord * v_texSize) / v_texSize1;
    // Beyond the target's edge there is nothing to copy (the edge would be smeared).
    if (t2.x < 0.0 || t2.y < 0.0 || t2.x > 1.0 || t2.y > 1.0) discard;
    vec4 target = texture2D(u_texture1, t2);
    if (target.a < u_alphaValue1) discard;
    vec4 colour = target * v_color;
    if (v_solid) {
        gl_FragColor = colour;
    } else {
        gl_FragColor = vec4(colour.rgb, colour.a * length(v_texCoord) / 2.0);
    }
}
)";

// The walk goes on through nodes that are not sprites, so a brush built from several nodes gets
// the program on each sprite in it.
void setProgramOnTree(lark::Node* node, lark::ShaderProgram* program) {
    if (auto* sprite = dynamic_cast<lark::Sprite*>(node)) sprite->setShaderProgram(program);
    for (lark::Node* child : node->children()) setProgramOnTree(child, program);
}

// This only reports: a value such as 1.5 is logged and still reaches the shader.
void checkAlpha(float alpha) {
    if (alpha < 0.0f || alpha > 1.0f) lark::log("Apha value must in [0.0,1.0]");
}

GLenum sourceFactor(int brushType) { return brushType == kScribbleErase ? GL_ZERO : GL_ONE; }

}  // namespace

// --- Scribble -----------------------------------------------------------------------------

Scribble::Scribble(lark::Sprite* brush) : brush_(brush) {
    if (brush_) brush_->retain();
}

Scribble::~Scribble() {
    if (brush_) brush_->release();
}

const char* Scribble::fragmentSource() { return kFragment; }

lark::ShaderProgram* Scribble::loadDefaultShader(const char* fragmentSource) {
    auto* program =
        lark::ShaderProgram::createWithSources(lark::ShaderProgram::positionTextureColorVertex(), fragmentSource);
    if (!program) return nullptr;
    lark::gl::checkError(__FILE__, __func__, __LINE__);
    // Later Scribbles find the program under this key and share it, uniform values included. The
    // sizes and the target texture do not carry over, as paint sets them on each call.
    lark::ShaderCache::instance()->addProgram(program, kShaderKey);
    return program;
}

void Scribble::setBrushShader() {
    program_ = lark::ShaderCache::instance()->programForKey(kShaderKey);
    if (!program_) program_ = loadDefaultShader(kFragment);
    // A brush that already has the program keeps its alpha tests and solid flag, so calling this
    // again does not reset them to the defaults.
    if (!program_ || !brush_ || brush_->shaderProgram() == program_) return;
    setProgramOnTree(brush_, program_);
    setBrushAlphaTestValue(kDefaultBrushAlphaTest);
    setTargetAlphaTestValue(kDefaultTargetAlphaTest);
    setTargetSolid(true);
    setBrushTexSize(brush_->contentSize());
}

void Scribble::setBrushType(int type) {
    brushType_ = type;
    if (!brush_) return;
    if (type == kScribblePaint) brush_->setBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (type == kScribbleErase) brush_->setBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
}

// Like the other uniform setters, this does nothing until setBrushShader has found or built the
// program. Putting the program on the brush sets the defaults, so values of one's own belong after
// that call.
void Scribble::setBrushAlphaTestValue(float alpha) {
    checkAlpha(alpha);
    if (program_) program_->setUniform("u_alphaValue", alpha);
}

void Scribble::setTargetAlphaTestValue(float alpha) {
    checkAlpha(alpha);
    if (program_) program_->setUniform("u_alphaValue1", alpha);
}

void Scribble::setTargetSolid(bool solid) {
    if (program_) program_->setUniform("v_solid", solid);
}

void Scribble::setBrush(lark::Texture2D* texture) {
    if (!brush_ || !texture) return;
    brush_->setTexture(texture, true);
    // The shader uses this size to turn brush coordinates into target units, so it has to follow
    // the new picture.
    setBrushTexSize(brush_->contentSize());
}

void Scribble::setBrushTexSize(lark::Size size) {
    if (program_) program_->setUniform("v_texSize", size.width, size.height);
}

void Scribble::setTargetTexureSize(lark::Size size) {
    if (program_) program_->setUniform("v_texSize1", size.width, size.height);
}

void Scribble::setTargetTexture(lark::Texture2D* texture) {
    if (!program_) return;
    program_->setTexture1(texture);
    // The sampler is pointed at texture unit 1, because unit 0 serves the brush's own picture.
    program_->setUniform("u_texture1", 1);
}

// Finds the brush's corner within the target as fractions, v being counted from the top. The
// target's position is taken as its centre. For a 200 by 100 target at (100, 50), a 40 by 20 brush
// and the point (100, 50), u is (0 + 100 - 20) / 200 = 0.4 and v is 1 - (0 + 50 + 10) / 100 = 0.4.
// An empty target is refused, as its size is the divisor.
void Scribble::setPaintPosition(lark::Sprite* target, lark::RenderTexture*, lark::Vec2 point) {
    if (!program_ || !target || !brush_) return;
    lark::Vec2 at = target->position();
    lark::Size size = target->contentSize();
    lark::Size brush = brush_->contentSize();
    if (size.width <= 0 || size.height <= 0) return;
    float u = ((point.x - at.x) + size.width / 2 - brush.width / 2) / size.width;
    float v = 1 - ((point.y - at.y) + size.height / 2 + brush.height / 2) / size.height;
    program_->setUniform("v_texCoord1", u, v);
}

// The points are world positions. What is the same for the whole stroke is set once, and all
// prints share one begin and end; the offset differs from print to print, so it is set just before
// each draw.
void Scribble::paint(lark::Sprite* target, lark::RenderTexture* renderTexture, const std::vector<lark::Vec2>& points) {
    if (!target || !renderTexture || !brush_ || points.empty()) return;
    if (!program_) setBrushShader();
    setTargetTexureSize(target->contentSize());
    setTargetTexture(target->texture());
    setBrushTexSize(brush_->contentSize());
    GLenum source = sourceFactor(brushType_);
    renderTexture->begin();
    for (lark::Vec2 world : points) {
        // The texture is drawn upright, one point per pixel: no mirroring.
        lark::Vec2 point = renderTexture->sprite()->convertToNodeSpace(world);
        setPaintPosition(target, renderTexture, point);
        brush_->setPosition(point);
        // The print replaces what is there (a copy of the target, or nothing when erasing).
        brush_->setBlendFunc(source, GL_ZERO);
        renderTexture->drawNode(brush_);
        brush_->setBlendFunc(source, GL_ONE_MINUS_SRC_ALPHA);
    }
    renderTexture->end();
}

void Scribble::paint(lark::Sprite* target, lark::RenderTexture* renderTexture, lark::Vec2 point) {
    paint(target, renderTexture, std::vector<lark::Vec2>{point});
}

// Prints are a quarter of the scaled brush width apart, so that they overlap into a line: a brush
// 64 wide at scale 0.5 gives a step of 8.
int Scribble::strokeStep() const {
    if (!brush_) return 1;
    int step = static_cast<int>(brush_->contentSize().width * kStepOfBrushWidth * brush_->scaleX());
    // A brush under four units wide would give 0 and a stroke that never ends.
    return step < 1 ? 1 : step;
}

// The start is included and the end may be left out: from (0, 0) to (50, 0) with a step of 16 the
// points are at 0, 16, 32 and 48. A distance under 1 gives no points, which also keeps d from
// being a zero divisor.
std::vector<lark::Vec2> Scribble::strokePoints(lark::Vec2 from, lark::Vec2 to) const {
    std::vector<lark::Vec2> points;
    float d = from.distance(to);
    int length = static_cast<int>(d);
    int step = strokeStep();
    for (int i = 0; i < length; i += step) points.push_back(from + (to - from) * (i / d));
    return points;
}

void Scribble::paint(lark::Sprite* target, lark::RenderTexture* renderTexture, lark::Vec2 from, lark::Vec2 to) {
    std::vector<lark::Vec2> points = strokePoints(from, to);
    if (!points.empty()) paint(target, renderTexture, points);
}

void Scribble::antiAliasing(lark::RenderTexture* renderTexture) {
    if (renderTexture && renderTexture->texture()) renderTexture->texture()->setAntiAliasTexParameters();
}

void Scribble::disAntiAliasing(lark::RenderTexture* renderTexture) {
    if (renderTexture && renderTexture->texture()) renderTexture->texture()->setAliasTexParameters();
}

// Despite its name, this makes the render texture keep its content after each drawing.
void Scribble::removeTargetObserver(lark::RenderTexture* renderTexture) {
    if (renderTexture) renderTexture->setContentKeeping(lark::RenderTexture::ContentKeeping::AfterEachDraw);
}

// --- DaubSprite ---------------------------------------------------------------------------

DaubSprite* DaubSprite::create(lark::Size size, Scribble* scribble, lark::Sprite* target) {
    auto* daub = new DaubSprite();
    if (!daub->initWith(size, scribble, target)) {
        delete daub;
        return nullptr;
    }
    daub->autorelease();
    return daub;
}

DaubSprite* DaubSprite::create(Scribble* scribble, lark::Sprite* target) {
    if (!target) return nullptr;
    lark::Size size = target->contentSize();
    lark::log("sprite->getContentSize(%f,%f)", size.width, size.height);
    return create(size, scribble, target);
}

DaubSprite::~DaubSprite() {
    auto* touches = lark::TouchDispatcher::instance();
    if (touches->hasListener(this)) touches->removeListener(this);
    if (target_) target_->release();
}

// A side shorter than kMinimumSide is raised to it, so the texture can be larger than the size
// asked for. The last two arguments are ignored.
bool DaubSprite::initWithWidthAndHeight(int width, int height, int, int) {
    textureWidth_ = width < kMinimumSide ? kMinimumSide : width;
    textureHeight_ = height < kMinimumSide ? kMinimumSide : height;
    return lark::RenderTexture::init(textureWidth_, textureHeight_);
}

bool DaubSprite::initWith(lark::Size size, Scribble* scribble, lark::Sprite* target) {
    if (!scribble || !target) {
        lark::log("DaubSprite: a painter needs a scribble and a target");
        return false;
    }
    if (!initWithWidthAndHeight(static_cast<int>(size.width), static_cast<int>(size.height), 0, 0)) return false;
    scribble_ = scribble;
    target->retain();
    target_ = target;
    targetWidth_ = static_cast<int>(size.width);
    targetHeight_ = static_cast<int>(size.height);
    lark::Size content = contentSize();
    if (targetWidth_ < content.width) xOffset_ = static_cast<int>(targetWidth_ - content.width);
    if (targetHeight_ < content.height) yOffset_ = static_cast<int>(content.height - targetHeight_);
    daubEnabled_ = false;
    scribble_->removeTargetObserver(this);
    changeTarget(target, true);
    show();
    // The count must fall between show and clear: the texture then holds the whole target, and
    // total_ becomes the full amount that both percentages divide by.
    total_ = visiblePixels();
    clear(0, 0, 0, 0);
    return true;
}

void DaubSprite::changeTarget(lark::Sprite* target, bool clearTexture) {
    if (!target) return;
    // Retaining before releasing keeps the target alive when it is the one already held, as
    // happens during init.
    target->retain();
    if (target_) target_->release();
    target_ = target;
    target_->setPosition(lark::Vec2(xOffset_ + textureWidth_ / 2.0f, yOffset_ + textureHeight_ / 2.0f));
    if (clearTexture) clear(0, 0, 0, 0);
}

void DaubSprite::show() {
    begin();
    drawNode(target_);
    end();
}

void DaubSprite::paint(lark::Vec2 from, lark::Vec2 to) { scribble_->paint(target_, this, from, to); }

void DaubSprite::setEnableDaub(bool flag) {
    if (flag == daubEnabled_) return;
    daubEnabled_ = flag;
    auto* touches = lark::TouchDispatcher::instance();
    if (flag) {
        if (!touches->hasListener(this)) touches->addTargetedListener(this, kTouchPriority, false);
    } else if (touches->hasListener(this)) {
        touches->removeListener(this);
    }
}

// daubEnabled_ outlives a stay off stage: onExit drops the listener but not the flag, so coming
// back restores listening without another setEnableDaub.
void DaubSprite::onEnter() {
    auto* touches = lark::TouchDispatcher::instance();
    if (daubEnabled_ && !touches->hasListener(this)) touches->addTargetedListener(this, kStageTouchPriority, false);
    lark::RenderTexture::onEnter();
}

void DaubSprite::onExit() {
    auto* touches = lark::TouchDispatcher::instance();
    if (daubEnabled_ && touches->hasListener(this)) touches->removeListener(this);
    lark::RenderTexture::onExit();
}

// Counts pixels with alpha above kVisibleAlpha that are not pure black, so opaque black does not
// count as visible. The whole texture is read back, so the cost grows with its area. The image
// belongs to this method and is released here.
int DaubSprite::visiblePixels() {
    lark::Image* image = newImage(false);
    if (!image) return 0;
    int count = 0;
    const uint8_t* p = image->pixels().data();
    size_t n = static_cast<size_t>(image->width()) * image->height();
    for (size_t i = 0; i < n; ++i, p += 4)
        if (p[3] > kVisibleAlpha && (p[0] != 0 || p[1] != 0 || p[2] != 0)) ++count;
    image->release();
    return count;
}

float DaubSprite::paintPercent() {
    // A target with nothing visible has nothing to paint.
    if (total_ <= 0) return 0.0f;
    // With 2000 visible pixels in the whole target and 500 in the texture now, this gives 0.25,
    // and easePercent gives 0.75.
    return static_cast<float>(visiblePixels()) / total_;
}

// For erasing, show has to be called first: init leaves the texture clear, which already reads as
// 1.0 here.
float DaubSprite::easePercent() {
    if (total_ <= 0) return 1.0f;
    return 1.0f - static_cast<float>(visiblePixels()) / total_;
}

// Each touch is claimed wherever it lands, so that its moves arrive; nothing is printed until the
// finger moves.
bool DaubSprite::touchBegan(lark::Touch*) { return true; }

void DaubSprite::touchMoved(lark::Touch* touch) {
    // The stroke runs backwards from the finger's present place, because strokePoints includes its
    // start but may stop short of its end. The newest point thus gets a print once the move is at
    // least one unit long.
    paint(touch->location(), touch->previousLocation());
    lark::log("the easera percent is %.2f", easePercent());
}
