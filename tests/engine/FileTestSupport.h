#pragma once
// A fresh directory per test, removed with everything in it afterwards.
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/FileUtils.h"

namespace lark_test {

class TempDir {
public:
    TempDir() {
        std::string base = std::string(PICNIC_BINARY_DIR) + "/test-tmp";
        lark::FileUtils::instance()->createDirectory(base);
        std::string pattern = base + "/files-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~TempDir() {
        if (path_.empty()) return;
        nftw(path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); },
             16, FTW_DEPTH | FTW_PHYS);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// Ends with '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace lark_test
