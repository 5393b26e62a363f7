#pragma once
// The GL state the engine binds most, cached so that a draw binds only what changed: the
// program, the 2D textures of units 0 to 7, blending on or off and its function, the array
// and element buffers, and which of the three vertex attributes are enabled.
//
// Every engine call that changes one of these goes through here (the renderer's batches,
// texture uploads, shader set-up), so the cache stays true. GL code of its own that binds
// any of them directly tells the cache afterwards with `invalidate()` (or
// Renderer::invalidateState), or binds through these functions instead. Deleting a texture,
// program or buffer goes through `forget...` first, since GL unbinds a deleted name and may
// hand the same number out again.
//
// The cache belongs to one context: `checkContext()` forgets it when another context is
// current (a recreated context, another test's context); the renderer checks at every frame
// and texture uploads before they bind. `invalidate()` forgets it too. Rendering-thread only.
//
//     lark::glstate::useProgram(program);
//     lark::glstate::bindTexture(0, texture->name());
//     lark::glstate::setBlending(true);
//     lark::glstate::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
//     glDrawArrays(...);
#include "render/GL.h"

namespace lark {
namespace glstate {

/// The vertex attributes of the engine's shaders, as a mask for `enableAttributes`.
enum Attribute : unsigned {
    kPositionBit = 1u << 0,
    kColorBit = 1u << 1,
    kTexCoordBit = 1u << 2,
    kAllAttributes = kPositionBit | kColorBit | kTexCoordBit,
};

void useProgram(GLuint program);
/// Binds `texture` to GL_TEXTURE_2D of `unit`. The active unit is left at `unit`.
void bindTexture(unsigned unit, GLuint texture);
/// Binds textures[i] to unit i for i < count (at most 8), touching only the units that differ;
/// the active unit is left at 0.
void bindTextures(const GLuint* textures, unsigned count);
void setBlending(bool on);
void blendFunc(GLenum src, GLenum dst);
void bindArrayBuffer(GLuint buffer);
void bindElementBuffer(GLuint buffer);
/// Exactly the attributes in `mask` are enabled afterwards (attribute i is bit i).
void enableAttributes(unsigned mask);

/// A name is about to be deleted.
void forgetTexture(GLuint texture);
void forgetProgram(GLuint program);
void forgetBuffer(GLuint buffer);

/// Something changed GL state behind the cache: every next call binds again.
void invalidate();
/// Forgets the cache if the current context is not the one it describes (cheap, not free:
/// once per frame or upload, not per call).
void checkContext();

/// The current context, as something to compare (names belong to the context that made them).
const void* currentContext();

/// GL calls the cache made since the process started (for tests of what a draw binds).
unsigned long long callsMade();

}  // namespace glstate
}  // namespace lark
