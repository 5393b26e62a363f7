/*
 * Turns resource names into paths and reads, lists and writes files. Names to read go through
 * fullPathForFilename(), which puts them under the resource root and prefers the chosen picture
 * set's copy; the readFile() forms then share readAll(). Writing, removing and creating folders
 * take the path as given, without that lookup. The root and the writable folder are worked out on
 * first use and kept, while a change of content scale affects the lookups that follow it.
 */
#include "support/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/Assert.h"
#include "base/Log.h"

namespace lark {

namespace {
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Walks up from `dir` to the first folder that has an `assets` directory.
std::string findAssetsAbove(std::string dir) {
    // For /opt/game/bin it tries /opt/game/bin/assets, /opt/game/assets, /opt/assets and /assets.
    // The start must be absolute: only "/" or a find ends the walk, and parentOf() of a relative
    // path settles at ".".
    while (!dir.empty()) {
        if (isDirectory(dir + "/assets")) return dir + "/assets";
        if (dir == "/") break;
        dir = parentOf(dir);
    }
    return std::string();
}

// The first match wins: the environment, the folders above the executable, those above the working
// directory, and last a plain relative name. readlink() does not end its result with a zero, so
// one byte is held back for it.
std::string defaultResourceRoot() {
    if (const char* env = std::getenv("PICNIC_ASSETS"); env && *env) return env;
    char exe[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        std::string found = findAssetsAbove(parentOf(exe));
        if (!found.empty()) return found;
    }
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) {
        std::string found = findAssetsAbove(cwd);
        if (!found.empty()) return found;
    }
    return "assets";
}

std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/picnic-kitchen";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/picnic-kitchen";
    return "/tmp/picnic-kitchen";
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Into a string or a byte vector, so neither kind of caller pays for a copy. The descriptor
// is judged before anything is read: opening without waiting makes a FIFO answer at once,
// and only a regular file of the allowed size is read.
template <typename Bytes>
bool readAll(const std::string& full, Bytes& out, const ReadLimits& limits) {
    // Emptied first, and again on a failure midway, so a false result never leaves old or partial
    // bytes.
    out.clear();
    // O_NOFOLLOW makes open() fail with ELOOP when the last part of the path is a link; links in
    // the folders before it are still followed.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (limits.followLinks ? 0 : O_NOFOLLOW);
    int fd = ::open(full.c_str(), flags);
    if (fd < 0) {
        if (errno == ELOOP && !limits.followLinks)
            log("FileUtils: not reading %s: it is a link", full.c_str());
        else
            log("FileUtils: cannot open %s (%s)", full.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log("FileUtils: not reading %s: it is %s", full.c_str(),
            S_ISDIR(st.st_mode) ? "a directory" : "not a regular file");
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    if (limits.maxBytes > 0 && size > limits.maxBytes) {
        log("FileUtils: not reading %s: %zu bytes, more than the %zu it may have", full.c_str(), size,
            limits.maxBytes);
        ::close(fd);
        return false;
    }
    if (size > 0) out.reserve(size);
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            log("FileUtils: cannot read %s (%s)", full.c_str(), std::strerror(errno));
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
        // It may still grow while it is read.
        if (limits.maxBytes > 0 && out.size() > limits.maxBytes) {
            log("FileUtils: not reading %s: it grew past %zu bytes", full.c_str(), limits.maxBytes);
            ::close(fd);
            out.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}
}  // namespace

FileUtils* FileUtils::instance() {
    static FileUtils files;
    return &files;
}

void FileUtils::setResourceRoot(const std::string& dir) { resourceRoot_ = withSlash(dir); }

// A stored root ends in a slash, which the prefix test in fullPathForFilename() relies on:
// "/r/assets/" does not match "/r/assets2/a.png". Setting an empty root brings the default search
// back.
const std::string& FileUtils::resourceRoot() {
    if (resourceRoot_.empty()) resourceRoot_ = withSlash(defaultResourceRoot());
    return resourceRoot_;
}

// Only a whole component counts: "a/../b" and "a/.." give true, "a..b" and "..a" give false. The
// text alone is looked at, not the disk.
bool FileUtils::climbsOut(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// With root "/r/assets/" and set folder "hd/" at scale 2, "ui/a.png" becomes
// "/r/assets/hd/ui/a.png" with *scale 2 if that is a regular file, else "/r/assets/ui/a.png" with
// 1. `scale` may be null. A refused name gives an empty path, which then fails to open like a
// missing file.
std::string FileUtils::fullPathForFilename(const std::string& name, float* scale) {
    if (scale) *scale = 1;
    if (name.empty()) return name;
    const std::string& root = resourceRoot();
    bool underRoot = name[0] == '/' && name.compare(0, root.size(), root) == 0;
    std::string relative = underRoot ? name.substr(root.size()) : name;
    if (name[0] == '/') {
        // Absolute paths are taken as given; one under the root may still find its set's file.
        if (!underRoot || climbsOut(relative)) return name;
    } else if (climbsOut(name)) {
        // A resource name (often a data file's, glued to a folder) stays under the root.
        log("FileUtils: refusing \"%s\": a resource name may not climb out of its folder", name.c_str());
        return std::string();
    }
    if (!setFolder_.empty()) {
        // Already a file of the chosen set (a texture's own path, read again).
        if (relative.compare(0, setFolder_.size(), setFolder_) == 0) {
            if (scale) *scale = contentScale_;
            return root + relative;
        }
        std::string scaled = root + setFolder_ + relative;
        struct stat st;
        if (::stat(scaled.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (scale) *scale = contentScale_;
            return scaled;
        }
    }
    return root + relative;
}

// The folder in use does not change until chooseContentScale() or setContentScale() runs again.
void FileUtils::setPictureSets(std::vector<PictureSet> sets) { sets_ = std::move(sets); }

namespace {

// Nearest wins; half-way keeps the smaller set, whose pictures are cheaper.
template <typename Present>
float nearestSet(const std::vector<FileUtils::PictureSet>& sets, float pixelsPerPoint, Present present) {
    // Starts from the design-size pictures, scale 1, which need no set. With sets 2 and 4, 1.5
    // pixels per point stays at 1 and 3 gives 2; the tie test makes that hold whichever set is
    // listed first.
    float best = 1;
    for (const FileUtils::PictureSet& set : sets) {
        if (!present(set)) continue;
        float distance = std::abs(set.scale - pixelsPerPoint), bestDistance = std::abs(best - pixelsPerPoint);
        if (distance < bestDistance || (distance == bestDistance && set.scale < best)) best = set.scale;
    }
    return best;
}

}  // namespace

// Counts only sets whose folder exists under the resource root, so the root and the sets must be
// in place before this call. scaleFor() answers from the list alone and changes nothing.
float FileUtils::chooseContentScale(float pixelsPerPoint) {
    std::string root = resourceRoot();
    setContentScale(nearestSet(sets_, pixelsPerPoint,
                               [&](const PictureSet& set) { return isDirectory(root + withSlash(set.folder)); }));
    return contentScale_;
}

float FileUtils::scaleFor(float pixelsPerPoint) const {
    return nearestSet(sets_, pixelsPerPoint, [](const PictureSet&) { return true; });
}

void FileUtils::setContentScale(float scale) {
    // Back to the design size before the search, so an unknown scale leaves folder and scale in
    // agreement. The comparison is exact: pass a set's own scale.
    contentScale_ = 1;
    setFolder_.clear();
    if (scale == 1) return;
    for (const PictureSet& set : sets_) {
        if (set.scale == scale) {
            LARK_ASSERT(set.scale > 1 && set.scale == std::floor(set.scale), "a set's scale is a whole number above 1");
            contentScale_ = set.scale;
            setFolder_ = withSlash(set.folder);
            return;
        }
    }
    log("FileUtils: no set of pictures at scale %g; the design-size pictures are used", scale);
}

void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withSlash(dir); }

std::string FileUtils::writablePath() {
    if (writablePath_.empty()) writablePath_ = withSlash(defaultWritablePath());
    if (!isDirectory(writablePath_)) createDirectory(writablePath_);
    return writablePath_;
}

bool FileUtils::readFile(const std::string& path, std::vector<uint8_t>& out) {
    return readAll(fullPathForFilename(path), out, ReadLimits());
}

bool FileUtils::readFile(const std::string& path, std::string& out) {
    return readAll(fullPathForFilename(path), out, ReadLimits());
}

bool FileUtils::readFile(const std::string& path, std::vector<uint8_t>& out, const ReadLimits& limits) {
    return readAll(fullPathForFilename(path), out, limits);
}

bool FileUtils::readFile(const std::string& path, std::string& out, const ReadLimits& limits) {
    return readAll(fullPathForFilename(path), out, limits);
}

std::vector<uint8_t> FileUtils::getData(const std::string& path) {
    std::vector<uint8_t> bytes;
    readFile(path, bytes);
    return bytes;
}

std::string FileUtils::getString(const std::string& path) {
    std::string text;
    readFile(path, text);
    return text;
}

bool FileUtils::isFileExist(const std::string& path) {
    if (path.empty()) return false;
    struct stat st;
    return ::stat(fullPathForFilename(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The set lookup accepts only regular files, so a folder name resolves to the design-size folder
// unless it starts with the set's own folder. listDirectory() resolves the same way.
bool FileUtils::isDirectoryExist(const std::string& path) {
    return !path.empty() && isDirectory(fullPathForFilename(path));
}

bool FileUtils::createDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Makes one level at a time: "/a/b" tries "/a", then "/a/b". The search starts past the
        // first character, so a leading slash is not taken as a level of its own.
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty() || isDirectory(path)) continue;
        // EEXIST may mean that another process just made the folder or that a file has the name;
        // the final isDirectory() decides.
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            log("FileUtils: cannot create %s (%s)", path.c_str(), std::strerror(errno));
            return false;
        }
    }
    return isDirectory(dir);
}

bool FileUtils::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        if (keeper_.changed) keeper_.changed(path);
        return true;
    }
    // A file already gone counts as removed, but keeper_.changed is not called, since nothing
    // changed.
    if (errno == ENOENT) return true;
    log("FileUtils: cannot remove %s (%s)", path.c_str(), std::strerror(errno));
    return false;
}

std::vector<std::string> FileUtils::listDirectory(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(fullPathForFilename(dir).c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The new content is written beside the target, synced, then renamed over it, so a reader finds
// the old file or the new one, not a part. Without the sync before the rename, a crash could leave
// the final name on incomplete data. The temporary file shares the target's folder because
// rename() does not cross file systems.
bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty() || path.back() == '/') {
        log("FileUtils: cannot write to \"%s\": not a file name", path.c_str());
        return false;
    }
    // Asked before anything on disk is touched, so a refusal leaves the old file as it was.
    if (keeper_.mayWrite && !keeper_.mayWrite(path, size)) {
        log("FileUtils: cannot write %s (the storage refuses %zu bytes)", path.c_str(), size);
        return false;
    }
    // One temporary name per target. Whatever is there already (a write a kill cut short, or
    // a link planted to send the bytes elsewhere) is removed first: unlink never follows a
    // link. The file written is then made here and now, or the write fails.
    std::string temp = path + ".tmp";
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        log("FileUtils: cannot remove the stale %s (%s)", temp.c_str(), std::strerror(errno));
        return false;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot create %s (%s)", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    // Kept now, because close() and unlink() may change errno before it is logged.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        log("FileUtils: cannot write %s (%s)", path.c_str(), std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the directory entry is on disk.
    if (!syncDirectory(parentOf(path)))
        log("FileUtils: cannot sync the folder of %s (%s)", path.c_str(), std::strerror(errno));
    // Called only once the new file is in place; a failed folder sync is logged but still counts
    // as written.
    if (keeper_.changed) keeper_.changed(path);
    return true;
}

}  // namespace lark
