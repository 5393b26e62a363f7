/*
 * Exercises GL contexts directly: colours cleared with plain GL calls are read back, two contexts
 * are kept apart, destroyed or impossible ones refuse, and nodes are built with no context
 * current. The fixture's tests share context_, whose size is kWidth x kHeight. GL calls go to the
 * context made current last, and create() makes its new one current, so makeCurrent() must come
 * before drawing to an older one.
 */
#include <GLES2/gl2.h>
#include <SDL.h>

#include "RenderTestSupport.h"
#include "device/WindowContext.h"
#include "nodes/Label.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/GL.h"

namespace {

using rendertest::ContextTest;
using rendertest::Rgba;

TEST_F(ContextTest, ClearedDefaultFramebufferReadsBackItsColour) {
    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The far corner shows that the clear reaches across the frame; 0.5 is 127.5 of 255, so 127
    // and 128 both pass.
    Rgba c = readAt(kWidth - 1, kHeight - 1);
    EXPECT_TRUE(rendertest::near(c, {255, 128, 0, 255}, 1)) << c;
}

TEST_F(ContextTest, ReadbackRowsAreBottomUp) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // A clear obeys the scissor, and GL counts its rows from the bottom, so rows 0..9 turn green
    // and the rest stay black.
    glScissor(0, 0, kWidth, 10);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_TRUE(rendertest::near(readAt(5, 2), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(rendertest::near(readAt(5, kHeight - 2), {0, 0, 0, 255}, 1));
}

TEST_F(ContextTest, TwoContextsKeepTheirOwnPixels) {
    auto other = lark::OffscreenContext::create(16, 16);
    ASSERT_TRUE(other);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(context_->makeCurrent());
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> small;
    // other is not current here; readPixels must fetch its own pixels all the same.
    ASSERT_TRUE(other->readPixels(small));
    EXPECT_TRUE(rendertest::near(rendertest::pixelAt(small, 16, 3, 3), {0, 0, 255, 255}, 1));
    // Destroying one context must leave the other readable.
    other.reset();
    EXPECT_TRUE(rendertest::near(readAt(3, 3), {255, 0, 0, 255}, 1));
}

TEST_F(ContextTest, DestroyedContextRefusesWork) {
    context_->destroy();
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(context_->isValid());
    EXPECT_FALSE(context_->makeCurrent());
    EXPECT_FALSE(context_->readPixels(rgba));
    auto again = lark::OffscreenContext::create(8, 8);
    EXPECT_TRUE(again) << "a new context after the last one was destroyed";
}

TEST(OffscreenContext, NonPositiveSizeGivesNoContext) {
    EXPECT_FALSE(lark::OffscreenContext::create(0, 10));
    EXPECT_FALSE(lark::OffscreenContext::create(10, -1));
}

TEST(WithoutContext, NodesKeepTheirSizesAndRenderTexturesStayClear) {
    if (lark::gl::hasContext()) GTEST_SKIP() << "a GL context is current";
    // The nodes made below are autoreleased; this pool, popped at the end, lets them go.
    lark::AutoreleasePool::push();
    auto* sprite = lark::Sprite::createWithTexture(rendertest::solidTexture(12, 7, {1, 2, 3, 255}));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->contentSize(), lark::Size(12, 7));
    // The size given here fixes the label's size, so the check does not hang on the text or the
    // font file.
    auto* label = lark::Label::create("abc", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf", 20,
                                      lark::Size(90, 30), lark::TextAlignment::Left);
    EXPECT_EQ(label->contentSize(), lark::Size(90, 30));
    auto* rt = lark::RenderTexture::create(8, 4);
    ASSERT_TRUE(rt);
    rt->begin();
    rt->end();
    lark::Image* image = rt->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 8);
    EXPECT_EQ(image->pixelAt(1, 1).a, 0);
    image->release();
    lark::AutoreleasePool::pop();
}

TEST(WindowContext, WindowGetsAnEs2ContextThatDrawsAndReadsBack) {
    // The offscreen video driver needs no display, so this runs on any machine. The GL
    // library stays loaded for the process: unloading it terminates an EGL display, where
    // Mesa leaks a little.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The video subsystem comes first, as SDL loads a GL library only once video is up.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0)
        GTEST_SKIP() << "no SDL video here: " << SDL_GetError();
    auto window = lark::WindowContext::create("test", 64, 48);
    if (!window) GTEST_SKIP() << "no SDL window with an ES 2 context here; skipping";
    EXPECT_EQ(window->width(), 64);
    EXPECT_EQ(window->height(), 48);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> rgba;
    // Read before swap(): what the back buffer holds after a swap is undefined.
    ASSERT_TRUE(window->readPixels(rgba));
    EXPECT_TRUE(rendertest::near(rendertest::pixelAt(rgba, 64, 10, 10), {0, 255, 0, 255}, 1));
    window->swap();
    window->destroy();
    EXPECT_FALSE(window->makeCurrent());
}

}  // namespace
