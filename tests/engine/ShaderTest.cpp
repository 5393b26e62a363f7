/*
 * Draws small scenes with hand-written fragment shaders and compares pixels read back from the
 * frame, so a program is judged by what reaches the screen. Two shaders carry most of the work:
 * one masks by a second texture, the other multiplies by a uniform that can change between draws.
 * The remaining tests ask the program cache, the attribute slots and the refusal of bad sources
 * directly. Programs have to be created after the fixture has a GL context, and a uniform set on a
 * program applies to the draws that follow it.
 */
#include "RenderTestSupport.h"
#include "nodes/Sprite.h"
#include "render/ShaderProgram.h"

namespace {

using lark::Color4B;
using lark::ShaderCache;
using lark::ShaderProgram;
using lark::Sprite;
using rendertest::kTolerance;
using rendertest::near;
using rendertest::RenderTest;

// The node's texture masked by the alpha of a second texture on unit 1.
const char* kMaskFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord) * texture2D(u_texture1, v_texCoord).a;
}
)";

// The node's texture times a uniform colour, or black when u_off is set.
const char* kTintFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
uniform bool u_off;
void main() {
    vec4 c = v_color * texture2D(u_texture, v_texCoord) * u_tint;
    gl_FragColor = u_off ? vec4(0.0, 0.0, 0.0, 1.0) : c;
}
)";

using Shader = RenderTest;

// White leaves a sampled texel at 1.0 in each channel, so the pixel on screen is just the factor
// the fragment shader multiplies in.
Sprite* whiteSquare(float x, float y) {
    auto* s = Sprite::createWithTexture(rendertest::solidTexture(20, 20, {255, 255, 255, 255}));
    s->setPosition({x, y});
    return s;
}

TEST_F(Shader, CustomFragmentShaderSamplesTheSecondTextureOnUnitOne) {
    ShaderProgram* mask = ShaderProgram::createWithSources(ShaderProgram::positionTextureColorVertex(), kMaskFragment);
    ASSERT_TRUE(mask);
    // Both halves are black and differ only in alpha, so a shader that used the mask's colour
    // instead of its alpha would draw the left half black too.
    lark::Image* halves = rendertest::makeImage(20, 20, [](int x, int) {
        return x < 10 ? Color4B{0, 0, 0, 255} : Color4B{0, 0, 0, 0};
    });
    auto* maskTexture = new lark::Texture2D();
    maskTexture->initWithImage(*halves);
    halves->release();
    mask->setTexture1(maskTexture);
    // The test gives up its own reference before anything is drawn, so the program has to keep the
    // texture alive.
    maskTexture->release();

    Sprite* s = whiteSquare(64, 48);   // x 54..74
    s->setShaderProgram(mask);
    auto px = frame(s);
    // x 58 is 4 pixels into the square, in the mask columns with alpha 255, and stays white. x 70
    // is 16 pixels in, where alpha 0 brings the product to zero and the black clear colour shows.
    EXPECT_TRUE(near(at(px, 58, 48), {255, 255, 255, 255}, kTolerance)) << at(px, 58, 48);
    EXPECT_TRUE(near(at(px, 70, 48), {0, 0, 0, 255}, kTolerance)) << at(px, 70, 48);
}

TEST_F(Shader, UniformChangedBetweenDrawsAppliesToLaterDrawsOnly) {
    ShaderProgram* tint = ShaderProgram::createWithSources(ShaderProgram::positionTextureColorVertex(), kTintFragment);
    ASSERT_TRUE(tint);
    // Both sprites share one texture and one program, which leaves the uniform as the only reason
    // to split the batch.
    lark::Texture2D* texture = rendertest::solidTexture(20, 20, {255, 255, 255, 255});
    auto* a = Sprite::createWithTexture(texture);
    auto* b = Sprite::createWithTexture(texture);
    a->setPosition({30, 48});
    b->setPosition({90, 48});
    a->setShaderProgram(tint);
    b->setShaderProgram(tint);
    // The frame is driven by hand because the uniform has to change between the two visits, which
    // one call of frame() leaves no room for.
    renderer_->beginFrame();
    tint->setUniform("u_tint", 1.f, 0.f, 0.f, 1.f);
    a->visit(*renderer_, lark::AffineTransform::identity(), true);
    // If the first sprite's quad were still waiting and picked up this value, it would come out
    // green. The two draw calls expected below show that it went out with red.
    tint->setUniform("u_tint", 0.f, 1.f, 0.f, 1.f);
    b->visit(*renderer_, lark::AffineTransform::identity(), true);
    renderer_->endFrame();
    std::vector<uint8_t> px;
    context_->readPixels(px);
    EXPECT_TRUE(near(at(px, 30, 48), {255, 0, 0, 255}, kTolerance)) << at(px, 30, 48);
    EXPECT_TRUE(near(at(px, 90, 48), {0, 255, 0, 255}, kTolerance)) << at(px, 90, 48);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 2);

    // u_tint is still green from the frame before, so a bool that did not reach the shader would
    // show as a green pixel.
    tint->setUniform("u_off", true);
    EXPECT_TRUE(near(at(frame(a), 30, 48), {0, 0, 0, 255}, kTolerance));
}

TEST_F(Shader, CustomProgramsAreFoundByKeyAndDefaultsExist) {
    ShaderCache* cache = ShaderCache::instance();
    EXPECT_TRUE(cache->programForKey(ShaderCache::kPositionTextureColor));
    EXPECT_TRUE(cache->programForKey(ShaderCache::kPositionColor));
    EXPECT_EQ(cache->programForKey("ScribbleAlphaTestShader"), nullptr);
    ShaderProgram* p = ShaderProgram::createWithSources(ShaderProgram::positionTextureColorVertex(), kMaskFragment);
    cache->addProgram(p, "ScribbleAlphaTestShader");
    // Draining drops the pool's reference, so the count of 1 below is the cache's own.
    lark::AutoreleasePool::current().drain();
    EXPECT_EQ(cache->programForKey("ScribbleAlphaTestShader"), p) << "the cache keeps it alive";
    EXPECT_EQ(p->referenceCount(), 1u);
    // This gives up the last reference counted above, so p must not be used from here on.
    cache->removeProgram("ScribbleAlphaTestShader");
    EXPECT_EQ(cache->programForKey("ScribbleAlphaTestShader"), nullptr);
}

TEST_F(Shader, BrokenSourcesGiveNoProgram) {
    EXPECT_EQ(ShaderProgram::createWithSources(ShaderProgram::positionTextureColorVertex(), "void main() { oops }"),
              nullptr);
    // Each stage can compile alone here. The failure comes at linking, because the fragment shader
    // reads v_color and v_texCoord and this vertex shader declares neither.
    EXPECT_EQ(ShaderProgram::createWithSources("attribute vec4 a_position; void main() {}", kMaskFragment), nullptr);
    EXPECT_EQ(ShaderProgram::createWithFiles("/no/such.vert", "/no/such.frag"), nullptr);
}

TEST_F(Shader, AttributesAreBoundToTheEngineSlots) {
    ShaderProgram* p = ShaderProgram::createWithSources(ShaderProgram::positionTextureColorVertex(), kMaskFragment);
    ASSERT_TRUE(p);
    // GL answers -1 for a name that is not an active attribute, so these checks also show that the
    // three inputs are in use.
    EXPECT_EQ(glGetAttribLocation(p->program(), "a_position"), 0);
    EXPECT_EQ(glGetAttribLocation(p->program(), "a_color"), 1);
    EXPECT_EQ(glGetAttribLocation(p->program(), "a_texCoord"), 2);
    EXPECT_GE(p->uniformLocation("u_mvp"), 0);
    EXPECT_TRUE(p->hasUniform("u_texture1"));
    EXPECT_FALSE(p->hasUniform("u_nothing"));
}

TEST_F(Shader, ProgramsAndTheirUniformsSurviveAContextLoss) {
    ShaderProgram* tint = ShaderProgram::createWithSources(ShaderProgram::positionTextureColorVertex(), kTintFragment);
    ASSERT_TRUE(tint);
    ShaderCache::instance()->addProgram(tint, "tint");
    // Set once, before the loss. A newly linked program starts with its uniforms at zero, so the
    // second frame is blue only if the value is put back.
    tint->setUniform("u_tint", 0.f, 0.f, 1.f, 1.f);
    Sprite* s = whiteSquare(64, 48);
    s->setShaderProgram(tint);
    EXPECT_TRUE(near(at(frame(s), 64, 48), {0, 0, 255, 255}, kTolerance));

    // A fatal assertion inside a helper returns only from that helper. The wrapper stops this test
    // as well.
    ASSERT_NO_FATAL_FAILURE(recreateContext());
    EXPECT_TRUE(near(at(frame(s), 64, 48), {0, 0, 255, 255}, kTolerance));
    EXPECT_EQ(ShaderCache::instance()->programForKey("tint"), tint);
}

}  // namespace
