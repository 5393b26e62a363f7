// A phone may kill the game at any moment. The keeper (Keeper.cpp) adds favorites and changes
// settings without pause; it is killed at random moments, started again on the same files,
// and after every kill the files must load and hold everything it reported complete.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KeeperColours.h"
#include "base/Array.h"
#include "keepsakes/FavManager.h"
#include "render/Image.h"
#include "support/FileUtils.h"
#include "support/PropertyList.h"
#include "support/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 30;
constexpr int kLongestLifeMs = 200;
// Rounds go on until this many lives were killed in the middle of a removal.
constexpr int kKillsWhileDeleting = 5;

struct FreshStore : FavManager {};

struct Kept {
    std::string name;
    int level;   // the photo's colour
};

// What the keeper reported in one life.
struct Life {
    std::optional<int> startLevel;
    int lastLevel = -1;                   // last flushed foodLevel; -1: none this life
    // Complete additions (with a name) and removals (without), in order.
    std::vector<std::pair<int, std::optional<Kept>>> changes;
    std::optional<std::pair<std::string, int>> adding;   // an addition cut short, if any
    std::optional<int> removing;                          // a removal cut short, if any
};

Life parse(const std::string& output) {
    Life life;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (lines.eof()) break;   // a line without its end was cut by the kill
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "start") {
            int level;
            in >> level;
            life.startLevel = level;
        } else if (kind == "setting") {
            in >> life.lastLevel;
        } else if (kind == "adding") {
            std::string name;
            int level;
            in >> name >> level;
            life.adding = {name, level};
        } else if (kind == "fav") {
            int tag, level;
            std::string name;
            in >> tag >> name >> level;
            life.changes.push_back({tag, Kept{name, level}});
            life.adding.reset();
        } else if (kind == "removing") {
            int tag;
            in >> tag;
            life.removing = tag;
        } else if (kind == "removed") {
            int tag;
            in >> tag;
            life.changes.push_back({tag, std::nullopt});
            life.removing.reset();
        }
    }
    return life;
}

// Runs the keeper on `dir` for about `lifeMs`, kills it, returns what it wrote. A keeper that
// ended before the kill (a crash, a sanitizer report) fails the test.
std::string liveAndKill(const std::string& dir, int lifeMs) {
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe for the keeper: " << std::strerror(errno);
        return {};
    }
    pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "the keeper cannot be started: " << std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return {};
    }
    if (pid == 0) {
        dup2(out[1], 1);
        int quiet = open((dir + "/keeper.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (quiet >= 0) dup2(quiet, 2);
        close(out[0]);
        close(out[1]);
        execl(RELIABILITY_KEEPER, RELIABILITY_KEEPER, dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string output;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifeMs);
    char buffer[4096];
    bool open = true;
    while (open) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) open = false;
        else output.append(buffer, size_t(n));
    }
    kill(pid, SIGKILL);
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the keeper ended by itself (status " << status << "); see " << dir << "/keeper.log";
    return output;
}

bool photoHasColour(const std::string& path, int level) {
    lark::Image photo;
    if (!photo.initWithFile(path)) return false;
    return photo.width() == kPhotoSide && photo.pixelAt(kPhotoSide / 2, kPhotoSide / 2) == keeperColour(level);
}

class KillAtAnyMoment : public ::testing::Test {
protected:
    void SetUp() override {
        lark::AutoreleasePool::push();
        char pattern[] = "/tmp/picnic-kill-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        writable_ = dir_ + "/writable/";
    }
    void TearDown() override {
        lark::FileUtils::instance()->setWritablePath("");
        lark::AutoreleasePool::pop();
        if (!HasFailure()) fs::remove_all(dir_);
    }

    std::string dir_;
    std::string writable_;
};

TEST_F(KillAtAnyMoment, LeavesFilesThatLoadWithEverythingCompletedBeforeTheKill) {
    unsigned seed = 20240611;
    if (const char* s = std::getenv("PICNIC_KILL_SEED")) seed = unsigned(std::strtoul(s, nullptr, 10));
    std::mt19937 random(seed);
    // Short lives die while loading or during the first writes; long ones mid-stream.
    std::uniform_int_distribution<int> lifeMs(1, kLongestLifeMs);
    // On a loaded machine (or a sanitizer build) a keeper may hardly start within those lives:
    // then further rounds with longer lives make sure that work is really cut short mid-stream.
    std::uniform_int_distribution<int> longerLifeMs(kLongestLifeMs, 5 * kLongestLifeMs);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", files in " + dir_);

    std::map<int, Kept> expected;   // the favorites as they must load
    int level = 0;                  // the foodLevel last known to be on disk
    int completed = 0;
    int killedDeleting = 0, killedAdding = 0, lives = 0;
    for (int round = 0; round < kRounds || ((completed <= kRounds || killedDeleting < kKillsWhileDeleting) &&
                                            round < 4 * kRounds);
         ++round) {
        int ms = round == 0 ? 1 : round < kRounds ? lifeMs(random) : longerLifeMs(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(ms) + " ms");
        Life life = parse(liveAndKill(dir_, ms));
        ++lives;
        killedDeleting += life.removing ? 1 : 0;
        killedAdding += life.adding ? 1 : 0;

        if (life.startLevel) {
            EXPECT_EQ(*life.startLevel, level) << "the keeper started from other settings";
        }
        for (const auto& [tag, kept] : life.changes) {
            if (kept) expected[tag] = *kept;
            else expected.erase(tag);
        }
        // What was on its way: the next value, the photo being added, the favorite going.
        int newest = life.lastLevel >= 0 ? life.lastLevel : level;
        completed += int(life.changes.size()) + (life.lastLevel >= 0 ? 1 : 0);

        // The settings file loads, was never set aside, and is one whole save.
        std::string settingsPath = writable_ + lark::Settings::kFileName;
        // A save may have landed without its line, so the file is read whenever it is there.
        if (!fs::exists(settingsPath)) {
            EXPECT_TRUE(life.lastLevel < 0 && level == 0) << "the settings file is gone";
        } else {
            lark::PlistValue settings;
            ASSERT_TRUE(lark::readPlistFile(settingsPath, settings)) << "the settings file does not load";
            int onDisk = int(settings.get("foodLevel").asInteger(-1));
            EXPECT_TRUE(onDisk == newest || onDisk == newest + 1)
                << "foodLevel " << onDisk << " on disk, " << newest << " was saved last";
            EXPECT_EQ(settings.get("isMusicOpen").asBool(), onDisk % 2 == 1) << "a save was mixed with another";
            level = onDisk;
        }
        if (fs::exists(writable_)) {
            for (const auto& entry : fs::directory_iterator(writable_)) {
                EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos)
                    << entry.path() << ": a file was set aside as unreadable";
            }
        }

        // The favorites index loads, with every completed favorite and its photo.
        lark::FileUtils::instance()->setWritablePath(writable_);
        std::string index = writable_ + "favadata.plist";
        if (!fs::exists(index)) {
            EXPECT_TRUE(expected.empty()) << "the favorites index is gone";
            continue;
        }
        lark::PlistValue raw;
        ASSERT_TRUE(lark::readPlistFile(index, raw)) << "the favorites index does not load";
        FreshStore store;
        store.loadFavdata();
        // Every entry loads but the one whose removal was under way; the photo being added may
        // come back without its entry.
        size_t count = store.getAllFavs()->count(), entries = raw.members().size();
        EXPECT_GE(count + (life.removing ? 1 : 0), entries) << "the store skipped entries of its index";
        EXPECT_LE(count, entries + (life.adding ? 1 : 0)) << "the store listed photos from nowhere";
        std::map<int, Kept> loaded;
        for (lark::Ref* r : *store.getAllFavs()) {
            auto* item = static_cast<FavItem*>(r);
            loaded[item->getTag()] = {item->getName(), -1};
        }
        for (const auto& [tag, kept] : expected) {
            bool going = life.removing && *life.removing == tag;
            if (going && !loaded.count(tag)) continue;
            ASSERT_TRUE(loaded.count(tag)) << "favorite " << tag << " (" << kept.name << ") was lost";
            EXPECT_EQ(loaded[tag].name, kept.name);
            // A removal under way forgets the entry before the photo: while listed, the photo is whole.
            if (kept.level < 0) continue;
            EXPECT_TRUE(photoHasColour(store.getFavoritesFolder() + kept.name, kept.level))
                << "the photo of favorite " << tag << " is not the one kept";
            loaded[tag].level = kept.level;
        }
        for (auto& [tag, item] : loaded) {
            if (expected.count(tag)) continue;
            // Only the addition under way may have reached the index, and only with its photo.
            ASSERT_TRUE(life.adding && life.adding->first == item.name)
                << "favorite " << tag << " (" << item.name << ") came from nowhere";
            EXPECT_TRUE(photoHasColour(store.getFavoritesFolder() + item.name, life.adding->second));
            item.level = life.adding->second;
        }
        // The next life starts from what is on disk now.
        expected = loaded;
    }
    EXPECT_GT(completed, kRounds) << "the keeper hardly got anything done; the test proves little";
    EXPECT_GE(killedDeleting, kKillsWhileDeleting) << "hardly a kill landed in a removal";
    std::printf("kill test: %d lives, %d killed while removing a favorite, %d while adding one\n", lives,
                killedDeleting, killedAdding);
}

}  // namespace
