#pragma once
// A linked GLSL ES 1.00 program (vertex + fragment shader) with the engine's conventions.
//
// Attributes are bound before linking: "a_position" = 0 (vec4; x, y, z), "a_color" = 1
// (vec4, normalised bytes, premultiplied), "a_texCoord" = 2 (vec2). Built-in uniforms the
// renderer sets: "u_mvp" (mat4, projection of world points), "u_texture" (sampler, texture
// unit 0: the drawn node's texture) and, when the program declares it, "u_texture1"
// (sampler, texture unit 1: the texture given by `setTexture1`). The engine's vertex shader
// passes "v_color" (vec4) and "v_texCoord" (vec2) to the fragment shader, so a custom
// fragment shader only needs those two varyings:
//
//     varying lowp vec4 v_color;
//     varying mediump vec2 v_texCoord;
//     uniform sampler2D u_texture;    // the node's own texture (unit 0)
//     uniform sampler2D u_texture1;   // a second picture, e.g. a mask (unit 1)
//     void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord)
//                                  * texture2D(u_texture1, v_texCoord).a; }
//
// The renderer's own programs for batches that mix textures (`mixedTexturesVertex`,
// `mixedTexturesFragment(n)`) read the texture's unit from the vertex's z, which every node
// leaves 0 and the renderer sets per quad, and sample "u_textures[i]" (sampler array, units
// 0 to n-1, set here once).
//
// Extra uniforms are set by name at any time; the value is kept and sent when the program
// next draws (a batch already queued with the old value is drawn first), and sent again
// after a context loss. Programs keep their sources, so `reload()` rebuilds them in place.
//
// Ownership: the program owns its GL objects, its kept sources and uniform values, and
// retains its unit-1 texture. Nodes retain the program they draw with; ShaderCache retains
// programs by key.
//
//     auto* mask = lark::ShaderProgram::createWithSources(
//         lark::ShaderProgram::positionTextureColorVertex(), maskFragmentSource);
//     lark::ShaderCache::instance()->addProgram(mask, "MaskShader");
//     mask->setUniform("u_alphaValue", 0.1f);
//     mask->setTexture1(maskTexture);
//     sprite->setShaderProgram(mask);
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/GL.h"

namespace lark {

class Texture2D;

class ShaderProgram : public Ref {
public:
    enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

    /// A linked program, autoreleased; null (logged with the compiler's message) on failure.
    static ShaderProgram* createWithSources(const std::string& vertex, const std::string& fragment);
    /// Sources read through FileUtils (relative names under the resource root).
    static ShaderProgram* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);

    ShaderProgram();
    ~ShaderProgram() override;
    bool initWithSources(const std::string& vertex, const std::string& fragment);
    bool initWithFiles(const std::string& vertexFile, const std::string& fragmentFile);

    /// The engine's shaders: position + texture + colour, and position + colour.
    static const char* positionTextureColorVertex();
    static const char* positionTextureColorFragment();
    static const char* positionColorVertex();
    static const char* positionColorFragment();
    /// The engine's program for quads of up to `textures` (2 to 8) textures in one draw.
    static const char* mixedTexturesVertex();
    static std::string mixedTexturesFragment(int textures);

    GLuint program() const { return program_; }
    /// -1 when the program has no such active uniform.
    GLint uniformLocation(const char* name) const;
    bool hasUniform(const char* name) const { return uniformLocation(name) >= 0; }

    void setUniform(const std::string& name, int value);
    void setUniform(const std::string& name, bool value) { setUniform(name, value ? 1 : 0); }
    void setUniform(const std::string& name, float value);
    void setUniform(const std::string& name, float x, float y);
    void setUniform(const std::string& name, Vec2 value) { setUniform(name, value.x, value.y); }
    void setUniform(const std::string& name, float x, float y, float z, float w);
    void setUniformMatrix4(const std::string& name, const float* columnMajor16);

    /// The texture bound to unit 1 while this program draws (null: none). Retained.
    void setTexture1(Texture2D* texture);
    Texture2D* texture1() const { return texture1_; }

    /// Rebuilds the program in the current context from its kept sources and sends every
    /// kept uniform again (after a context loss; the old GL names are abandoned).
    bool reload();

    /// Changes whenever a uniform value or the unit-1 texture changes (process-wide unique),
    /// so the renderer can tell a draw with this program from the same draw a frame ago.
    unsigned stateSerial() const { return stateSerial_; }

    /// Every program alive (ShaderCache reloads them all).
    static const std::vector<ShaderProgram*>& livePrograms();

    // --- for the renderer ---------------------------------------------------------------
    /// glUseProgram, then the pending uniform values; `mvp` is sent when its serial changed.
    void use(const float* mvp, unsigned mvpSerial);

private:
    enum class Kind { Int, Float, Vec2, Vec4, Mat4 };
    struct Uniform {
        std::string name;
        GLint location = -1;
        Kind kind = Kind::Float;
        int intValue = 0;
        float values[16] = {};
        bool dirty = true;
    };

    bool build();
    /// Keeps `count` values (or `intValue`) of uniform `name`; a value that differs is sent
    /// when the program next draws.
    void set(const std::string& name, Kind kind, int intValue, const float* values, int count);
    void send(Uniform& u);

    GLuint program_ = 0;
    GLint mvpLocation_ = -1;
    unsigned mvpSerial_ = 0;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<Uniform> uniforms_;
    Texture2D* texture1_ = nullptr;
    unsigned stateSerial_ = 0;
};

}  // namespace lark
