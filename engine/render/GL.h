#pragma once
// The OpenGL ES 2.0 API as the engine uses it.
//
// Every engine file that calls GL includes this header, never the system headers directly.
//
// Context loss: GL objects die with their context. Engine objects that own GL names
// (Texture2D, ShaderProgram, RenderTexture, Renderer) keep what they need to make them
// again and re-make them in place when asked (Renderer::handleContextRecreated runs the
// whole sequence); a stale name is abandoned, never deleted, as it may already belong to
// something else in the new context.
//
// Process exit: the texture and shader caches release what they hold when the process
// ends, so leak checks see nothing left behind. By then the context is usually gone (or its
// driver is shutting down), and every name dies with the process anyway, so the caches first
// call `beginProcessExit()`: from then on GL objects are abandoned, never deleted, and no GL
// call is made.
//
//     if (lark::gl::hasContext()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
//     lark::gl::checkError("my upload");   // logs and answers true on any pending error
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace lark {
namespace gl {

/// True when a GL context is current on this thread. Without one (unit tests of game logic
/// that never draw) textures keep their sizes but get no GL name, and drawing does nothing.
bool hasContext();

/// Logs "OpenGL error 0x%04X in <where>" for each pending GL error; true when there was one.
bool checkError(const char* where);
/// The same with the place as "FILE FUNCTION LINE", for code that names where it stands:
/// `lark::gl::checkError(__FILE__, __func__, __LINE__)`.
bool checkError(const char* file, const char* function, int line);

/// The process is ending (see above); `hasContext()` is false from now on.
void beginProcessExit();
bool isProcessExiting();

}  // namespace gl
}  // namespace lark
