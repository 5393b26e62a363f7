#include "render/GL.h"

#include "base/Log.h"

namespace lark {
namespace gl {

namespace {
bool gExiting = false;
}  // namespace

bool hasContext() { return !gExiting && glGetString(GL_VERSION) != nullptr; }

void beginProcessExit() { gExiting = true; }
bool isProcessExiting() { return gExiting; }

bool checkError(const char* where) {
    bool any = false;
    // Bounded: a lost context may report errors forever.
    for (int i = 0; i < 8; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        log("OpenGL error 0x%04X in %s", error, where);
        any = true;
    }
    return any;
}

}  // namespace gl
}  // namespace lark
