// What the fuzzers found, each as the behaviour a player would miss. The inputs themselves
// are replayed by FuzzReplayTest from tools/fuzz/crashes/.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/FileUtils.h"
#include "support/Settings.h"

namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/picnic-findings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        lark::FileUtils::instance()->setWritablePath(dir_ + "/");
        lark::Settings::instance()->reload();
    }
    void TearDown() override {
        lark::FileUtils::instance()->setWritablePath("");
        lark::Settings::instance()->reload();
        fs::remove_all(dir_);
    }
    void write(const std::string& text) {
        std::ofstream(dir_ + "/" + lark::Settings::kFileName, std::ios::binary) << text;
        lark::Settings::instance()->reload();
    }
    std::string dir_;
};

// A damaged file held "isSound\x11Open" after "isSoundOpen"; the writer leaves the control
// character out, so the save wrote isSoundOpen twice and the sound came back on.
TEST_F(SettingsFile, AKeyWithAControlCharacterCannotTurnTheSoundBackOnAfterASave) {
    write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
          "\t<key>isSoundOpen</key>\n\t<false/>\n"
          "\t<key>isSound\x11Open</key>\n\t<true/>\n"
          "</dict>\n</plist>\n");
    lark::Settings* settings = lark::Settings::instance();
    ASSERT_FALSE(settings->getBool("isSoundOpen", true));
    settings->setInt("foodLevel", 2);
    ASSERT_TRUE(settings->flush());
    settings->reload();
    EXPECT_FALSE(settings->getBool("isSoundOpen", true));
    EXPECT_EQ(settings->getInt("foodLevel", 0), 2);
}

}  // namespace
