// The monkey hears of GL errors through PICNIC_GL_CHECK=1: the renderer then checks at the end
// of every frame and logs what a frame did wrong.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>

#include "device/OffscreenContext.h"
#include "render/GL.h"
#include "render/Renderer.h"

namespace {

TEST(GlCheck, AFrameThatMadeAGlErrorSaysSoWhenAsked) {
    // Read once per process, at the first frame's end: set before any frame (each CTest test
    // runs in a process of its own).
    setenv("PICNIC_GL_CHECK", "1", 1);
    auto context = lark::OffscreenContext::create(64, 64);
    if (!context) GTEST_SKIP() << "no offscreen GL context here";
    lark::Renderer renderer;
    ASSERT_TRUE(renderer.init());
    renderer.setViewport(lark::Viewport::wholeFrame(64, 64));

    renderer.beginFrame();
    renderer.endFrame();
    testing::internal::CaptureStderr();
    renderer.beginFrame();
    glEnable(0x7fff);   // not a capability: GL_INVALID_ENUM
    renderer.endFrame();
    renderer.beginFrame();
    renderer.endFrame();
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("OpenGL error 0x0500 in frame"), std::string::npos) << log;
    EXPECT_EQ(log.find("OpenGL error"), log.rfind("OpenGL error")) << "one error, one line:\n" << log;
}

}  // namespace
