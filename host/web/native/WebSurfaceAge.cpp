// The page's surface age, in place of the engine's EGL one (render/SurfaceAge.h), which the web
// build leaves out: the page's context is made through the HTML5 API (WebMain.cpp), not EGL, and
// asks for a preserved drawing buffer, so the canvas holds the last frame: the renderer can
// redraw only what changed, as on a device.
#include <emscripten/html5.h>

#include "render/SurfaceAge.h"

namespace lark {

int currentSurfaceAge() {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context <= 0 || emscripten_is_webgl_context_lost(context)) return 0;
    EmscriptenWebGLContextAttributes attributes;
    if (emscripten_webgl_get_context_attributes(context, &attributes) != EMSCRIPTEN_RESULT_SUCCESS) return 0;
    return attributes.preserveDrawingBuffer ? 1 : 0;
}

}  // namespace lark
