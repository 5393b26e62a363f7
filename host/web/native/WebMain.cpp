// The web host's native side: the entry points the page (host/web/page/host.js) calls, each
// handing its call to the engine's host facade (engine/platform/Host.h), and the page's WebGL
// context. The page owns the frame loop (the browser's animation frames), the input, the life
// cycle, the storage and the device services; this file only forwards.
//
// Files: the packed assets are unpacked by the page under /assets, the writable folder is
// /data (the page keeps it in IndexedDB). Touches arrive in the canvas's pixels, origin top-left.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "shell/AppDelegate.h"
#include "base/Log.h"
#include "platform/Host.h"
#include "scene/View.h"
#include "support/FileUtils.h"
#include "utils/KelVisibleRect.h"

namespace {

constexpr const char* kCanvas = "#picnic-canvas";
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gContext = 0;

lark::Host* host() { return lark::Host::instance(); }

// A context on the page's canvas: a new one at the first start and after a lost one came back
// (a restored canvas hands out its context again, with nothing of the old one's objects).
bool makeContext() {
    if (gContext) emscripten_webgl_destroy_context(gContext);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = true;
    // The last frame stays: shots read it, and the renderer redraws only what changed
    // (WebSurfaceAge.cpp).
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = true;
    gContext = emscripten_webgl_create_context(kCanvas, &attributes);
    if (gContext <= 0) {
        gContext = 0;
        return false;
    }
    return emscripten_webgl_make_context_current(gContext) == EMSCRIPTEN_RESULT_SUCCESS;
}

lark::Application* makeApplication() { return new AppDelegate(); }

// The page keeps the writable folder in IndexedDB (host.js, `store`).
EM_JS(int, web_may_write, (const char* path, double bytes), {
    var host = Module.picnicHost;
    return host && host.mayWrite ? (host.mayWrite(UTF8ToString(path), bytes) ? 1 : 0) : 1;
});
EM_JS(void, web_changed, (const char* path), {
    var host = Module.picnicHost;
    if (host && host.changed) host.changed(UTF8ToString(path));
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void picnic_set_paths(const char* assets, const char* writable) {
    lark::FileUtils::instance()->setKeeper(
        {[](const std::string& path, size_t bytes) { return web_may_write(path.c_str(), double(bytes)) != 0; },
         [](const std::string& path) { web_changed(path.c_str()); }});
    host()->setPaths(assets, writable);
}

EMSCRIPTEN_KEEPALIVE void picnic_set_trace(int on) { lark::Trace::setEnabled(on != 0); }

EMSCRIPTEN_KEEPALIVE void picnic_set_frame_delta(double seconds) { host()->setFrameDelta(seconds); }

EMSCRIPTEN_KEEPALIVE void picnic_set_dpi(int dpi) { host()->setDpi(dpi); }

/// The renderer initialisation: the first start, or the restart after a lost context came
/// back. False when the canvas gives no WebGL context.
EMSCRIPTEN_KEEPALIVE int picnic_start(int width, int height) {
    if (!makeContext()) {
        lark::log("web: the canvas gives no WebGL context");
        return 0;
    }
    host()->start(width, height, makeApplication);
    return 1;
}

/// The pictures' scale the game will choose at its start on a canvas of that size, before any
/// file is there: the page downloads that set only. The start's own steps
/// (AppDelegate::applicationDidFinishLaunching): the no-border fit of the real design area.
EMSCRIPTEN_KEEPALIVE float picnic_picture_scale(int width, int height) {
    lark::View view;
    view.setFrameSize(float(width), float(height));
    namespaceKel::KelVisibleRect::setupVisibleRect(view.frameSize(), AppDelegate::designSize());
    lark::Size real = namespaceKel::KelVisibleRect::getRealDesignSize();
    view.setDesignResolutionSize(real.width, real.height, lark::ResolutionPolicy::NoBorder);
    return lark::FileUtils::instance()->scaleFor(view.scaleX());
}

/// The pictures' scale the game chose at its start (FileUtils::contentScale).
EMSCRIPTEN_KEEPALIVE float picnic_content_scale() { return lark::FileUtils::instance()->contentScale(); }

EMSCRIPTEN_KEEPALIVE void picnic_resize(int width, int height) { host()->resize(width, height); }

EMSCRIPTEN_KEEPALIVE void picnic_frame() { host()->renderFrame(); }

EMSCRIPTEN_KEEPALIVE int picnic_is_ended() { return host()->isEnded() ? 1 : 0; }

/// phase: 0 began, 1 moved, 2 ended, 3 cancelled.
EMSCRIPTEN_KEEPALIVE void picnic_touch(int phase, int id, float x, float y) {
    static const lark::Host::TouchPhase kPhases[] = {lark::Host::TouchPhase::Began, lark::Host::TouchPhase::Moved,
                                                    lark::Host::TouchPhase::Ended,
                                                    lark::Host::TouchPhase::Cancelled};
    if (phase < 0 || phase > 3) return;
    host()->touch(kPhases[phase], 1, &id, &x, &y);
}

EMSCRIPTEN_KEEPALIVE int picnic_key(int code) { return host()->keyDown(code) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void picnic_pause() { host()->pause(); }

EMSCRIPTEN_KEEPALIVE void picnic_resume() { host()->resume(); }


/// The last frame's figures (engine/platform/Host.h's stats line); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* picnic_stats() {
    static std::string line;
    line = host()->statsLine();
    return line.c_str();
}

}  // extern "C"
