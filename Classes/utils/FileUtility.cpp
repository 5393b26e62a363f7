/*
 * Wraps POSIX file calls in static helpers that hold no state and report failure through their
 * results, some with a log line as well. Type checks go through lstat, so a symbolic link counts
 * as neither folder nor regular file, and removal relies on this to unlink links instead of
 * entering them. Emptying a folder recurses through a file-local helper that builds each child
 * path with get_file_path.
 */
#include "utils/FileUtility.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/Log.h"
#include "support/FileUtils.h"
#include "jni/utils/Kel_SystemFunction_Android.h"

bool FileUtility::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    // The mask belongs to the whole process, so it is put back before any return.
    mode_t old = umask(0);
    int rc = mkdir(path.c_str(), 0777);
    // Saved at once, because the lstat inside is_dir may overwrite errno before the log line needs
    // it.
    int err = errno;
    umask(old);
    if (rc == 0) return true;
    // EEXIST also comes when a plain file has that name, so the type decides.
    if (err == EEXIST && is_dir(path)) return true;
    lark::log("FileUtility: cannot create directory %s: %s", path.c_str(), std::strerror(err));
    return false;
}

std::string FileUtility::getFileDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    // "/a/b" has its last slash at 2 and gives "/a"; "/a" (slash at 0) and "a/b" (slash at 1) come
    // back whole.
    if (slash != std::string::npos && slash >= 2) return path.substr(0, slash);
    return path;
}

// Opened without waiting: a FIFO answers at once instead of holding the game until a writer
// (or reader) comes.
bool FileUtility::isFileExist(const std::string& path) {
    if (path.empty()) return false;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool FileUtility::createFile(const std::string& path) {
    if (path.empty()) return false;
    // With O_NONBLOCK, opening a FIFO for writing fails when it has no reader, so the result is
    // then false.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    return close(fd) == 0;
}

std::string FileUtility::getStoragePath() {
    std::string path = KelSystemFunction().getSdCardPath();
    if (!path.empty()) return path;
    path = lark::FileUtils::instance()->writablePath();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string& FileUtility::get_file_path(const std::string& dir, const std::string& name,
                                        std::string& out) {
    // `out` is overwritten before `name` is read, so the two must not be the same string.
    out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

bool FileUtility::is_dir(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtility::is_file(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// Deletes everything inside `dir`; false when `dir` itself cannot be opened.
bool emptyDirectory(const std::string& dir) {
    DIR* handle = opendir(dir.c_str());
    if (!handle) {
        lark::log("FileUtility: cannot open directory %s: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    std::string child;
    while (dirent* entry = readdir(handle)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        FileUtility::get_file_path(dir, entry->d_name, child);
        if (FileUtility::is_dir(child)) {
            // The nested call reads this `child` as its `dir` and fills a `child` of its own, so
            // the path is still intact for rmdir. Its result is not needed: if the folder could
            // not be emptied, rmdir fails and logs.
            emptyDirectory(child);
            if (rmdir(child.c_str()) != 0)
                lark::log("FileUtility: cannot remove %s: %s", child.c_str(), std::strerror(errno));
        } else if (unlink(child.c_str()) != 0) {
            lark::log("FileUtility: cannot delete %s: %s", child.c_str(), std::strerror(errno));
        }
    }
    closedir(handle);
    return true;
}

}  // namespace

bool FileUtility::removeDir(const std::string& path) {
    // A link to a folder fails this test and reaches unlink below, which removes the link and
    // leaves its target alone.
    if (is_dir(path)) return emptyDirectory(path);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return true;  // nothing there: nothing to delete
    if (unlink(path.c_str()) != 0)
        lark::log("FileUtility: cannot delete %s: %s", path.c_str(), std::strerror(errno));
    return true;
}
