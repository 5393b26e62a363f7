/*
 * Looks shader programs up by key, building the two defaults and the mixed-texture ones when they
 * are first asked for. Each entry in the map and in mixed_ holds one reference, while textured_
 * and colored_ are plain shortcuts into the map that must change whenever it does. After a context
 * loss the rebuild walks the list of live programs, not the map, so programs held elsewhere come
 * back too.
 */
#include "render/ShaderCache.h"

#include "base/Log.h"
#include "render/GL.h"
#include "render/ShaderProgram.h"

namespace lark {

ShaderCache* ShaderCache::instance() {
    static ShaderCache cache;
    return &cache;
}

ShaderCache::~ShaderCache() {
    // Process exit: as TextureCache, no GL call from here on.
    gl::beginProcessExit();
    // With the exit flag set first, a program destroyed by this purge skips its glDeleteProgram.
    purge();
}

ShaderProgram* ShaderCache::buildDefault(const std::string& key) {
    auto* program = new ShaderProgram();
    bool ok = key == kPositionTextureColor
                  ? program->initWithSources(ShaderProgram::positionTextureColorVertex(),
                                             ShaderProgram::positionTextureColorFragment())
                  : program->initWithSources(ShaderProgram::positionColorVertex(),
                                             ShaderProgram::positionColorFragment());
    if (!ok) {
        log("ShaderCache: the default program %s failed", key.c_str());
        program->release();
        return nullptr;
    }
    // The reference from new passes to the map, so nothing is retained here, unlike in
    // addProgram().
    programs_[key] = program;
    (key == kPositionTextureColor ? textured_ : colored_) = program;
    return program;
}

ShaderProgram* ShaderCache::programForKey(const std::string& key) {
    auto found = programs_.find(key);
    if (found != programs_.end()) return found->second;
    if (key == kPositionTextureColor || key == kPositionColor) return buildDefault(key);
    return nullptr;
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    if (!program) {
        log("ShaderCache: no program to keep under %s", key.c_str());
        return;
    }
    // Retained before the old entry is released: adding the program already kept under this key
    // must not drop its last reference.
    program->retain();
    if (key == kPositionTextureColor) textured_ = program;
    if (key == kPositionColor) colored_ = program;
    auto found = programs_.find(key);
    if (found != programs_.end()) {
        found->second->release();
        found->second = program;
    } else {
        programs_[key] = program;
    }
}

void ShaderCache::removeProgram(const std::string& key) {
    auto found = programs_.find(key);
    if (found == programs_.end()) return;
    // The shortcuts hold no reference, so one left behind could point to a deleted program. Once
    // cleared, the next request for that default builds it again.
    if (found->second == textured_) textured_ = nullptr;
    if (found->second == colored_) colored_ = nullptr;
    found->second->release();
    programs_.erase(found);
}

ShaderProgram* ShaderCache::mixedTextures(int textures) {
    // 3 textures give index 2 and a program of 1 << 2 = 4 samplers; 5 to 8 give index 3 and 8
    // samplers.
    int index = textures <= 2 ? 1 : textures <= 4 ? 2 : 3;
    if (!mixed_[index]) {
        auto* program = new ShaderProgram();
        if (!program->initWithSources(ShaderProgram::mixedTexturesVertex(),
                                      ShaderProgram::mixedTexturesFragment(1 << index))) {
            log("ShaderCache: the program for %d textures failed", 1 << index);
            program->release();
            return nullptr;
        }
        mixed_[index] = program;
    }
    return mixed_[index];
}

bool ShaderCache::loadDefaultShaders() {
    return positionTextureColor() != nullptr && positionColor() != nullptr;
}

void ShaderCache::reloadDefaultShaders() {
    int failed = 0;
    for (ShaderProgram* program : ShaderProgram::livePrograms())
        if (!program->reload()) ++failed;
    if (failed) log("ShaderCache: %d programs could not be rebuilt", failed);
    // The loop rebuilds existing objects only; a default that was never made, or was removed, is
    // built here.
    loadDefaultShaders();
}

void ShaderCache::purge() {
    for (auto& entry : programs_) entry.second->release();
    programs_.clear();
    textured_ = colored_ = nullptr;
    for (ShaderProgram*& program : mixed_) {
        if (program) program->release();
        program = nullptr;
    }
}

}  // namespace lark
