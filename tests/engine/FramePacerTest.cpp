// The frame pacer keeps drawing at most one frame ahead of the rasteriser.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "device/FramePacer.h"
#include "device/OffscreenContext.h"

namespace {

struct Fences {
    PFNEGLCREATESYNCKHRPROC create =
        reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
    PFNEGLGETSYNCATTRIBKHRPROC status =
        reinterpret_cast<PFNEGLGETSYNCATTRIBKHRPROC>(eglGetProcAddress("eglGetSyncAttribKHR"));
    PFNEGLDESTROYSYNCKHRPROC destroy =
        reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
};

// A frame with real work for the rasteriser: many full-screen blended clears are cheap, so
// many scissored clears of the whole frame.
void heavyFrame(int width, int height) {
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < 40; ++i) {
        glScissor(0, 0, width, height);
        glClearColor((i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

TEST(FramePacerTest, AfterAPresentEveryEarlierFrameIsDone) {
    auto context = lark::OffscreenContext::create(1024, 768);
    ASSERT_TRUE(context);
    Fences fences;
    ASSERT_TRUE(fences.create && fences.status && fences.destroy) << "EGL fences are missing";
    EGLDisplay display = eglGetCurrentDisplay();

    lark::FramePacer pacer;
    for (int frame = 0; frame < 8; ++frame) {
        heavyFrame(1024, 768);
        glFlush();
        // A marker behind this frame: it must be done once the next frame has been presented.
        EGLSyncKHR marker = fences.create(display, EGL_SYNC_FENCE_KHR, nullptr);
        ASSERT_NE(marker, EGL_NO_SYNC_KHR);
        pacer.framePresented();
        heavyFrame(1024, 768);
        glFlush();
        pacer.framePresented();
        EGLint signalled = 0;
        fences.status(display, marker, EGL_SYNC_STATUS_KHR, &signalled);
        EXPECT_EQ(signalled, EGL_SIGNALED_KHR) << "frame " << frame << " was still queued";
        fences.destroy(display, marker);
    }
    pacer.reset();
}

TEST(FramePacerTest, WithoutAContextItDoesNothingHarmful) {
    lark::FramePacer pacer;
    pacer.framePresented();
    pacer.reset();
    pacer.reset();
    EXPECT_EQ(pacer.waits(), 0);
}

}  // namespace
