/*
 * Keeps one texture per picture file in a map from resolved path to texture, which holds a
 * reference to each. A request by name resolves the path, answers from the map, or reads the file
 * and starts its decode. A second map holds an extra reference to the pictures kept ahead; since
 * the removal of unused textures goes by a count of 1, that reference alone spares them. keepAhead
 * must come first: it sets the list whose waiting names loadAhead then works through, a little per
 * call.
 */
#include "render/TextureCache.h"

#include "base/Log.h"
#include "render/Decoding.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "support/FileUtils.h"

namespace lark {

// Built on the first call; as a function-local static it is destroyed at process exit, which is
// when the destructor empties the cache.
TextureCache* TextureCache::instance() {
    static TextureCache cache;
    return &cache;
}

TextureCache::~TextureCache() {
    // Process exit: the GL names go with the process; the objects go now.
    gl::beginProcessExit();
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& name) const {
    return FileUtils::instance()->fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        log("TextureCache: empty file name");
        return nullptr;
    }
    float scale = 1;
    std::string path = FileUtils::instance()->fullPathForFilename(name, &scale);
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    // Reached on a cache miss only, so a listed or already cached picture writes no trace line.
    if (aheadInForce_ && aheadPaths_.count(path) == 0) Trace::line("picture", name);
    return load(path, name, scale);
}

Texture2D* TextureCache::load(const std::string& path, const std::string& name, float scale) {
    // Read and sized here, so a missing or unreadable file gives no texture as before; the
    // pixels are decoded on the pool, and the first draw waits for them if need be.
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    // The order matters: the size is read from the bytes only once the file has been read.
    if (!FileUtils::instance()->readFile(path, bytes) ||   // logged there
        !Image::readSize(bytes.data(), bytes.size(), width, height)) {
        log("TextureCache: cannot load %s", name.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    // The file is the reload source, so the pixels need not stay in memory.
    if (!texture->initWithDecoding(Decoding::start(std::move(bytes), path, size_t(width) * height * 4), width, height)) {
        log("TextureCache: cannot upload %s", name.c_str());
        texture->release();
        return nullptr;
    }
    texture->setSourceFile(path);
    texture->setContentScale(scale);
    // The reference from `new` passes to the map, so no retain is needed and a texture nobody else
    // holds has a count of 1.
    textures_[path] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    // The key is used as given, not resolved to a path.
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image, true)) {
        texture->release();
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    auto found = textures_.find(name);
    // The plain name goes first, to find textures cached under a free key; file names then match
    // by their resolved path.
    if (found == textures_.end()) found = textures_.find(keyFor(name));
    return found == textures_.end() ? nullptr : found->second;
}

// Gives back the list's own reference, if it has one. The path stays in aheadPaths_, so
// isKeptAhead still answers true for it.
void TextureCache::dropKeptAhead(Texture2D* texture) {
    for (auto it = keptAhead_.begin(); it != keptAhead_.end(); ++it) {
        if (it->second == texture) {
            keptAhead_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // The map is keyed by path, so finding a texture by pointer takes a walk. One that is not
    // cached is left untouched.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            dropKeptAhead(texture);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto found = textures_.find(name);
    if (found == textures_.end()) found = textures_.find(keyFor(name));
    if (found == textures_.end()) return;
    // Taken out before the erase, which invalidates `found`.
    Texture2D* texture = found->second;
    textures_.erase(found);
    dropKeptAhead(texture);
    texture->release();
}

bool TextureCache::removeTextureForKeyIfUnused(const std::string& name) {
    auto found = textures_.find(name);
    if (found == textures_.end()) found = textures_.find(keyFor(name));
    // A picture held ahead counts at least 2 and is refused here, so no entry of keptAhead_ can be
    // left pointing at a dropped texture.
    if (found == textures_.end() || found->second->referenceCount() != 1) return false;
    Texture2D* texture = found->second;
    textures_.erase(found);
    texture->release();
    return true;
}

void TextureCache::removeUnusedTextures() {
    // Kept ahead: held by the list too, so never only by the cache.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    keepAhead({});
    // Must follow keepAhead, which switches the list on even when it is empty; otherwise every
    // later load would be traced as left out.
    aheadInForce_ = false;
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
}

// --- pictures kept ahead --------------------------------------------------------------------

void TextureCache::keepAhead(const std::vector<std::string>& names) {
    std::unordered_set<std::string> paths;
    std::unordered_map<std::string, Texture2D*> kept;
    std::vector<std::string> waiting;
    for (const std::string& name : names) {
        std::string path = keyFor(name);
        // Names are compared after resolving, so two names of one file count once and take a
        // single reference.
        if (path.empty() || !paths.insert(path).second) continue;
        auto found = textures_.find(path);
        if (found != textures_.end()) {
            // Held before the old list lets go, so a picture on both stays.
            found->second->retain();
            kept[path] = found->second;
        } else {
            waiting.push_back(name);
        }
    }
    // A picture left out of the new list is not freed here: it stays cached until
    // removeUnusedTextures finds its count at 1.
    for (auto& entry : keptAhead_) entry.second->release();
    keptAhead_ = std::move(kept);
    aheadPaths_ = std::move(paths);
    aheadWaiting_ = std::move(waiting);
    aheadInForce_ = true;
}

// Walks the waiting names in order. With A cached, B not and C behind them, A is just retained, B
// starts decoding and reaches the limit of one, and the call returns 1 with C still waiting.
int TextureCache::loadAhead(const TimeBudget& budget) {
    int decoding = 0;
    for (auto& entry : keptAhead_) decoding += entry.second->isDecoding();
    int started = 0;
    size_t next = 0;
    size_t bytes = totalBytes();
    // The budget counts only after a first start, so a spent one still lets one decode begin.
    while (next < aheadWaiting_.size() && decoding < kAheadDecodes && (started == 0 || !budget.spent())) {
        const std::string& name = aheadWaiting_[next];
        float scale = 1;
        std::string path = FileUtils::instance()->fullPathForFilename(name, &scale);
        auto found = textures_.find(path);
        // A scene may have asked for it meanwhile.
        if (found == textures_.end() && bytes >= aheadBytes_) break;
        // Counted before the load, so a file that fails leaves the list instead of being tried
        // again on every call.
        ++next;
        Texture2D* texture = found != textures_.end() ? found->second : load(path, name, scale);
        // A path already held must not be retained again, as its single entry is released only
        // once.
        if (!texture || keptAhead_.count(path)) continue;
        if (found == textures_.end()) bytes += texture->bytesResident();
        texture->retain();
        keptAhead_[path] = texture;
        if (texture->isDecoding()) {
            ++decoding;
            ++started;
        }
    }
    // Erased only after the loop, because `name` refers into this vector.
    aheadWaiting_.erase(aheadWaiting_.begin(), aheadWaiting_.begin() + static_cast<std::ptrdiff_t>(next));
    return started;
}

bool TextureCache::isKeptAhead(const std::string& name) const { return aheadPaths_.count(keyFor(name)) != 0; }

void TextureCache::reloadAllTextures() {
    int failed = 0;
    for (Texture2D* texture : Texture2D::liveTextures())
        if (!texture->reload()) ++failed;
    if (failed) log("TextureCache: %d textures could not be reloaded", failed);
}

size_t TextureCache::totalBytes() const {
    size_t bytes = 0;
    for (Texture2D* texture : Texture2D::liveTextures()) bytes += texture->bytesResident();
    return bytes;
}

size_t TextureCache::cachedBytes() const {
    size_t bytes = 0;
    for (auto& entry : textures_) bytes += entry.second->bytesResident();
    return bytes;
}

}  // namespace lark
