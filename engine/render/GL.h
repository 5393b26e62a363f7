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
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace lark {
namespace gl {

/// True when a GL context is current on this thread. Without one (unit tests of game logic
/// that never draw) textures keep their sizes but get no GL name, and drawing does nothing.
bool hasContext();

/// Logs "OpenGL error 0x%04X in <where>" for each pending GL error; true when there was one.
bool checkError(const char* where);

}  // namespace gl
}  // namespace lark
