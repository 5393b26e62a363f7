// Redrawing only what changed gives exactly the pixels of whole frames. Each case plays the
// same little story twice, once redrawing only the damage and once whole, each in a fresh
// context, and compares every frame byte for byte; it also says what each frame should
// redraw (a part, the whole frame, nothing), so a partial path that quietly draws whole
// frames, or draws too little, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "base/Ref.h"
#include "device/OffscreenContext.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/DrawStream.h"
#include "render/GL.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "scene/Node.h"
#include "scene/View.h"
#include "ui/ScrollView.h"

namespace {

using lark::Renderer;

// Surface, design area and pixel lookup all share this size, so a position in points is also a
// position in the pixels read back.
constexpr int kWidth = 128;
constexpr int kHeight = 96;

// Gives the first font file that can be opened, or null if there is none. The label story then
// returns without drawing a frame, and the test skips itself.
const char* testFont() {
    static const char* candidates[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const char* path : candidates)
        if (FILE* f = std::fopen(path, "rb")) {
            std::fclose(f);
            return path;
        }
    return nullptr;
}

// What a frame of the partial run must redraw.
enum class Expect { Part, Whole, Nothing };

// One run of a story: a context, a view of one point per pixel, a renderer, a root node.
class Play {
public:
    explicit Play(Renderer::Redraw redraw) : redraw_(redraw) {}

    // Gives false when no offscreen context can be had, and the caller then skips the test. The
    // context is made first because the renderer's set-up needs GL.
    bool open() {
        context_ = lark::OffscreenContext::create(kWidth, kHeight);
        if (!context_) return false;
        lark::AutoreleasePool::push();
        view_.setFrameSize(kWidth, kHeight);
        view_.setDesignResolutionSize(kWidth, kHeight, lark::ResolutionPolicy::NoBorder);
        renderer_ = std::make_unique<Renderer>();
        if (!renderer_->init()) return false;
        renderer_->setRedraw(redraw_);
        root_ = lark::Node::create();
        // The root has to last for the whole run, so it gets a reference of its own, which `close`
        // gives back.
        root_->retain();
        return true;
    }

    // The order matters: nodes go first, then the cached textures and programs, then the renderer,
    // and the context last, since GL objects can only be deleted while their context exists.
    // Emptying the shared caches also keeps the next run from picking up objects of this one.
    void close() {
        if (root_) root_->release();
        root_ = nullptr;
        lark::AutoreleasePool::pop();
        lark::TextureCache::instance()->removeAllTextures();
        lark::ShaderCache::instance()->purge();
        renderer_.reset();
        context_.reset();
    }

    lark::Node* root() { return root_; }
    Renderer& renderer() { return *renderer_; }

    // Draws one frame and appends one entry to each of the four lists, so index f means the same
    // frame in all of them. The viewport is taken from the view each time, which is how a `resize`
    // reaches the next frame.
    void frame(Expect expect) {
        renderer_->setViewport(lark::viewportOf(view_));
        lark::drawFrame(*renderer_, root_);
        frames_.emplace_back();
        context_->readPixels(frames_.back());
        expected_.push_back(expect);
        // Measured in screens: 1 is the whole frame, 0 is nothing, and a fraction is the part that
        // was redrawn.
        redrawn_.push_back(renderer_->countsLastFrame().redrawnScreens);
        draws_.push_back(renderer_->drawCallsLastFrame());
    }

    // The old context is destroyed before the new one is made, and the renderer is told only once
    // the new one exists. The node tree is kept, so the next frame must show the same scene from
    // rebuilt GL objects.
    void recreateContext() {
        context_.reset();
        context_ = lark::OffscreenContext::create(kWidth, kHeight);
        ASSERT_TRUE(context_);
        renderer_->handleContextRecreated();
    }

    // The frame shrinks inside the surface; the design area is fitted to it again.
    void resize(int width, int height) {
        view_.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        view_.setDesignResolutionSize(kWidth, kHeight, lark::ResolutionPolicy::NoBorder);
    }

    // Public because the test compares these lists between the two runs. The expectations are
    // recorded in both runs, but only the partial run is judged by them.
    std::vector<std::vector<uint8_t>> frames_;
    std::vector<Expect> expected_;
    std::vector<float> redrawn_;
    std::vector<int> draws_;

private:
    Renderer::Redraw redraw_;
    std::unique_ptr<lark::OffscreenContext> context_;
    lark::View view_;
    std::unique_ptr<Renderer> renderer_;
    lark::Node* root_ = nullptr;
};

lark::Sprite* block(lark::Node* parent, lark::Color4B color, float x, float y, float w, float h, int z = 0) {
    auto* s = lark::Sprite::createWithTexture(rendertest::solidTexture(8, 8, color));
    s->setPosition(x, y);
    // The texture is 8 x 8, so the scale is the wanted size over 8: a width of 20 gives 2.5. A
    // story that sets the scale again must start from this factor and not from 1.
    s->setScale(w / 8, h / 8);
    parent->addChild(s, z);
    return s;
}

// A backdrop and two blocks that overlap it, each story's common stage.
struct Stage {
    lark::Sprite* back;
    lark::Sprite* red;
    lark::Sprite* blue;
};

// Red covers x 20..40 and y 20..40, blue x 28..52 and y 28..44, so they share x 28..40 and y
// 28..40. Blue has alpha 200 and lets red show through, so redrawing blue's area correctly means
// redrawing the red and the backdrop beneath it too.
Stage stage(Play& p) {
    Stage s;
    s.back = block(p.root(), {240, 220, 120, 255}, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight);
    s.red = block(p.root(), {220, 40, 40, 255}, 30, 30, 20, 20);
    s.blue = block(p.root(), {40, 60, 220, 200}, 40, 36, 24, 16);
    return s;
}

// Paints a square with its own GL calls (a scissored clear), as a node with custom GL does.
class CustomGlNode : public lark::Node {
public:
    static CustomGlNode* create() {
        auto* n = new CustomGlNode();
        n->init();
        n->autorelease();
        return n;
    }
    lark::Color4F color{0.1f, 0.8f, 0.3f, 1};

    void draw(Renderer& renderer, const lark::AffineTransform& nodeToWorld) override {
        // Sprites drawn earlier may still be waiting in a batch. They have to reach GL before the
        // clear, or they would be painted over this square.
        renderer.flush();
        glEnable(GL_SCISSOR_TEST);
        // The translation is used directly as window pixels, which holds here because one point is
        // one pixel.
        glScissor(static_cast<GLint>(nodeToWorld.tx), static_cast<GLint>(nodeToWorld.ty), 12, 12);
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        // Scissor and clear colour are put back, because otherwise the renderer's next clear would
        // be cut to this square or use its colour.
        glDisable(GL_SCISSOR_TEST);
        lark::Color4F c = renderer.clearColor();
        glClearColor(c.r, c.g, c.b, c.a);
        // The renderer cannot see a raw GL call, so the node reports it to keep the frame's draw
        // count right.
        renderer.addDrawCalls(1);
    }
};

// Draws `picture` into `target` while the frame is being drawn, after the target is shown.
class DrawsIntoTarget : public lark::Node {
public:
    // Neither the target nor the picture is retained, so whoever creates this node keeps both
    // alive while it is in the tree.
    static DrawsIntoTarget* create(lark::RenderTexture* target, lark::Sprite* picture) {
        auto* n = new DrawsIntoTarget();
        n->init();
        n->target_ = target;
        n->picture_ = picture;
        n->autorelease();
        return n;
    }
    void draw(Renderer&, const lark::AffineTransform&) override {
        target_->begin();
        target_->drawNode(picture_);
        target_->end();
    }

private:
    lark::RenderTexture* target_ = nullptr;
    lark::Sprite* picture_ = nullptr;
};

struct Story {
    const char* name;
    std::function<void(Play&)> play;
};

// A static inside a function is built on first use. The list is needed while the tests are being
// registered, and this way it is ready then, whatever the order in which globals are set up.
const std::vector<Story>& stories() {
    static const std::vector<Story> all = {
        {"a node moved",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             // Fractional positions put the block's edges inside pixels: x now runs 60.5..80.5.
             // The damage has to take in the partly covered pixels, and also the old place at x
             // 20..40, where the backdrop must come back.
             s.red->setPosition(70.5f, 50.25f);
             p.frame(Expect::Part);
             s.red->setPosition(71, 50);
             p.frame(Expect::Part);
         }},
        {"a node scaled",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             for (float k : {1.1f, 1.23f, 0.9f}) {
                 // The block was made 24 x 16 from an 8 x 8 texture, so 3 and 2 are its starting
                 // scale and each k is applied to that, not to the step before. The last one
                 // shrinks it, which uncovers pixels that have to be repainted.
                 s.blue->setScale(3 * k, 2 * k);
                 p.frame(Expect::Part);
             }
         }},
        {"a node rotated",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             // A 20 x 20 square turned by 30 degrees needs a box of about 27.3 x 27.3, so damage
             // taken from the unturned size would miss the corners.
             s.red->setRotation(30);
             p.frame(Expect::Part);
             s.red->setRotation(33.3f);
             p.frame(Expect::Part);
         }},
        {"a node recoloured",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             s.red->setColor({100, 255, 100});
             p.frame(Expect::Part);
         }},
        {"a node's opacity changed",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             s.blue->setOpacity(90);
             p.frame(Expect::Part);
             // The block vanishes without leaving the tree, so its area must be redrawn although
             // it adds nothing there any more.
             s.blue->setOpacity(0);
             p.frame(Expect::Part);
         }},
        {"a node retextured",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             // Place and size stay the same and only the texture differs, so comparing geometry
             // alone would miss this change.
             s.red->setTexture(rendertest::solidTexture(8, 8, {10, 200, 200, 255}));
             p.frame(Expect::Part);
         }},
        {"a node added",
         [](Play& p) {
             stage(p);
             p.frame(Expect::Whole);
             block(p.root(), {0, 0, 0, 255}, 100, 70, 10, 10);
             p.frame(Expect::Part);
         }},
        {"a node removed",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             // The node is gone when the next frame is drawn, so its area can only come from what
             // was remembered of the last frame.
             p.root()->removeChild(s.blue);
             p.frame(Expect::Part);
         }},
        {"two overlapping nodes swapped in z-order",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             // Neither block moves, but red now lies over blue, so the pixels they share change.
             p.root()->reorderChild(s.red, 5);
             p.frame(Expect::Part);
         }},
        {"a render texture drawn into between frames",
         [](Play& p) {
             stage(p);
             auto* canvas = lark::RenderTexture::create(32, 32);
             canvas->setPosition(90, 60);
             p.root()->addChild(canvas);
             auto* brush = lark::Sprite::createWithTexture(rendertest::solidTexture(8, 8, {0, 120, 0, 255}));
             // The brush is not in the scene tree, so the story holds it itself until the canvas
             // has been painted.
             brush->retain();
             p.frame(Expect::Whole);
             brush->setPosition(8, 8);
             canvas->begin();
             // The canvas node keeps its place and settings, and only the content of its texture
             // changes. That alone has to count as damage where the canvas is shown.
             canvas->drawNode(brush);
             canvas->end();
             p.frame(Expect::Part);
             brush->release();
         }},
        {"a render texture drawn into after it was drawn in the same frame",
         [](Play& p) {
             stage(p);
             auto* canvas = lark::RenderTexture::create(32, 32);
             canvas->setPosition(90, 60);
             p.root()->addChild(canvas);
             auto* brush = lark::Sprite::createWithTexture(rendertest::solidTexture(8, 8, {0, 120, 0, 255}));
             // A z-order of 10 makes this node draw after the canvas, so the brush lands in a
             // texture that the same frame has already used.
             p.root()->addChild(DrawsIntoTarget::create(canvas, brush), 10);
             // The frame shows the canvas before the brush lands in it, as drawing as it comes does.
             p.frame(Expect::Whole);
             brush->setPosition(20, 20);
             p.frame(Expect::Whole);
         }},
        {"a label's text changed",
         [](Play& p) {
             stage(p);
             const char* font = testFont();
             if (!font) return;
             auto* label = lark::Label::create("Hi", font, 20);
             label->setPosition(64, 70);
             p.root()->addChild(label);
             p.frame(Expect::Whole);
             label->setString("Ho!");
             p.frame(Expect::Part);
         }},
        {"a scroll view's clip changed",
         [](Play& p) {
             stage(p);
             auto* strip = lark::ScrollView::create(lark::Size(60, 40));
             strip->setPosition(20, 20);
             // The bar is 100 wide and centred at 40, so it runs from -10 to 90 and is cut on both
             // sides by the 60 wide view. Its visible edges are therefore set by the clip.
             block(strip->container(), {20, 20, 20, 255}, 40, 20, 100, 30);
             p.root()->addChild(strip);
             p.frame(Expect::Whole);
             // Nothing inside the strip moves, but 16 points of width are no longer shown, and the
             // stage behind them has to reappear.
             strip->setViewSize(lark::Size(44, 40));
             p.frame(Expect::Part);
             strip->setContentOffset({-6, 0});
             p.frame(Expect::Part);
         }},
        {"nothing changed",
         [](Play& p) {
             stage(p);
             p.frame(Expect::Whole);
             p.frame(Expect::Nothing);
             p.frame(Expect::Nothing);
         }},
        {"a node drawing with its own GL",
         [](Play& p) {
             Stage s = stage(p);
             auto* custom = CustomGlNode::create();
             custom->setPosition(60, 20);
             p.root()->addChild(custom, 1);
             p.frame(Expect::Whole);
             // Written straight to the field, so no setter reports a change. While a node draws
             // with its own GL, each frame is expected to be whole.
             custom->color = {0.9f, 0.1f, 0.9f, 1};
             p.frame(Expect::Whole);
             p.root()->removeChild(custom);
             // What the custom node drew was never recorded: this frame cannot trust the last.
             p.frame(Expect::Whole);
             // One whole frame without the custom node is enough of a base, and the next change is
             // redrawn in part again.
             s.red->setPosition(90, 50);
             p.frame(Expect::Part);
         }},
        {"the context recreated",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             // The new surface holds none of the last frame's pixels, so although no node changed
             // there is nothing a partial redraw could build on.
             p.recreateContext();
             p.frame(Expect::Whole);
             s.red->setPosition(90, 40);
             p.frame(Expect::Part);
         }},
        {"the frame resized",
         [](Play& p) {
             Stage s = stage(p);
             p.frame(Expect::Whole);
             // Both sides shrink to 0.75, so the design area keeps its shape and still fits
             // exactly. Each node lands on other pixels, hence a whole frame, and the move after
             // it checks damage at this scale.
             p.resize(96, 72);
             p.frame(Expect::Whole);
             s.red->setPosition(80, 40);
             p.frame(Expect::Part);
         }},
        {"the clear colour changed",
         [](Play& p) {
             Stage s = stage(p);
             // The backdrop would cover the clear colour completely, so it is taken away before
             // the first frame.
             p.root()->removeChild(s.back);
             p.frame(Expect::Whole);
             p.renderer().setClearColor({0.2f, 0.3f, 0.4f, 1});
             p.frame(Expect::Whole);
             p.frame(Expect::Nothing);
         }},
        {"the screen left and came back",
         [](Play& p) {
             stage(p);
             p.frame(Expect::Whole);
             // The request holds for one frame: with nothing changed, the frame after it draws
             // nothing.
             p.renderer().redrawWholeNextFrame();
             p.frame(Expect::Whole);
             p.frame(Expect::Nothing);
         }},
        {"a uniform of a node's program changed",
         [](Play& p) {
             Stage s = stage(p);
             auto* tint = lark::ShaderProgram::createWithSources(
                 lark::ShaderProgram::positionTextureColorVertex(),
                 "varying lowp vec4 v_color; varying mediump vec2 v_texCoord; uniform sampler2D u_texture;"
                 " uniform lowp float u_dim;"
                 " void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord) * u_dim; }");
             ASSERT_TRUE(tint);
             // A uniform starts at 0 in GL, which would make the block black, so it is set before
             // the first frame.
             tint->setUniform("u_dim", 1.0f);
             s.red->setShaderProgram(tint);
             p.frame(Expect::Whole);
             // Setting the value it already has is not a change and must not cost a redraw.
             tint->setUniform("u_dim", 1.0f);
             p.frame(Expect::Nothing);
             // The node itself is untouched, so the damage has to come from the uniform's new
             // value, and it covers only the block drawn with this program.
             tint->setUniform("u_dim", 0.5f);
             p.frame(Expect::Part);
         }},
        {"a picture changed among small ones of other textures drawn together",
         [](Play& p) {
             stage(p);
             lark::Texture2D* changing = rendertest::solidTexture(8, 8, {200, 30, 160, 255});
             for (int i = 0; i < 8; ++i) {
                 // Eight sprites of 8 x 8 stand 14 apart, so they do not overlap and can be drawn
                 // together. The odd ones share the texture that changes later, and each even one
                 // has its own.
                 auto* s = lark::Sprite::createWithTexture(
                     i % 2 ? changing : rendertest::solidTexture(8, 8, {20, static_cast<uint8_t>(30 * i), 90, 255}));
                 s->setPosition(8.0f + 14 * i, 86);
                 p.root()->addChild(s);
             }
             p.frame(Expect::Whole);
             const uint8_t green[8 * 8 * 4] = {};
             std::vector<uint8_t> pixels(green, green + sizeof green);
             // Every fourth byte from 1 is green and from 3 is alpha, so this makes a fully opaque
             // green picture.
             for (size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = pixels[i + 3] = 255;
             // The same texture object gets new content, so no sprite is told about it. All four
             // places that show it have to be redrawn.
             changing->initWithPremultipliedData(pixels.data(), 8, 8);
             p.frame(Expect::Part);
         }},
        {"a picture with an opaque inside moved over others",
         [](Play& p) {
             stage(p);
             // Low enough for the card to count: its opaque inside is 16 x 12, or 192 pixels of
             // the picture, and about 25.6 x 19.2 on screen.
             p.renderer().setOpaqueInteriorMinimum(100);
             lark::Image* image = rendertest::makeImage(24, 20, [](int x, int y) {
                 // The distance to the nearest side, 0 on the border. Alpha climbs 60, 100, 140,
                 // 180 over the outer four pixels and is 255 from there on.
                 int edge = std::min(std::min(x, 23 - x), std::min(y, 19 - y));
                 return lark::Color4B{static_cast<uint8_t>(x * 9), 200, static_cast<uint8_t>(y * 11),
                                      static_cast<uint8_t>(edge >= 4 ? 255 : 60 + edge * 40)};
             });
             auto* texture = new lark::Texture2D();
             texture->initWithImage(*image);
             image->release();
             auto* card = lark::Sprite::createWithTexture(texture);
             // The sprite holds its own reference by now, so the one from `new` can be given up.
             // Doing it before the sprite was created would destroy the texture.
             texture->release();
             card->setPosition(44.3f, 40.7f);
             card->setScale(1.6f);
             p.root()->addChild(card);
             p.frame(Expect::Whole);
             // With a scale of 1.6 and such positions the edges of the opaque inside fall between
             // pixels, where a border rounded the wrong way would show as a difference.
             card->setPosition(47.8f, 38.2f);
             p.frame(Expect::Part);
             // At this opacity no pixel of the card is opaque, so its inside has to be blended
             // with what lies under it again.
             card->setOpacity(180);
             p.frame(Expect::Part);
         }},
        {"changes in opposite corners",
         [](Play& p) {
             stage(p);
             auto* low = block(p.root(), {0, 0, 0, 255}, 6, 6, 8, 8);
             auto* high = block(p.root(), {0, 0, 0, 255}, 120, 88, 8, 8);
             p.frame(Expect::Whole);
             // Each block grows from 8 to 9.6 points. One rectangle around both would take about
             // nine tenths of the frame, so staying under half requires two separate ones.
             low->setScale(1.2f);
             high->setScale(1.2f);
             p.frame(Expect::Part);
         }},
    };
    return all;
}

// The parameter is an index into `stories()`, which both the test and its name look up.
class PartialRedraw : public ::testing::TestWithParam<size_t> {};

std::string storyName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "a node moved" becomes
    // "a_node_moved". The cast is needed because `isalnum` is undefined for negative characters.
    for (char c : std::string(stories()[info.param].name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

TEST_P(PartialRedraw, GivesThePixelsOfWholeFrames) {
    const Story& story = stories()[GetParam()];
    Play partial(Renderer::Redraw::Partial), whole(Renderer::Redraw::Whole);
    // One run is closed before the next opens, since both use the same texture and shader caches.
    for (Play* p : {&partial, &whole}) {
        if (!p->open()) GTEST_SKIP() << "no EGL display for an offscreen GL context; skipping";
        story.play(*p);
        p->close();
    }
    if (partial.frames_.empty()) GTEST_SKIP() << "nothing to draw here (no font)";
    ASSERT_EQ(partial.frames_.size(), whole.frames_.size());
    for (size_t f = 0; f < partial.frames_.size(); ++f) {
        const auto& a = partial.frames_[f];
        const auto& b = whole.frames_[f];
        ASSERT_EQ(a.size(), b.size());
        // Goes pixel by pixel, four bytes each, and stops at the first difference. The index gives
        // its place: pixel 261 is 2 rows of 128 plus 5, so (5, 2).
        for (size_t i = 0; i < a.size(); i += 4) {
            if (std::memcmp(&a[i], &b[i], 4) == 0) continue;
            int x = static_cast<int>(i / 4) % kWidth, y = static_cast<int>(i / 4) / kWidth;
            FAIL() << "frame " << f << " differs first at (" << x << ", " << y << "): partial "
                   << rendertest::pixelAt(a, kWidth, x, y) << ", whole " << rendertest::pixelAt(b, kWidth, x, y);
        }
        // Guards the reference: if the whole run skipped anything, equal pixels would prove
        // little.
        EXPECT_EQ(whole.redrawn_[f], 1.0f) << "frame " << f;
        switch (partial.expected_[f]) {
            case Expect::Whole:
                EXPECT_EQ(partial.redrawn_[f], 1.0f) << "frame " << f << " should be drawn whole";
                break;
            case Expect::Part:
                EXPECT_GT(partial.redrawn_[f], 0.0f) << "frame " << f << " changed something";
                // Half a screen is the limit for every partial frame, so a story's changes have to
                // stay small against 128 x 96.
                EXPECT_LT(partial.redrawn_[f], 0.5f) << "frame " << f << " should redraw only its change";
                EXPECT_GT(partial.draws_[f], 0) << "frame " << f;
                break;
            case Expect::Nothing:
                EXPECT_EQ(partial.redrawn_[f], 0.0f) << "frame " << f;
                EXPECT_EQ(partial.draws_[f], 0) << "frame " << f << " changed nothing and must not draw";
                break;
        }
    }
}

// One test per story, so a failure names the story and the others still run.
INSTANTIATE_TEST_SUITE_P(Stories, PartialRedraw, ::testing::Range<size_t>(0, stories().size()), storyName);

// --- the damage itself ----------------------------------------------------------------------

TEST(Damage, OverlappingRectanglesBecomeOneAndFarOnesStayApart) {
    lark::Damage d;
    d.add({0, 0, 10, 10});
    d.add({5, 5, 20, 20});
    d.add({100, 100, 110, 110});
    // An empty rectangle is ignored: it neither takes a slot nor stretches another one.
    d.add({});
    ASSERT_EQ(d.count, 2);
    // The first two join into 0..20 on both axes, which is 400, and the far one adds 100.
    EXPECT_EQ(d.area(), 20 * 20 + 10 * 10);
    // A rectangle that bridges the two joins all three.
    d.add({15, 15, 105, 105});
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.bounds(), (lark::PixelRect{0, 0, 110, 110}));
}

TEST(Damage, ManyScatteredChangesKeepAFewRectanglesThatCoverThemAll) {
    lark::Damage d;
    std::vector<lark::PixelRect> changes;
    // Nine 4 x 4 squares, 30 apart in x and stepping through y 0, 40 and 80, so no two touch. Any
    // joining comes from the limit on the count and not from overlap.
    for (int i = 0; i < 9; ++i) changes.push_back({i * 30, (i % 3) * 40, i * 30 + 4, (i % 3) * 40 + 4});
    for (const auto& r : changes) d.add(r);
    EXPECT_LE(d.count, lark::Damage::kMaxRects);
    for (const auto& r : changes) {
        bool covered = false;
        // Each change must lie inside a single rectangle, since joining can only enlarge the one
        // that took it in.
        for (int i = 0; i < d.count; ++i)
            covered = covered || (d.rects[i].x0 <= r.x0 && d.rects[i].y0 <= r.y0 && d.rects[i].x1 >= r.x1 &&
                                  d.rects[i].y1 >= r.y1);
        EXPECT_TRUE(covered) << r.x0 << "," << r.y0;
    }
    // The rectangles left must not overlap, or the shared pixels would be redrawn and counted
    // twice.
    for (int i = 0; i < d.count; ++i)
        for (int j = i + 1; j < d.count; ++j) EXPECT_FALSE(d.rects[i].intersects(d.rects[j]));
}

}  // namespace
