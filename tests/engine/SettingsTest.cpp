/*
 * Checks that a key-value store keeps its values across flush() and reload(), falls back to
 * defaults on bad input, and leaves a complete file behind when its process is killed. The store
 * is a shared instance whose file lies in the writable directory, so the fixture points that
 * directory at a temporary one for each test. Tests either set values and flush them, or write the
 * XML themselves, and then call reload() so that the answers come from disk and not from memory.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FileTestSupport.h"
#include "base/Log.h"
#include "support/FileUtils.h"
#include "support/Settings.h"

namespace {

using lark::FileUtils;
using lark::Settings;
using lark_test::readFile;
using lark_test::TempDir;
using lark_test::writeFile;

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance()->setWritablePath(dir.path() + "data");
        // The instance outlives each test, so values from the previous one are dropped once the
        // path has changed.
        settings->reload();
    }
    void TearDown() override {
        // Reloads while the path still points at the temporary directory, so unflushed test values
        // are gone before the default directory comes back.
        settings->reload();
        FileUtils::instance()->setWritablePath("");   // back to the default
    }
    std::string file() const { return dir.path() + "data/settings.xml"; }
    // Destroyed with the fixture object, after TearDown, so the directory still exists for the
    // reload there.
    TempDir dir;
    Settings* settings = Settings::instance();
};

TEST_F(SettingsStore, ValuesSurviveFlushAndReload) {
    settings->setBool("isMusicOpen", false);
    settings->setBool("isSoundOpen", true);
    settings->setInt("foodLevel", 3);
    settings->setInt("negative", -42);
    settings->setFloat("volume", 0.1f);
    settings->setDouble("exact", 0.1);
    // Markup characters, quotes and a non-ASCII letter have to survive the trip through XML.
    settings->setString("name", "a <b> & \"c\" café");
    ASSERT_TRUE(settings->flush());
    settings->reload();
    // The fallbacks for both flags are the opposite of what was stored, so a lost key cannot pass
    // by luck.
    EXPECT_FALSE(settings->getBool("isMusicOpen", true));
    EXPECT_TRUE(settings->getBool("isSoundOpen", false));
    EXPECT_EQ(settings->getInt("foodLevel"), 3);
    EXPECT_EQ(settings->getInt("negative"), -42);
    EXPECT_EQ(settings->getFloat("volume"), 0.1f);
    EXPECT_EQ(settings->getDouble("exact"), 0.1);
    EXPECT_EQ(settings->getString("name"), "a <b> & \"c\" café");
    // The number is stored in its short form and yet reads back exactly equal above.
    EXPECT_NE(readFile(file()).find("<real>0.1</real>"), std::string::npos);
}

TEST_F(SettingsStore, UnflushedChangesAreNotOnDisk) {
    settings->setInt("foodLevel", 2);
    ASSERT_TRUE(settings->flush());
    settings->setInt("foodLevel", 5);
    // Throws away the 5 held in memory and takes the 2 from the last flush.
    settings->reload();
    EXPECT_EQ(settings->getInt("foodLevel"), 2);
}

TEST_F(SettingsStore, MissingOrMistypedKeysGiveTheFallback) {
    settings->setString("word", "hello");
    settings->setInt("level", 4);
    settings->setBool("flag", true);
    struct Case {
        const char* what;
        bool ok;
    };
    // The reads happen while the table is built, and the loop then reports each failure by name.
    // Numbers and flags convert to other kinds (4 gives 4.0 and "4", true gives 1), while a word
    // that is no number gives the fallback.
    const Case cases[] = {
        {"missing bool", settings->getBool("nope", true) == true && settings->getBool("nope") == false},
        {"missing int", settings->getInt("nope", 7) == 7 && settings->getInt("nope") == 0},
        {"missing float", settings->getFloat("nope", 2.5f) == 2.5f},
        {"missing string", settings->getString("nope", "dflt") == "dflt" && settings->getString("nope").empty()},
        {"word as int", settings->getInt("word", 9) == 9},
        {"word as float", settings->getFloat("word", 1.5f) == 1.5f},
        {"word as bool", settings->getBool("word", true) == true},
        {"int as float", settings->getFloat("level") == 4.0f},
        {"int as string", settings->getString("level") == "4"},
        {"bool as int", settings->getInt("flag") == 1},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what;
    // Reading a key with a fallback does not create it.
    EXPECT_FALSE(settings->hasKey("nope"));
    EXPECT_TRUE(settings->hasKey("word"));
}

TEST_F(SettingsStore, EverySetWritesATraceLine) {
    std::vector<std::string> lines;
    // The lambda captures nothing; the list reaches it through the user pointer.
    lark::Trace::setSink([](const std::string& line, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(line);
    }, &lines);
    settings->setBool("isMusicOpen", true);
    settings->setBool("isSoundOpen", false);
    settings->setInt("foodLevel", 3);
    // Setting the same value again still writes a line.
    settings->setInt("foodLevel", 3);
    settings->setFloat("speed", 1.5f);
    settings->setFloat("tenth", 0.1f);
    settings->setDouble("big", 1e21);
    settings->setString("who", "two words");
    // The sink points at a local list, so it is taken off before the list goes out of scope.
    lark::Trace::setSink(nullptr, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "setting isMusicOpen true", "setting isSoundOpen false", "setting foodLevel 3",
                         "setting foodLevel 3", "setting speed 1.5", "setting tenth 0.1", "setting big 1e+21",
                         "setting who two words"}));
}

TEST_F(SettingsStore, UnreadableFileIsSetAsideAndDefaultsUsed) {
    const char* broken[] = {
        "",                                                       // empty
        "this is not xml",                                        // not XML
        "<plist version=\"1.0\"><dict><key>foodLevel</key>",      // cut short
        "<plist version=\"1.0\"><array><integer>1</integer></array></plist>",   // wrong root kind
        "<html><body>foodLevel 4</body></html>",                  // wrong root element
    };
    // The tests that write the file directly need the directory first, as no flush has made it
    // yet.
    FileUtils::instance()->createDirectory(dir.path() + "data");
    int n = 0;
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        ++n;
        writeFile(file(), text);
        settings->reload();
        EXPECT_EQ(settings->getInt("foodLevel", 1), 1);
        EXPECT_FALSE(FileUtils::instance()->isFileExist(file()));
        // The suffix counts up from 1 to 5 within this test, so an earlier file set aside is not
        // overwritten by a later one.
        std::string aside = file() + ".broken-" + std::to_string(n);
        EXPECT_EQ(readFile(aside), text);
    }
    // A fresh flush starts a good file again.
    settings->setInt("foodLevel", 2);
    ASSERT_TRUE(settings->flush());
    settings->reload();
    EXPECT_EQ(settings->getInt("foodLevel", 1), 2);
}

TEST_F(SettingsStore, ALinkOrAHugeFileIsNotReadAndAPlantedTemporaryLinkSendsNothingOut) {
    FileUtils::instance()->createDirectory(dir.path() + "data");
    const std::string outside = dir.path() + "outside.xml";
    const std::string kept = "<plist version=\"1.0\"><dict><key>foodLevel</key><integer>4</integer></dict></plist>";
    // The settings file is a link to settings elsewhere: not read, set aside as the link.
    writeFile(outside, kept);
    ASSERT_EQ(symlink(outside.c_str(), file().c_str()), 0);
    settings->reload();
    EXPECT_EQ(settings->getInt("foodLevel", 1), 1);
    EXPECT_EQ(readFile(outside), kept);
    // Far larger than any settings file: not read.
    writeFile(file(), kept);
    // Extends the file to one byte over the limit. Its start still holds a valid level 4, so
    // reading 1 shows that the size alone kept it from being used.
    ASSERT_EQ(truncate(file().c_str(), off_t(Settings::kMaxFileBytes) + 1), 0);
    settings->reload();
    EXPECT_EQ(settings->getInt("foodLevel", 1), 1);
    // A link planted at the temporary name: the flush makes a file of its own.
    ASSERT_EQ(symlink(outside.c_str(), (file() + ".tmp").c_str()), 0);
    settings->setInt("foodLevel", 2);
    ASSERT_TRUE(settings->flush());
    // The target still holds level 4, so the flush did not write the new 2 through the link.
    EXPECT_EQ(readFile(outside), kept);
    settings->reload();
    EXPECT_EQ(settings->getInt("foodLevel", 1), 2);
}

struct RangeCase {
    const char* stored;   // the value's XML
    int read;             // within 1..4
};

TEST_F(SettingsStore, ANumberReadWithinARangeIsClampedIntoIt) {
    // The limits of a 32-bit integer and a number far beyond them clamp to the nearer end. The
    // string is no number and gives the fallback, 1.
    const RangeCase cases[] = {
        {"<integer>-2147483648</integer>", 1}, {"<integer>-2</integer>", 1}, {"<integer>0</integer>", 1},
        {"<integer>1</integer>", 1},           {"<integer>3</integer>", 3},  {"<integer>4</integer>", 4},
        {"<integer>5</integer>", 4},           {"<integer>2147483647</integer>", 4},
        {"<integer>99999999999999999999</integer>", 4}, {"<string>x</string>", 1},
    };
    FileUtils::instance()->createDirectory(dir.path() + "data");
    for (const RangeCase& c : cases) {
        writeFile(file(), std::string("<plist version=\"1.0\"><dict><key>foodLevel</key>") + c.stored +
                              "</dict></plist>");
        settings->reload();
        EXPECT_EQ(settings->getInt("foodLevel", 1, 1, 4), c.read) << c.stored;
    }
}

TEST_F(SettingsStore, FollowsTheWritableDirectory) {
    settings->setInt("foodLevel", 6);
    ASSERT_TRUE(settings->flush());
    FileUtils::instance()->setWritablePath(dir.path() + "other");
    // No reload is called here: the store notices the new directory by itself, finds no file there
    // and gives the fallback. Back in the first directory it reads the flushed 6 again.
    EXPECT_EQ(settings->getInt("foodLevel", 1), 1);
    FileUtils::instance()->setWritablePath(dir.path() + "data");
    EXPECT_EQ(settings->getInt("foodLevel", 1), 6);
}

// Generation `g` of the kill test: every key derives from g, so a file mixing two
// generations, or missing keys, shows a torn write.
constexpr int kKeys = 40;
// For g = 3 and k = 2 the string is 20 + 5 = 25 times 'f', the integer 3 * 7 + 2 = 23, the float
// 3.25 and the flag false. String lengths run from 20 to 69 and shift with g.
void writeGeneration(Settings* s, int g) {
    s->setInt("generation", g);
    for (int k = 0; k < kKeys; ++k) {
        std::string key = "key" + std::to_string(k);
        s->setString(key + "s", std::string(static_cast<size_t>(20 + (g + k) % 50), char('a' + (g + k) % 26)));
        s->setInt(key + "i", g * 7 + k);
        s->setFloat(key + "f", static_cast<float>(g) + 0.25f);
        s->setBool(key + "b", (g + k) % 2 == 0);
    }
}

// The generation the file holds, or -1 when it is not one complete generation.
int readGeneration(Settings* s) {
    // Drops what memory holds, so the check sees only what reached the disk.
    s->reload();
    if (!s->hasKey("generation")) return -1;
    int g = s->getInt("generation", -1);
    for (int k = 0; k < kKeys; ++k) {
        std::string key = "key" + std::to_string(k);
        // Each fallback differs from the expected value, for the flag by being its opposite, so an
        // absent key counts as a mismatch.
        if (s->getString(key + "s") != std::string(static_cast<size_t>(20 + (g + k) % 50), char('a' + (g + k) % 26)) ||
            s->getInt(key + "i", -1) != g * 7 + k || s->getFloat(key + "f", -1) != static_cast<float>(g) + 0.25f ||
            s->getBool(key + "b", (g + k) % 2 != 0) != ((g + k) % 2 == 0))
            return -1;
    }
    return g;
}

TEST_F(SettingsStore, KillDuringFlushesLeavesOldOrNewCompleteSettings) {
    constexpr int kRounds = 30;
    // A loaded machine (or a sanitizer build) flushes less in each life: more lives then, until
    // the writer has been interrupted mid-stream as often as asked.
    constexpr int kMostRounds = 300;
    // A complete generation 0 is on disk before the first kill, so there is an old state to fall
    // back on from the start.
    writeGeneration(settings, 0);
    ASSERT_TRUE(settings->flush());
    // A fixed seed repeats the same series of delays on each run.
    std::mt19937 random(12345);
    int last = 0;
    int totalFlushes = 0;
    // Runs at least 30 rounds, then goes on until more than 120 flushes have been counted or 300
    // rounds are over.
    for (int round = 0; round < kMostRounds && (round < kRounds || totalFlushes <= 4 * kRounds); ++round) {
        int start = last + 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until it is killed and never returns into the test framework. A
            // failed flush leaves through _exit, which skips the exit handlers inherited from the
            // parent.
            for (int g = start;; ++g) {
                writeGeneration(settings, g);
                if (!settings->flush()) _exit(3);
            }
        }
        int ms = std::uniform_int_distribution<int>(10, 120)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up.
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Waits until the child is gone, so nothing writes to the file while it is being read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        int g = readGeneration(settings);
        // Both failures are caught here: -1 for an incomplete file and a number below last for a
        // step back. Equal to last is fine, as the child may die before its first flush is done.
        ASSERT_GE(g, last) << "round " << round << ": torn or older settings";
        // Each flush moves one generation on, so the difference counts them. With last 5 and g 9
        // that is 4 flushes, and the next child starts at 10.
        totalFlushes += g - last;
        last = g;
        // Nothing was judged unreadable along the way.
        for (const auto& name : FileUtils::instance()->listDirectory(dir.path() + "data"))
            ASSERT_EQ(name.find(".broken"), std::string::npos) << name;
    }
    // The writer must really have been interrupted mid-stream many times over.
    EXPECT_GT(totalFlushes, 4 * kRounds);
    ::testing::Test::RecordProperty("flushes", totalFlushes);
}

}  // namespace
