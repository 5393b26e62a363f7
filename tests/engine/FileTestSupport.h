#pragma once
// A fresh directory per test (the shared ScratchDir), and small file helpers.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchDir.h"
#include "support/FileUtils.h"

namespace lark_test {

/// The shared scratch folder under the name these tests know it by.
using TempDir = ::ScratchDir;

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
