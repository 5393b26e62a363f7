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
// Pictures kept ahead. A scene's pictures take time to decode and upload, too much for the
// frame that changes scenes. `keepAhead(names)` names the pictures of the scenes about to come
// (the one coming and the one expected after it, say): from then on each is kept, spared by
// removeUnusedTextures, until a later call leaves it out, and those not cached yet are loaded
// between frames by `loadAhead`, a few decodes at a time, so the scene that shows them finds
// them decoded and uploaded, as far as a byte limit on the live textures allows (past it the
// rest waits, and is decoded when shown). A picture asked for while a list is kept, and not on
// it, is decoded at that moment: addImage writes the trace line "picture NAME" for it, so a
// test can tell that a list left out a picture its scene shows.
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
//     cache->keepAhead({"bg/next_scene.jpg", "ui/btn_next.png"});   // then, between frames:
//     cache->loadAhead(lark::TimeBudget::of(0.001));
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/TimeBudget.h"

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

    // --- pictures kept ahead (see above) -------------------------------------------------
    /// Decodes of pictures kept ahead running at once at most, so they never crowd the pool
    /// (nor hold several pictures' pixels at once).
    static constexpr int kAheadDecodes = 1;
    /// Loading ahead starts no picture once the live textures take this many bytes together
    /// (the rest waits, or is decoded when shown), so two scenes' pictures never add up past
    /// what one heavy scene takes.
    static constexpr size_t kDefaultAheadBytes = size_t(64) << 20;
    void setAheadByteLimit(size_t bytes) { aheadBytes_ = bytes; }
    size_t aheadByteLimit() const { return aheadBytes_; }
    /// From now on exactly these pictures are kept ahead (the list of the call before is
    /// dropped, each picture on both lists staying).
    void keepAhead(const std::vector<std::string>& names);
    /// Starts loading pictures kept ahead that are not cached yet while fewer than
    /// kAheadDecodes of them decode, the byte limit allows and `budget` lasts (one at least,
    /// unless the limit is reached); the number started.
    int loadAhead(const TimeBudget& budget);
    /// Pictures kept ahead not loaded yet.
    size_t aheadWaiting() const { return aheadWaiting_.size(); }
    /// On the list in force, loaded yet or not.
    bool isKeptAhead(const std::string& name) const;

    size_t cachedCount() const { return textures_.size(); }
    /// GPU bytes of every live texture, cached or not.
    size_t totalBytes() const;
    /// GPU bytes of the cached textures only.
    size_t cachedBytes() const;

private:
    TextureCache() = default;
    ~TextureCache();
    std::string keyFor(const std::string& name) const;
    Texture2D* load(const std::string& path, const std::string& name, float scale);
    void dropKeptAhead(Texture2D* texture);

    std::unordered_map<std::string, Texture2D*> textures_;
    // Kept ahead: every listed path, the textures held (retained) and the names still to load.
    bool aheadInForce_ = false;
    std::unordered_set<std::string> aheadPaths_;
    std::unordered_map<std::string, Texture2D*> keptAhead_;
    std::vector<std::string> aheadWaiting_;
    size_t aheadBytes_ = kDefaultAheadBytes;
};

}  // namespace lark
