#pragma once
// A fresh folder of one test's own, removed with everything in it when the test ends.
//
// It lies under the build tree's "test-tmp" when the build tree is known (PICNIC_BINARY_DIR),
// else under /tmp, and its path ends with '/'. An empty path means it could not be made.
//
//     ScratchDir dir;
//     lark::FileUtils::instance()->setWritablePath(dir.path());
//     std::string settings = dir / "settings.json";
#include <stdlib.h>

#include <filesystem>
#include <string>

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "scratch") {
#ifdef PICNIC_BINARY_DIR
        std::string base = std::string(PICNIC_BINARY_DIR) + "/test-tmp";
#else
        std::string base = "/tmp";
#endif
        std::error_code error;
        std::filesystem::create_directories(base, error);
        std::string pattern = base + "/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// Ends with '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};
