#pragma once
// The game's assets with some data files replaced: a folder of links to everything in
// assets/, except the files a test writes itself, made the resource root while it lives.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/FileUtils.h"

class AssetsOverlay {
public:
    AssetsOverlay() {
        namespace fs = std::filesystem;
        std::string pattern = std::string(PICNIC_BINARY_DIR) + "/test-tmp/assets-XXXXXX";
        fs::create_directories(std::string(PICNIC_BINARY_DIR) + "/test-tmp");
        if (!mkdtemp(pattern.data())) return;
        root_ = pattern;
        fs::path assets = fs::path(PICNIC_SOURCE_DIR) / "assets";
        for (const auto& entry : fs::directory_iterator(assets)) {
            if (entry.path().filename() == "configs") continue;
            fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
        }
        fs::create_directory(root_ / "configs");
        for (const auto& entry : fs::directory_iterator(assets / "configs"))
            fs::create_symlink(entry.path(), root_ / "configs" / entry.path().filename());
        auto* files = lark::FileUtils::instance();
        savedRoot_ = files->resourceRoot();
        files->setResourceRoot(root_.string());
    }
    ~AssetsOverlay() {
        if (root_.empty()) return;
        lark::FileUtils::instance()->setResourceRoot(savedRoot_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    AssetsOverlay(const AssetsOverlay&) = delete;
    AssetsOverlay& operator=(const AssetsOverlay&) = delete;

    /// Replaces the data file `name` ("configs/...") with `text`.
    void write(const std::string& name, const std::string& text) {
        std::filesystem::remove(root_ / name);
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    /// Takes the data file away.
    void remove(const std::string& name) { std::filesystem::remove(root_ / name); }

private:
    std::filesystem::path root_;
    std::string savedRoot_;
};
