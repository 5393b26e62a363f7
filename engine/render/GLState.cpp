/*
 * Wraps the GL binding calls with a process-wide record of what was last set, and skips a call
 * whose value is already known to be in force. A setter fetches the record through `cache()`,
 * compares, and on a difference makes the GL call, counts it and stores the new value. Forgetting
 * only lowers a "known" flag, so the cost of rebinding falls on the next setter that needs that
 * value. GL state is never queried, so a binding made elsewhere goes unnoticed until
 * `invalidate()`.
 */
#include "render/GLState.h"

#include <EGL/egl.h>

namespace lark {
namespace glstate {

namespace {

// Every unit a fragment shader of OpenGL ES 2.0 is sure to have (the renderer binds up to 8).
constexpr unsigned kCachedUnits = 8;
constexpr unsigned kAttributes = 3;

struct Cache {
    EGLContext context = EGL_NO_CONTEXT;
    bool known = false;   // false: nothing below may be trusted
    GLuint program = 0;
    unsigned activeUnit = 0;
    GLuint textures[kCachedUnits] = {};
    bool blending = false;
    GLenum blendSrc = 0, blendDst = 0;
    GLuint arrayBuffer = 0, elementBuffer = 0;
    unsigned attributes = 0;
    // Each field is known on its own once bound after an invalidation.
    bool programKnown = false, unitKnown = false, blendingKnown = false, blendFuncKnown = false;
    bool texturesKnown[kCachedUnits] = {};
    bool arrayKnown = false, elementKnown = false, attributesKnown = false;
};

Cache gCache;
unsigned long long gCalls = 0;

// After an invalidation the first access wipes the record and ties it to the context current at
// that moment. The wipe lowers the per-field flags too, so each setter calls GL once before it may
// skip again.
Cache& cache() {
    if (!gCache.known) {
        gCache = Cache();
        gCache.context = eglGetCurrentContext();
        gCache.known = true;
    }
    return gCache;
}

void activate(Cache& c, unsigned unit) {
    if (c.unitKnown && c.activeUnit == unit) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    ++gCalls;
    c.activeUnit = unit;
    c.unitKnown = true;
}

}  // namespace

void useProgram(GLuint program) {
    Cache& c = cache();
    if (c.programKnown && c.program == program) return;
    glUseProgram(program);
    ++gCalls;
    c.program = program;
    c.programKnown = true;
}

void bindTexture(unsigned unit, GLuint texture) {
    Cache& c = cache();
    // Units past the cached ones are bound afresh on each call, as there is no slot to compare
    // with.
    if (unit >= kCachedUnits) {
        activate(c, unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        ++gCalls;
        return;
    }
    if (c.texturesKnown[unit] && c.textures[unit] == texture) {
        // Even when the texture is already there the unit must become active, because a caller's
        // following texture upload acts on the active unit.
        activate(c, unit);
        return;
    }
    activate(c, unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    ++gCalls;
    c.textures[unit] = texture;
    c.texturesKnown[unit] = true;
}

void bindTextures(const GLuint* textures, unsigned count) {
    Cache& c = cache();
    // Counting down ends on unit 0, so the final `activate` is often free: with units 0 and 1 both
    // changed, the order 1, 0 needs no third switch.
    for (unsigned unit = count; unit-- > 0;) {
        if (unit < kCachedUnits && c.texturesKnown[unit] && c.textures[unit] == textures[unit]) continue;
        bindTexture(unit, textures[unit]);
    }
    activate(c, 0);
}

void setBlending(bool on) {
    Cache& c = cache();
    if (c.blendingKnown && c.blending == on) return;
    if (on) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    ++gCalls;
    c.blending = on;
    c.blendingKnown = true;
}

void blendFunc(GLenum src, GLenum dst) {
    Cache& c = cache();
    if (c.blendFuncKnown && c.blendSrc == src && c.blendDst == dst) return;
    glBlendFunc(src, dst);
    ++gCalls;
    c.blendSrc = src;
    c.blendDst = dst;
    c.blendFuncKnown = true;
}

void bindArrayBuffer(GLuint buffer) {
    Cache& c = cache();
    if (c.arrayKnown && c.arrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    ++gCalls;
    c.arrayBuffer = buffer;
    c.arrayKnown = true;
}

void bindElementBuffer(GLuint buffer) {
    Cache& c = cache();
    if (c.elementKnown && c.elementBuffer == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    ++gCalls;
    c.elementBuffer = buffer;
    c.elementKnown = true;
}

void enableAttributes(unsigned mask) {
    Cache& c = cache();
    const unsigned want = mask & kAllAttributes;
    // XOR leaves the bits that must change: going from 7 to 3 gives 4, so only attribute 2 is
    // disabled. With nothing known, all three are set explicitly.
    const unsigned differ = c.attributesKnown ? (want ^ c.attributes) : kAllAttributes;
    for (unsigned i = 0; i < kAttributes; ++i) {
        if (!((differ >> i) & 1u)) continue;
        if ((want >> i) & 1u) glEnableVertexAttribArray(i); else glDisableVertexAttribArray(i);
        ++gCalls;
    }
    c.attributes = want;
    c.attributesKnown = true;
}

// The units are marked unknown rather than 0, so a new texture given the same number is really
// bound instead of being taken for the old one.
void forgetTexture(GLuint texture) {
    Cache& c = cache();
    for (unsigned i = 0; i < kCachedUnits; ++i)
        if (c.textures[i] == texture) c.texturesKnown[i] = false;
}

void forgetProgram(GLuint program) {
    Cache& c = cache();
    if (c.program == program) c.programKnown = false;
}

void forgetBuffer(GLuint buffer) {
    Cache& c = cache();
    if (c.arrayBuffer == buffer) c.arrayKnown = false;
    if (c.elementBuffer == buffer) c.elementKnown = false;
}

void invalidate() { gCache.known = false; }

void checkContext() {
    if (gCache.known && eglGetCurrentContext() != gCache.context) gCache.known = false;
}

const void* currentContext() { return eglGetCurrentContext(); }

unsigned long long callsMade() { return gCalls; }

}  // namespace glstate
}  // namespace lark
