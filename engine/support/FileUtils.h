#pragma once
// Files: the packaged resources, the writable directory and whole-file access.
//
// Resources are read-only files under the resource root (the project's `assets/` folder;
// the host sets it, tests may point it elsewhere). The reading functions look a relative
// name up under the root and use an absolute path as it is; the writing ones
// (createDirectory, removeFile, writeFileAtomically) take paths as given. The writable
// directory holds what the game keeps (settings, favorites index); it is created on first
// use and its path ends with '/'. Every engine reader of whole files (images, fonts,
// shaders, JSON, property lists) and every atomic writer goes through this class.
//
// Writes that must survive a kill go through `writeFileAtomically`: a temporary file next to
// the target is written, synced and renamed over it, and the directory is synced, so the
// target holds the old bytes or the new ones, never a mixture. Failures are logged and
// returned as false or empty results. The one instance owns only the two folder paths and
// the keeper; what is read belongs to the caller.
//
// A host that keeps the files somewhere besides the process's file system as well (a browser
// page keeps the writable folder in IndexedDB) sets a `Keeper`: it hears of every file this
// class wrote or removed, and may refuse a write it knows it cannot keep (a full quota), which
// then fails as a write to a full disk does, leaving the old file whole. Set it before the game
// writes anything; it is called on the writing thread.
//
//     auto* files = lark::FileUtils::instance();
//     std::string json = files->getString("configs/icechestItems.json");
//     std::vector<uint8_t> png;
//     if (!files->readFile(path, png)) return;   // logged
//     files->writeFileAtomically(files->writablePath() + "favadata.plist", text);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lark {

class FileUtils {
public:
    static FileUtils* instance();

    /// Defaults to $PICNIC_ASSETS, else the nearest `assets/` folder above the executable
    /// or the working directory; an empty `dir` restores the default. Ends with '/'.
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot();
    /// `name` under the resource root, or `name` itself when absolute (or empty).
    std::string fullPathForFilename(const std::string& name);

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
};

}  // namespace lark
