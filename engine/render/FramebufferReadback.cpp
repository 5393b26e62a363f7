/*
 * Copies a framebuffer's pixels into the caller's vector by binding it briefly, then putting back
 * the earlier binding and pack alignment whether or not the read worked.
 */
#include "render/FramebufferReadback.h"

#include <GLES2/gl2.h>

#include "base/Log.h"

namespace lark {

bool readFramebuffer(unsigned framebuffer, int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    GLint previousFbo = 0, previousAlignment = 4;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Under an alignment of 8, a row of 3 pixels (12 bytes) would be written 16 bytes apart,
    // overrunning the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    GLenum error = glGetError();
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    if (error != GL_NO_ERROR) {
        log("readPixels: GL error 0x%04X", error);
        return false;
    }
    return true;
}

}  // namespace lark
