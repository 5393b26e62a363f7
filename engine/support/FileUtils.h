#pragma once
// Files: the packaged resources, the writable directory and whole-file access.
//
// Resources are read-only files under the resource root (the project's `assets/` folder;
// the host sets it, tests may point it elsewhere). The reading functions look a relative
// name up under the root and use an absolute path (the engine's and the host's own: the
// writable directory, the storage path) as it is; a relative name with a ".." component
// (most often a name from a data file glued to a folder) is refused with a log line, so no
// resource name can lead out of the folder it was meant for. The writing functions (createDirectory,
// removeFile, writeFileAtomically) take paths as given. The writable directory holds what
// the game keeps (settings, favorites index); it is created on first use and its path ends
// with '/'. Every engine reader of whole files (images, fonts, shaders, JSON, property
// lists) and every atomic writer goes through this class.
//
// Reads take regular files only: the descriptor is opened without waiting (O_NONBLOCK) and
// looked at (fstat) before a byte is read, so a FIFO, a device or a folder is refused at
// once and no read can wait forever or run without end. What the game keeps lies in folders
// anyone may have changed; it is read with `ReadLimits` that also refuse a link as the last
// component and a file larger than the reader can use, checked before reading.
//
// Pictures come in sets: the design-size pictures under the root itself, and sets drawn larger
// for screens with more pixels per design point, each in a folder under the root that mirrors
// the design set's names (by default one set, `2x/`, at twice the size: "2x/bg/sky.jpg" is
// "bg/sky.jpg" drawn 2048 x 1536 instead of 1024 x 768). `chooseContentScale` picks the set
// once at start from the screen's pixels per point; from then on a relative name (or a path
// under the root) resolves to the chosen set's file when the set has one, and to the design
// set's otherwise, and `fullPathForFilename(name, &scale)` says which: the pixels per point of
// the file found. Textures size themselves in points by it, so layouts never change.
//
// Writes that must survive a kill go through `writeFileAtomically`: a temporary file next to
// the target ("NAME.tmp") is made new and exclusive (a stale one, or a link planted there,
// is removed first, never followed), written, synced and renamed over the target (which
// replaces the target's own directory entry, never what a link there points to), and the
// directory is synced, so the target holds the old bytes or the new ones, never a mixture.
// Failures are logged and returned as false or empty results. The one instance owns only
// the two folder paths and the keeper; what is read belongs to the caller.
//
// A host that keeps the files somewhere besides the process's file system as well (a browser
// page keeps the writable folder in IndexedDB) sets a `Keeper`: it hears of every file this
// class wrote or removed, and may refuse a write it knows it cannot keep (a full quota), which
// then fails as a write to a full disk does, leaving the old file whole. Set it before the game
// writes anything; it is called on the writing thread.
//
//     auto* files = lark::FileUtils::instance();
//     files->chooseContentScale(view->scaleX());         // once, at start: 2 on a 2048 x 1536 screen
//     float scale = 1;
//     std::string sky = files->fullPathForFilename("bg/sky.jpg", &scale);   // ".../2x/bg/sky.jpg", 2
//     std::string json = files->getString("configs/icechestItems.json");
//     std::vector<uint8_t> png;
//     if (!files->readFile(path, png, lark::ReadLimits::keptFile(64 << 20))) return;   // logged
//     files->writeFileAtomically(files->writablePath() + "favadata.plist", text);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lark {

/// What a read accepts beyond a regular file.
struct ReadLimits {
    size_t maxBytes = 0;       // a larger file is refused before it is read; 0: any size
    bool followLinks = true;   // false: a link as the last component is refused

    /// A file the game kept: no link, at most `maxBytes`.
    static ReadLimits keptFile(size_t maxBytes) { return {maxBytes, false}; }
};

class FileUtils {
public:
    static FileUtils* instance();

    /// Defaults to $PICNIC_ASSETS, else the nearest `assets/` folder above the executable
    /// or the working directory; an empty `dir` restores the default. Ends with '/'.
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot();
    /// `name` under the resource root, or `name` itself when absolute (or empty); "" (logged)
    /// for a relative name with a ".." component; in the chosen set of pictures when it has the
    /// file (above). `scale`, when given, receives the pixels per point of the file: the set's
    /// scale, else 1.
    std::string fullPathForFilename(const std::string& name, float* scale = nullptr);
    /// Whether `name` has a ".." component.
    static bool climbsOut(const std::string& name);

    /// A set of the pictures drawn at `scale` (a whole number above 1) times the design size,
    /// in `folder` under the resource root (ending with '/').
    struct PictureSet {
        float scale;
        std::string folder;
    };
    /// The sets there may be; by default {2, "2x/"}. Takes effect at the next choice.
    void setPictureSets(std::vector<PictureSet> sets);
    /// Picks the pictures for a screen showing `pixelsPerPoint` pixels per design point: the
    /// scale nearest to it among 1 (the design-size set) and the sets whose folder is there
    /// (half-way keeps the smaller: up to 1.5 keeps the design set, more takes the 2x set). The
    /// scale chosen, which `contentScale()` keeps from then on. Called once at start, before
    /// the first picture is loaded.
    float chooseContentScale(float pixelsPerPoint);
    /// The scale that choice would take were every set's folder there, changing nothing: for a
    /// host that fetches only the chosen set's files (the web page asks before it downloads).
    float scaleFor(float pixelsPerPoint) const;
    /// Pixels per point of the pictures in use: 1 until a larger set is chosen. Render textures
    /// and labels are made at this scale too.
    float contentScale() const { return contentScale_; }
    /// Uses the set of that scale (1: the design set), as a choice would; for tests and hosts
    /// that know their screen better.
    void setContentScale(float scale);

    /// Defaults to $XDG_DATA_HOME/picnic-kitchen (or ~/.local/share/picnic-kitchen);
    /// an empty `dir` restores the default.
    void setWritablePath(const std::string& dir);
    /// Created (with its parents) when first asked for; ends with '/'.
    std::string writablePath();

    /// The whole file (relative names under the resource root); empty and logged on failure.
    std::vector<uint8_t> getData(const std::string& path);
    std::string getString(const std::string& path);
    /// The same, telling an empty file from a failure (logged): every engine reader uses these.
    bool readFile(const std::string& path, std::vector<uint8_t>& out);
    bool readFile(const std::string& path, std::string& out);
    /// The same within `limits` (a refusal is logged like any failure).
    bool readFile(const std::string& path, std::vector<uint8_t>& out, const ReadLimits& limits);
    bool readFile(const std::string& path, std::string& out, const ReadLimits& limits);
    bool isFileExist(const std::string& path);
    bool isDirectoryExist(const std::string& path);
    /// Creates `dir` and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& dir);
    /// True when the file is gone afterwards (also when it never existed).
    bool removeFile(const std::string& path);
    /// Names of the entries in `dir` (no "." or ".."), sorted; empty when unreadable.
    std::vector<std::string> listDirectory(const std::string& dir);

    /// What a host that keeps the files elsewhere too is told (see above); either may be empty.
    struct Keeper {
        std::function<bool(const std::string& path, size_t bytes)> mayWrite;
        std::function<void(const std::string& path)> changed;
    };
    void setKeeper(Keeper keeper) { keeper_ = std::move(keeper); }

    bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    bool writeFileAtomically(const std::string& path, const std::string& bytes) {
        return writeFileAtomically(path, bytes.data(), bytes.size());
    }
    bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
        return writeFileAtomically(path, bytes.data(), bytes.size());
    }

private:
    FileUtils() = default;

    std::string resourceRoot_;
    std::string writablePath_;
    Keeper keeper_;
    std::vector<PictureSet> sets_{{2.0f, "2x/"}};
    float contentScale_ = 1;
    std::string setFolder_;     // of the chosen set; empty for the design set
};

}  // namespace lark
