/*
 * Compiles and links GLSL programs, holds the built-in shader sources and keeps what is needed to
 * make a program again in a new context. Setters only store a value and mark it dirty; use() binds
 * the program and uploads what is pending. A setter that changes something first has the renderer
 * draw a queued batch of this program, then takes a new state serial. Objects sit in a registry
 * from constructor to destructor, which is how a context loss reaches them.
 */
#include "render/ShaderProgram.h"

#include <algorithm>
#include <cstring>

#include "base/Log.h"
#include "render/GLState.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "support/FileUtils.h"

namespace lark {

namespace {

// One counter serves all programs, so two programs do not end up with the same serial unless it
// wraps. The first one handed out is 1.
unsigned nextStateSerial() {
    static unsigned serial = 0;
    return ++serial;
}

// The compiler's or linker's message about a shader or program, without the newlines GL
// info logs end in (log lines must not).
using InfoLogGetter = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);
std::string infoLog(GLuint object, InfoLogGetter get) {
    char message[1024] = {};
    get(object, sizeof message, nullptr, message);
    std::string text = message;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Never destroyed: the shader cache releases its programs during static destruction.
std::vector<ShaderProgram*>& registry() {
    static auto* live = new std::vector<ShaderProgram*>();
    return *live;
}

// The attribute names here and in the other vertex shaders must match those build() binds to fixed
// slots; u_mvp is the name use() sends the matrix to.
const char kPositionTextureColorVertex[] = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// With colour and texel both premultiplied, their product is too: a texel (0.5, 0, 0, 0.5) under a
// white vertex at half opacity gives (0.25, 0, 0, 0.25).
const char kPositionTextureColorFragment[] = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char kPositionColorVertex[] = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
}
)";

const char kPositionColorFragment[] = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// The unit rides in z: the quad's position is its x and y alone.
const char kMixedTexturesVertex[] = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump float v_unit;
void main() {
    gl_Position = u_mvp * vec4(a_position.xy, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_unit = a_position.z;
}
)";

GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log("ShaderProgram: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
            infoLog(shader, glGetShaderInfoLog).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* ShaderProgram::positionTextureColorVertex() { return kPositionTextureColorVertex; }
const char* ShaderProgram::positionTextureColorFragment() { return kPositionTextureColorFragment; }
const char* ShaderProgram::positionColorVertex() { return kPositionColorVertex; }
const char* ShaderProgram::positionColorFragment() { return kPositionColorFragment; }
const char* ShaderProgram::mixedTexturesVertex() { return kMixedTexturesVertex; }

std::string ShaderProgram::mixedTexturesFragment(int textures) {
    // GLSL ES 1.00 indexes samplers with constants only, so the unit is picked by comparisons;
    // the colour is the default program's, texel for texel.
    std::string source =
        "precision mediump float;\n"
        "varying lowp vec4 v_color;\n"
        "varying mediump vec2 v_texCoord;\n"
        "varying mediump float v_unit;\n"
        "uniform sampler2D u_textures[" + std::to_string(textures) + "];\n"
        "void main() {\n"
        "    vec4 texel;\n";
    for (int i = 0; i < textures; ++i) {
        std::string unit = std::to_string(i);
        // The limits lie halfway between units, so a slightly inexact interpolated v_unit still
        // picks the right one. For 4 textures the tests are below 0.5, 1.5 and 2.5, and the last
        // unit takes the plain else, so texel is set on every path.
        source += i == 0 ? "    if (v_unit < 0.5) " : i < textures - 1 ? "    else if (v_unit < " + unit + ".5) " : "    else ";
        source += "texel = texture2D(u_textures[" + unit + "], v_texCoord);\n";
    }
    source += "    gl_FragColor = v_color * texel;\n}\n";
    return source;
}

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertex, const std::string& fragment) {
    return createAutoreleasedWith<ShaderProgram>(
        [&](ShaderProgram& o) { return o.initWithSources(vertex, fragment); });
}

ShaderProgram* ShaderProgram::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    return createAutoreleasedWith<ShaderProgram>(
        [&](ShaderProgram& o) { return o.initWithFiles(vertexFile, fragmentFile); });
}

// Registered before any source is set, so livePrograms() can hold programs that were never built;
// reload() returns false for those.
ShaderProgram::ShaderProgram() : stateSerial_(nextStateSerial()) { registry().push_back(this); }

ShaderProgram::~ShaderProgram() {
    auto& live = registry();
    live.erase(std::find(live.begin(), live.end(), this));
    // Comes before the GL program and the second texture go, since a queued batch may still need
    // them to be drawn.
    Renderer::forgetProgram(this);
    if (program_ && !gl::isProcessExiting()) {
        glstate::forgetProgram(program_);
        glDeleteProgram(program_);
    }
    if (texture1_) texture1_->release();
}

// The registry itself, not a copy: creating or destroying a program while looping over it
// invalidates the iterators.
const std::vector<ShaderProgram*>& ShaderProgram::livePrograms() { return registry(); }

bool ShaderProgram::initWithSources(const std::string& vertex, const std::string& fragment) {
    // Stored before building, so reload() can try again even after a build that failed.
    vertexSource_ = vertex;
    fragmentSource_ = fragment;
    if (program_) {
        // The state cache must forget the name first: GL may give it to the next program, which
        // could then pass for already bound.
        glstate::forgetProgram(program_);
        glDeleteProgram(program_);
    }
    program_ = 0;
    return build();
}

bool ShaderProgram::initWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* files = FileUtils::instance();
    std::string vertex = files->getString(vertexFile);
    std::string fragment = files->getString(fragmentFile);
    if (vertex.empty() || fragment.empty()) {
        log("ShaderProgram: cannot read %s or %s", vertexFile.c_str(), fragmentFile.c_str());
        return false;
    }
    return initWithSources(vertex, fragment);
}

bool ShaderProgram::build() {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource_);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at link time, so they are bound before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
    // The program keeps what it needs; the shader objects can go now.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("ShaderProgram: program does not link: %s", infoLog(program, glGetProgramInfoLog).c_str());
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    mvpLocation_ = glGetUniformLocation(program, "u_mvp");
    // use() compares serials, so any serial other than 0 now counts as new and the fresh program
    // gets its matrix.
    mvpSerial_ = 0;
    // Samplers never change unit, so they are set once here.
    glstate::checkContext();
    // glUniform calls act on the program in use, so it must be bound before the samplers are set.
    glstate::useProgram(program);
    GLint unit0 = glGetUniformLocation(program, "u_texture");
    if (unit0 >= 0) glUniform1i(unit0, 0);
    GLint unit1 = glGetUniformLocation(program, "u_texture1");
    if (unit1 >= 0) glUniform1i(unit1, 1);
    // Eight is the largest mix. The 4-texture program gets units 0 to 3 and the loop stops at 4; a
    // program without the array stops at 0.
    for (int i = 0; i < 8; ++i) {
        GLint unit = glGetUniformLocation(program, ("u_textures[" + std::to_string(i) + "]").c_str());
        if (unit < 0) break;
        glUniform1i(unit, i);
    }
    // A new link may move locations and starts uniforms at zero, so each stored value is looked up
    // again and marked for sending. This is how values survive a reload.
    for (Uniform& u : uniforms_) {
        u.location = glGetUniformLocation(program, u.name.c_str());
        u.dirty = true;
    }
    gl::checkError("ShaderProgram link");
    return true;
}

bool ShaderProgram::reload() {
    // Not deleted, because in the new context the old name may belong to another object.
    program_ = 0;   // abandoned with its context
    if (vertexSource_.empty()) return false;
    return build();
}

GLint ShaderProgram::uniformLocation(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

// Finds the entry by name, returns early if nothing changed, and otherwise stores the value for
// the next use(). An int comes in intValue with count 0 and null values, hence the checks on
// bytes; other kinds come as 1 to 16 floats.
void ShaderProgram::set(const std::string& name, Kind kind, int intValue, const float* values, int count) {
    Uniform* u = nullptr;
    for (Uniform& candidate : uniforms_) {
        if (candidate.name == name) {
            u = &candidate;
            break;
        }
    }
    // The floats are compared bit for bit, so 0.0 and -0.0 count as different values.
    const size_t bytes = sizeof(float) * static_cast<size_t>(count);
    // The same value again changes nothing, so an unchanged frame stays unchanged.
    if (u && u->kind == kind && u->intValue == intValue && (bytes == 0 || std::memcmp(u->values, values, bytes) == 0))
        return;
    // A queued batch must draw with the value it was queued with.
    Renderer::flushIfPending(this);
    if (!u) {
        uniforms_.emplace_back();
        u = &uniforms_.back();
        u->name = name;
        u->location = program_ ? glGetUniformLocation(program_, name.c_str()) : -1;
        if (program_ && u->location < 0) log("ShaderProgram: no active uniform %s", name.c_str());
    }
    u->kind = kind;
    u->intValue = intValue;
    if (bytes > 0) std::memcpy(u->values, values, bytes);
    u->dirty = true;
    stateSerial_ = nextStateSerial();
}

void ShaderProgram::setUniform(const std::string& name, int value) { set(name, Kind::Int, value, nullptr, 0); }

void ShaderProgram::setUniform(const std::string& name, float value) { set(name, Kind::Float, 0, &value, 1); }

void ShaderProgram::setUniform(const std::string& name, float x, float y) {
    const float v[] = {x, y};
    set(name, Kind::Vec2, 0, v, 2);
}

void ShaderProgram::setUniform(const std::string& name, float x, float y, float z, float w) {
    const float v[] = {x, y, z, w};
    set(name, Kind::Vec4, 0, v, 4);
}

// The 16 floats are copied, so the caller's array need not outlive the call.
void ShaderProgram::setUniformMatrix4(const std::string& name, const float* columnMajor16) {
    set(name, Kind::Mat4, 0, columnMajor16, 16);
}

void ShaderProgram::setTexture1(Texture2D* texture) {
    if (texture == texture1_) return;
    // The queued batch was meant for the old texture, so it is drawn before the swap.
    Renderer::flushIfPending(this);
    assignRetained(texture1_, texture);
    stateSerial_ = nextStateSerial();
}

void ShaderProgram::send(Uniform& u) {
    // Cleared even for a uniform the program lacks, so it is not tried again at each use; build()
    // marks it once more.
    u.dirty = false;
    if (u.location < 0) return;
    switch (u.kind) {
        case Kind::Int: glUniform1i(u.location, u.intValue); break;
        case Kind::Float: glUniform1f(u.location, u.values[0]); break;
        case Kind::Vec2: glUniform2f(u.location, u.values[0], u.values[1]); break;
        case Kind::Vec4: glUniform4f(u.location, u.values[0], u.values[1], u.values[2], u.values[3]); break;
        // OpenGL ES 2.0 accepts only GL_FALSE for transpose, so matrices must arrive column-major.
        case Kind::Mat4: glUniformMatrix4fv(u.location, 1, GL_FALSE, u.values); break;
    }
}

// Uniform values live in the GL program object and are still there after other programs were used,
// so only a new serial or a dirty value causes an upload. The caller must change the serial
// whenever the matrix changes, or the old matrix stays. texture1_ is not bound here.
void ShaderProgram::use(const float* mvp, unsigned mvpSerial) {
    glstate::useProgram(program_);
    if (mvpLocation_ >= 0 && mvpSerial != mvpSerial_) {
        glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp);
        mvpSerial_ = mvpSerial;
    }
    for (Uniform& u : uniforms_)
        if (u.dirty) send(u);
}

}  // namespace lark
