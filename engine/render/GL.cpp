/*
 * Answers whether GL may be called at all, and drains pending GL errors into the log; both
 * `checkError` forms share one loop and differ only in the line they write.
 */
#include "render/GL.h"

#include "base/Log.h"

namespace lark {
namespace gl {

namespace {
bool gExiting = false;
}  // namespace

// The flag is tested first, so once exit has begun not even `glGetString` is called; that call
// gives null without a current context.
bool hasContext() { return !gExiting && glGetString(GL_VERSION) != nullptr; }

void beginProcessExit() { gExiting = true; }
bool isProcessExiting() { return gExiting; }

namespace {
// Bounded: a lost context may report errors forever.
template <typename Report>
bool reportErrors(Report report) {
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        report(error);
        any = true;
    }
    return any;
}
}  // namespace

bool checkError(const char* where) {
    return reportErrors([where](GLenum error) { log("OpenGL error 0x%04X in %s", error, where); });
}

bool checkError(const char* file, const char* function, int line) {
    return reportErrors(
        [=](GLenum error) { log("OpenGL error 0x%04X in %s %s %d", error, file, function, line); });
}

}  // namespace gl
}  // namespace lark
