#include "support/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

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
    while (!dir.empty()) {
        if (isDirectory(dir + "/assets")) return dir + "/assets";
        if (dir == "/") break;
        dir = parentOf(dir);
    }
    return std::string();
}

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

// Into a string or a byte vector, so neither kind of caller pays for a copy.
template <typename Bytes>
bool readAll(const std::string& full, Bytes& out) {
    out.clear();
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot open %s (%s)", full.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        log("FileUtils: %s is a directory", full.c_str());
        ::close(fd);
        return false;
    }
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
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

const std::string& FileUtils::resourceRoot() {
    if (resourceRoot_.empty()) resourceRoot_ = withSlash(defaultResourceRoot());
    return resourceRoot_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    return resourceRoot() + name;
}

void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withSlash(dir); }

std::string FileUtils::writablePath() {
    if (writablePath_.empty()) writablePath_ = withSlash(defaultWritablePath());
    if (!isDirectory(writablePath_)) createDirectory(writablePath_);
    return writablePath_;
}

bool FileUtils::readFile(const std::string& path, std::vector<uint8_t>& out) {
    return readAll(fullPathForFilename(path), out);
}

bool FileUtils::readFile(const std::string& path, std::string& out) {
    return readAll(fullPathForFilename(path), out);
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

bool FileUtils::isDirectoryExist(const std::string& path) {
    return !path.empty() && isDirectory(fullPathForFilename(path));
}

bool FileUtils::createDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty() || isDirectory(path)) continue;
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

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty() || path.back() == '/') {
        log("FileUtils: cannot write to \"%s\": not a file name", path.c_str());
        return false;
    }
    if (keeper_.mayWrite && !keeper_.mayWrite(path, size)) {
        log("FileUtils: cannot write %s (the storage refuses %zu bytes)", path.c_str(), size);
        return false;
    }
    // One temporary name per target: a write cut short by a kill is overwritten by the next.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot create %s (%s)", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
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
    if (keeper_.changed) keeper_.changed(path);
    return true;
}

}  // namespace lark
