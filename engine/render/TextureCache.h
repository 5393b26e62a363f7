#pragma once
// Textures loaded from files, shared by everything that shows them.
//
// `addImage(name)` resolves the name through FileUtils (relative names live under the
// resource root, in the chosen set of pictures when it has the file), and caches the texture
// by that full path, so every sprite of one file shares one texture; the texture's content
// scale is that of the file found (2 for a picture of the 2x set), so its size in points is
// the design size whichever set it came from. The texture comes back at once with its size; its pixels are decoded
// on other threads (see Texture2D), so a scene that asks for many pictures does not decode
// them one after another. Asking again while it decodes gives the same texture. `removeUnusedTextures()` drops cached textures that nothing else holds
// (their reference count is 1: only the cache); scenes call it when they enter the stage.
//
// After the drawing context was lost and recreated, `reloadAllTextures()` re-uploads every
// live texture (cached or not: labels, render textures, textures made from images) in
// place, so nodes keep the same Texture2D objects and need no rebuilding. It belongs to the
// sequence Renderer::handleContextRecreated runs.
//
// Ownership: the cache retains what it caches; callers that keep a texture beyond the frame
// retain it themselves (sprites do). At process exit the cache releases what it still holds
// (without GL calls, see GL.h), so no host or test has to empty it by hand.
//
//     auto* cache = lark::TextureCache::instance();
//     lark::Texture2D* tex = cache->addImage("hamburger_images/plate0.png");  // null if missing
//     cache->removeUnusedTextures();
//     size_t bytes = cache->totalBytes();
#include <cstddef>
#include <string>
#include <unordered_map>

namespace lark {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* instance();

    /// The cached texture of the file, loading it on first use; null (logged) when the file
    /// is missing, not a PNG/JPEG picture or too large. Not retained for the caller.
    Texture2D* addImage(const std::string& name);
    /// Caches a texture made from `image` under `key` (any string), or returns the texture
    /// already cached under it. Its pixels are kept for reloads.
    Texture2D* addImage(const Image& image, const std::string& key);
    /// The cached texture of a name (resolved as addImage does), or null.
    Texture2D* textureForKey(const std::string& name) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    /// Drops the cached texture of a name only when nothing but the cache holds it, so a
    /// picture still on show keeps being shared; true when it was dropped.
    bool removeTextureForKeyIfUnused(const std::string& name);
    /// Drops every cached texture only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    /// Re-uploads every live texture into the current context (see above).
    void reloadAllTextures();

    size_t cachedCount() const { return textures_.size(); }
    /// GPU bytes of every live texture, cached or not.
    size_t totalBytes() const;
    /// GPU bytes of the cached textures only.
    size_t cachedBytes() const;

private:
    TextureCache() = default;
    ~TextureCache();
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace lark
