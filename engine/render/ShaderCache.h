#pragma once
// Shader programs shared by key: the engine's defaults and any program the game adds.
//
// The two defaults are made on first use in the current context: `kPositionTextureColor`
// (sprites, labels, particles) and `kPositionColor` (colour layers); so are the renderer's
// programs for batches that mix 2, 4 or 8 textures (`mixedTextures`, see Renderer.h). A custom program built
// once is kept under its own key, so later users find it instead of compiling it again.
//
// After a context loss `reloadDefaultShaders()` rebuilds every live program in place, the
// defaults and the custom ones (they keep their sources and uniform values), so nodes keep
// the program objects they hold. It belongs to Renderer::handleContextRecreated.
//
// Ownership: the cache retains the programs it holds until `purge()` or process exit (see
// GL.h: no GL call is made then).
//
//     auto* cache = lark::ShaderCache::instance();
//     lark::ShaderProgram* p = cache->programForKey("ScribbleAlphaTestShader");
//     if (!p) {
//         p = lark::ShaderProgram::createWithSources(vertex, fragment);
//         cache->addProgram(p, "ScribbleAlphaTestShader");
//     }
#include <string>
#include <unordered_map>

namespace lark {

class ShaderProgram;

class ShaderCache {
public:
    static constexpr const char* kPositionTextureColor = "position-texture-color";
    static constexpr const char* kPositionColor = "position-color";

    static ShaderCache* instance();

    /// The program under `key`, or null. The default keys are built on first request.
    ShaderProgram* programForKey(const std::string& key);
    /// Keeps `program` under `key` (retained), replacing what was there. Null is refused.
    void addProgram(ShaderProgram* program, const std::string& key);
    void removeProgram(const std::string& key);

    /// Builds the default programs if they are missing (needs a current context).
    bool loadDefaultShaders();
    /// Rebuilds every live program in the current context (see above).
    void reloadDefaultShaders();
    /// Releases every program held (tests tear down their context with this).
    void purge();

    /// The defaults without a lookup by key (the renderer asks for them per draw).
    ShaderProgram* positionTextureColor() {
        return textured_ ? textured_ : programForKey(kPositionTextureColor);
    }
    ShaderProgram* positionColor() { return colored_ ? colored_ : programForKey(kPositionColor); }
    /// The program that draws quads of up to `textures` textures (2, 4 or 8: rounded up), the
    /// unit of each in its vertices' z. Null when it cannot be built.
    ShaderProgram* mixedTextures(int textures);

private:
    ShaderCache() = default;
    ~ShaderCache();
    ShaderProgram* buildDefault(const std::string& key);

    std::unordered_map<std::string, ShaderProgram*> programs_;
    ShaderProgram* textured_ = nullptr;   // also in programs_
    ShaderProgram* colored_ = nullptr;
    ShaderProgram* mixed_[4] = {};       // 2, 4 and 8 textures (index 1, 2, 3); owned
};

}  // namespace lark
