#pragma once
// The game stage plus what the front screens and the launch keep: the settings and the
// favorites index in a "data/" folder of the scratch folder, and tones written as sounds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellStage.h"
#include "audio/AudioEngine.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "support/FileUtils.h"
#include "support/Settings.h"
#include "ui/MenuItem.h"

namespace fronttest {

using ::ScratchDir;

// A 16-bit stereo tone in a WAV body. The engine reads the sound, not the file's extension,
// so the same body serves the ".mp3" and ".m4a" names the game asks for.
inline std::string toneWav(double seconds) {
    const uint32_t rate = 44100, frames = static_cast<uint32_t>(rate * seconds);
    const uint32_t dataBytes = frames * 4;
    std::string wav;
    auto u32 = [&wav](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xff); };
    auto u16 = [&wav](uint16_t v) { wav += char(v & 0xff); wav += char(v >> 8); };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    wav += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        auto s = static_cast<int16_t>(4000 * std::sin(2 * M_PI * 440 * i / rate));
        u16(static_cast<uint16_t>(s));
        u16(static_cast<uint16_t>(s));
    }
    return wav;
}

/// Writes a tone of `seconds` to `path`, making its folder.
inline void writeTone(const std::string& path, double seconds) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << toneWav(seconds);
}

using stage::useDummyAudio;

/// Settings and favorites in a scratch writable directory, read afresh.
inline void useFreshWritableDir(const ScratchDir& dir) {
    lark::FileUtils::instance()->setWritablePath(dir.path() + "data/");
    lark::Settings::instance()->reload();
}

class FrontStage : public shelltest::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        useFreshWritableDir(scratch_);
    }

    /// A finger taps the node's centre, the frame of the lift left to the test (as `tap(point)`).
    static void tapOn(const lark::Node* node) { tap(centreOf(node)); }
};

}  // namespace fronttest
