#pragma once
// Plain file and directory helpers for the favorites store and the share bar.
//
// Paths are ordinary POSIX paths; nothing here follows symbolic links when it deletes, so a
// link inside a folder being emptied is removed, never walked into, and nothing waits on a
// FIFO: files are opened without blocking.
//
//     std::string photo;
//     FileUtility::get_file_path(FileUtility::getStoragePath(), "TAVROK", photo);
//     FileUtility::createDirectory(photo);
//     if (FileUtility::isFileExist(photo + "/1.jpg")) ...
#include <string>

class FileUtility {
public:
    /// Creates one directory with permission bits 0777 (the file-creation mask is cleared for
    /// the call); true if it was created or already existed.
    static bool createDirectory(const std::string& path);
    /// The part before the last "/" when that separator stands after the second character,
    /// else the whole path.
    static std::string getFileDirectory(const std::string& path);
    /// True when the file can be opened for reading; false for an empty path.
    static bool isFileExist(const std::string& path);
    /// Creates or truncates the file; false for an empty path or when it cannot be opened.
    static bool createFile(const std::string& path);
    /// The device's external storage path from the host; when the host has none (not ready,
    /// or no host at all) the engine's writable directory, without its trailing separator, so
    /// that nothing is ever put at the root of the file system.
    static std::string getStoragePath();
    /// out = dir + "/" + name, the separator added only when dir does not end with one.
    static std::string& get_file_path(const std::string& dir, const std::string& name,
                                      std::string& out);
    /// The path itself (links not followed) is a directory / a regular file.
    static bool is_dir(const std::string& path);
    static bool is_file(const std::string& path);
    /// A regular file (or link) is deleted; a directory is emptied recursively and itself kept.
    /// False only when the path is a directory that cannot be opened; a missing path or a
    /// failed deletion still gives true.
    static bool removeDir(const std::string& path);
};
