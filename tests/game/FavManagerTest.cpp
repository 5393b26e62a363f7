/*
 * Runs the favorites store against a scratch directory and checks that its list in memory, its
 * index file and the photos on disk agree after loads, additions, removals, failed writes and
 * interrupted runs. The usual path is to plant photos and an index, call loadFavdata on a fresh
 * store, act on it, then compare listOf with indexOnDisk, which rereads the file without the
 * store. A new favorite takes three steps in order: getfavItemName gives the path, the photo is
 * written there, and addFavItem lists it. A second store on the same directory stands for the next
 * start of the game. Tests that loop over cases empty the data directory themselves, since the
 * fixture is set up once per test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ScratchDir.h"
#include "base/Array.h"
#include "keepsakes/FavManager.h"
#include "render/Image.h"
#include "support/FileUtils.h"
#include "support/PropertyList.h"

namespace fs = std::filesystem;

namespace {

// A store that has never read an index, as at the first launch.
struct FreshFavManager : FavManager {};

using Entry = std::pair<std::string, std::string>;  // key, the value's XML

// Keys and values go in exactly as given, unescaped and in the order of the vector. That lets a
// test write keys such as " 1" or values such as <integer>7</integer>, but a text holding < or &
// would have to be escaped by the caller.
std::string indexXml(const std::vector<Entry>& entries) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const Entry& e : entries) xml += "\t<key>" + e.first + "</key>\n\t" + e.second + "\n";
    return xml + "</dict>\n</plist>\n";
}

std::string str(const std::string& text) { return "<string>" + text + "</string>"; }

// A missing file reads as an empty string, the same as an empty one. Where the difference matters,
// the tests check fs::exists first.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders as needed and replaces what the file held. The stream is a temporary,
// so it is flushed and closed at the end of the statement and the next line can already read the
// bytes.
void writeWhole(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Listed {
    int tag;
    std::string name;
    bool operator==(const Listed& o) const { return tag == o.tag && name == o.name; }
};
// Lets a failed comparison print entries such as 2:fav_1.png instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Listed& l) {
    return out << l.tag << ":" << l.name;
}

// Copies tags and names out in list order, so the result stays valid when items are removed
// afterwards. The cast is unchecked and relies on the array holding nothing but FavItem objects.
std::vector<Listed> listOf(FavManager& favs) {
    std::vector<Listed> out;
    for (lark::Ref* r : *favs.getAllFavs()) {
        auto* item = static_cast<FavItem*>(r);
        out.push_back({item->getTag(), item->getName()});
    }
    return out;
}

class FavStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool is pushed before the test creates anything and popped in TearDown, so objects
        // autoreleased during a test end with it.
        lark::AutoreleasePool::push();
        ASSERT_FALSE(scratch_.path().empty());
        // For a path that ends in a slash, parent_path() takes off just that slash; without one it
        // would give the directory above.
        root_ = fs::path(scratch_.path()).parent_path();
        // Set before any store is loaded, because the index and the photo folder are both looked
        // for below this directory.
        lark::FileUtils::instance()->setWritablePath((root_ / "data").string() + "/");
    }
    void TearDown() override {
        lark::AutoreleasePool::pop();
    }

    // The index lies in data itself and the photos two folders further down, so removing data
    // clears both while files placed directly in root_ survive.
    fs::path indexPath() const { return root_ / "data" / "favadata.plist"; }
    // No host in tests, so the storage path is the writable directory.
    fs::path folder() const { return root_ / "data" / "velpinox" / "favorite"; }
    void writeIndex(const std::vector<Entry>& entries) { writeWhole(indexPath(), indexXml(entries)); }
    /// The index, and a photo on disk for each entry it names.
    void writeIndexWithPhotos(const std::vector<Entry>& entries) {
        writeIndex(entries);
        for (const Entry& e : entries) {
            const std::string open = "<string>", close = "</string>";
            // Values that are not strings name no photo, so nothing is written for them.
            if (e.second.rfind(open, 0) != 0) continue;
            // Cuts the name out between the tags: <string>fav_1.png</string> has 26 characters, so
            // 9 are taken from position 8.
            std::string name = e.second.substr(open.size(), e.second.size() - open.size() - close.size());
            // Names the store would not accept are skipped too, which also keeps something like
            // ../outside.png from being written outside the folder.
            if (FavManager::isFavoritePhotoName(name)) writeWhole(folder() / name, "photo " + name);
        }
    }

    // The index on disk, as any plist reader sees it.
    std::vector<Listed> indexOnDisk() const {
        // Goes through the plist reader and not through FavManager, so a mistake in the store's
        // loading cannot hide one in its saving. EXPECT is used because ASSERT needs a function
        // that returns nothing.
        lark::PlistValue root;
        EXPECT_TRUE(lark::readPlistFile(indexPath().string(), root));
        EXPECT_TRUE(root.isDict());
        std::vector<Listed> out;
        // std::stoi throws on a key that does not start with a number, so this suits an index the
        // store has written, not a damaged one.
        for (const auto& m : root.members()) out.push_back({std::stoi(m.key), m.value.asString()});
        return out;
    }

    ScratchDir scratch_{"favs"};
    fs::path root_;
};

// What one load and one addition should give. The index is optional because a missing file and an
// empty dictionary count differently: the counter is 0 after the first and 1 after the second.
struct Numbering {
    const char* what;
    std::optional<std::vector<Entry>> index;  // none: no index file at all
    std::vector<Listed> loaded;
    int counter;
    const char* nextName;
    int nextTag;
};

TEST_F(FavStore, NextPhotoNameAndNumberFollowTheIndex) {
    // The file number starts at the counter and moves up past names already taken, and the new tag
    // is the counter plus one. With tags 2 and 7 the counter is 7, so fav_7.png gets tag 8. With
    // fav_1.png under tag 1 the counter is 1, but that name is taken, so fav_2.png gets tag 2.
    const Numbering cases[] = {
        {"first run", std::nullopt, {}, 0, "fav_0.png", 1},
        {"three in a row",
         std::vector<Entry>{{"1", str("fav_0.png")}, {"2", str("fav_1.png")}, {"3", str("fav_2.png")}},
         {{1, "fav_0.png"}, {2, "fav_1.png"}, {3, "fav_2.png"}}, 3, "fav_3.png", 4},
        {"empty index", std::vector<Entry>{}, {}, 1, "fav_0.png", 2},
        {"key that is no number: its photo comes back with a new number",
         std::vector<Entry>{{"abc", str("fav_0.png")}}, {{2, "fav_0.png"}}, 2, "fav_2.png", 3},
        {"gaps after removals", std::vector<Entry>{{"2", str("fav_1.png")}, {"7", str("fav_6.png")}},
         {{2, "fav_1.png"}, {7, "fav_6.png"}}, 7, "fav_7.png", 8},
        {"hand-edited index already lists the next name", std::vector<Entry>{{"1", str("fav_1.png")}},
         {{1, "fav_1.png"}}, 1, "fav_2.png", 2},
    };
    for (const Numbering& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // The cases share one scratch directory, so each begins by removing what the previous one
        // left. The error_code form reports a failure without throwing.
        fs::remove_all(root_ / "data", ignored);
        if (c.index) writeIndexWithPhotos(*c.index);
        FreshFavManager favs;
        favs.loadFavdata();
        EXPECT_EQ(listOf(favs), c.loaded);
        EXPECT_EQ(favs.getCounter(), c.counter);

        std::string path = favs.getfavItemName();
        EXPECT_EQ(path, (folder() / c.nextName).string());
        EXPECT_EQ(favs.getfavItemName(), path) << "asking again changes nothing";
        // No photo is written in this test, and the addition is listed all the same: addFavItem
        // does not ask for the file. A later load would drop such an entry.
        favs.addFavItem("this argument is not used");
        std::vector<Listed> expected = c.loaded;
        expected.push_back({c.nextTag, c.nextName});
        EXPECT_EQ(listOf(favs), expected);
        EXPECT_EQ(favs.getCounter(), c.nextTag);
    }
}

TEST_F(FavStore, WithinARunTheFileNumberIsTheTagMinusOneAndRemovalsFreeTheirNames) {
    FreshFavManager favs;
    favs.loadFavdata();
    for (int i = 0; i < 3; ++i) {
        writeWhole(favs.getfavItemName(), "photo");
        favs.addFavItem("");
    }
    EXPECT_EQ(listOf(favs), (std::vector<Listed>{{1, "fav_0.png"}, {2, "fav_1.png"}, {3, "fav_2.png"}}));

    // Removes tag 3, so the counter falls to the highest tag left, 2, and fav_2.png can be given
    // out again.
    ASSERT_TRUE(favs.removeFavByIndex(2));
    EXPECT_EQ(favs.getCounter(), 2);
    EXPECT_EQ(favs.getfavItemName(), (folder() / "fav_2.png").string());

    ASSERT_TRUE(favs.removeFavByIndex(0));
    // The same index again: after the first removal the entry with tag 2 has moved down to
    // position 0. The emptied list leaves the counter at 1, not 0, which is why the next addition
    // is fav_0.png with tag 2.
    ASSERT_TRUE(favs.removeFavByIndex(0));
    EXPECT_EQ(favs.getCounter(), 1);
    favs.addFavItem("");
    EXPECT_EQ(listOf(favs), (std::vector<Listed>{{2, "fav_0.png"}}))
        << "an empty list always starts again at fav_0.png";
}

TEST_F(FavStore, ListOrderSurvivesASaveAndALoad) {
    // The tags 5, 2, 9 are deliberately out of order, so sorting by key on saving or loading would
    // show.
    writeIndexWithPhotos({{"5", str("fav_4.png")}, {"2", str("fav_1.png")}, {"9", str("fav_8.png")}});
    const std::vector<Listed> order = {{5, "fav_4.png"}, {2, "fav_1.png"}, {9, "fav_8.png"}};
    {
        FreshFavManager favs;
        favs.loadFavdata();
        EXPECT_EQ(listOf(favs), order);
        // With the file written by hand out of the way, what is read below can only have come from
        // saveData and the list in memory.
        fs::remove(indexPath());
        favs.saveData();
    }
    EXPECT_EQ(indexOnDisk(), order);
    FreshFavManager again;
    again.loadFavdata();
    EXPECT_EQ(listOf(again), order);
}

TEST_F(FavStore, AnAdditionIsInTheIndexAtOnce) {
    {
        FreshFavManager favs;
        favs.loadFavdata();
        writeWhole(favs.getfavItemName(), "photo");
        favs.addFavItem("");
    }  // a crash here must not lose the photo's entry
    EXPECT_EQ(indexOnDisk(), (std::vector<Listed>{{1, "fav_0.png"}}));
}

TEST_F(FavStore, AnAdditionWhoseIndexCannotBeWrittenIsNotKept) {
    FreshFavManager favs;
    favs.loadFavdata();
    writeWhole(favs.getfavItemName(), "photo");
    // One addition succeeds first, so there is a list and an index that the failed one must leave
    // as they were.
    ASSERT_TRUE(favs.addFavItem(""));
    // A folder where the index's temporary file goes: every write of the index fails.
    const fs::path blocker = indexPath().string() + ".tmp";
    fs::create_directories(blocker);
    const std::string next = favs.getfavItemName();
    writeWhole(next, "photo");
    EXPECT_FALSE(favs.addFavItem(""));
    EXPECT_EQ(listOf(favs), (std::vector<Listed>{{1, "fav_0.png"}}));
    // The file written above is still in the folder, where a name normally counts as taken. The
    // refused addition is the exception: its name is offered again, so the next photo replaces the
    // unlisted one.
    EXPECT_EQ(favs.getfavItemName(), next) << "the unlisted photo's name is used again";
    fs::remove(blocker);
    // The retry gets tag 2, so the refused attempt used up no number.
    ASSERT_TRUE(favs.addFavItem(""));
    EXPECT_EQ(indexOnDisk(), (std::vector<Listed>{{1, "fav_0.png"}, {2, "fav_1.png"}}));
}

TEST_F(FavStore, HostileNamesInTheIndexDeleteNothingButTheirOwnPhoto) {
    const fs::path game = root_ / "data" / "velpinox";
    const std::vector<fs::path> bystanders = {
        folder() / "other.png",   folder() / "sub" / "fav_2.png", game / "outside.png",
        root_ / "data" / "settings.plist", folder() / "fav_7.png",
    };
    for (const fs::path& p : bystanders) writeWhole(p, "keep me");
    writeWhole(folder() / "fav_1.png", "the one to delete");
    // Written without photos, because the files these names could reach are already planted with
    // contents that show any change.
    writeIndex({
        {"1", str("")},
        {"2", str("../outside.png")},
        {"3", str("sub/fav_2.png")},
        {"4", str((game / "outside.png").string())},
        {"5", "<integer>7</integer>"},
        {"6", str("fav_1.png")},
        {"7", str("fav_7.png.")},
        {"8", str("fav_.png")},
        {"9", str("fav_1.png")},  // the same photo twice would delete it under the other entry
    });
    FreshFavManager favs;
    favs.loadFavdata();
    // fav_7.png is a photo of the folder that no usable entry names: it is taken back.
    ASSERT_EQ(listOf(favs), (std::vector<Listed>{{6, "fav_1.png"}, {7, "fav_7.png"}}));
    // Entry 6 is the last usable one, so the highest tag is 6 and the photo taken back gets 7.
    // Entry 7 does not stand in the way, since its name ends in a dot and is rejected.
    EXPECT_EQ(favs.getCounter(), 7);

    ASSERT_TRUE(favs.removeFavByIndex(0));
    EXPECT_FALSE(fs::exists(folder() / "fav_1.png"));
    for (const fs::path& p : bystanders) EXPECT_EQ(readWhole(p), "keep me") << p;
    // An empty name joined to the folder's path is the folder itself, so deleting through entry 1
    // would have aimed at this directory.
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_EQ(indexOnDisk(), (std::vector<Listed>{{7, "fav_7.png"}}));
}

TEST_F(FavStore, ANameChangedByHandIsNeverDeletedThrough) {
    writeWhole(folder() / "fav_0.png", "photo");
    writeWhole(root_ / "data" / "velpinox" / "x.png", "keep me");
    writeIndex({{"1", str("fav_0.png")}});
    FreshFavManager favs;
    favs.loadFavdata();
    auto* item = static_cast<FavItem*>(favs.getAllFavs()->objectAtIndex(0));
    for (const char* name : {"", "../x.png", "."}) {
        // The name changes after the load, so the checks made while loading cannot help and the
        // removal has to judge it again. Both the empty name and "." lead to the folder, and
        // ../x.png leads to a file outside it.
        item->setName(name);
        EXPECT_FALSE(favs.removeFavByIndex(0)) << name;
    }
    EXPECT_EQ(favs.getAllFavs()->count(), 1u);
    EXPECT_EQ(readWhole(folder() / "fav_0.png"), "photo");
    EXPECT_EQ(readWhole(root_ / "data" / "velpinox" / "x.png"), "keep me");
}

TEST_F(FavStore, RemovalRewritesTheIndexAndRecountsFromWhatRemains) {
    writeIndexWithPhotos({{"1", str("fav_0.png")}, {"2", str("fav_1.png")}, {"3", str("fav_2.png")}});
    FreshFavManager favs;
    favs.loadFavdata();
    ASSERT_TRUE(favs.removeFavByIndex(2));
    EXPECT_FALSE(fs::exists(folder() / "fav_2.png"));
    // A photo being deleted is moved to this name while the index is rewritten; after a finished
    // removal neither name may be left.
    EXPECT_FALSE(fs::exists(folder() / "fav_2.png.deleted"));
    EXPECT_EQ(favs.getCounter(), 2);
    EXPECT_EQ(indexOnDisk(), (std::vector<Listed>{{1, "fav_0.png"}, {2, "fav_1.png"}}));

    fs::remove(folder() / "fav_0.png");
    ASSERT_TRUE(favs.removeFavByIndex(0)) << "a photo already gone still counts as removed";
    ASSERT_TRUE(favs.removeFavByIndex(0));
    // Emptying the list gives 1, as an index with no entries does on loading.
    EXPECT_EQ(favs.getCounter(), 1);
    EXPECT_TRUE(indexOnDisk().empty()) << "the only favorite removed: an empty dictionary";
}

TEST_F(FavStore, AnIndexOutOfRangeRemovesNothing) {
    writeIndexWithPhotos({{"1", str("fav_0.png")}});
    FreshFavManager favs;
    favs.loadFavdata();
    // Read after the load, so that anything the load itself writes is not taken for a change made
    // by the removals.
    const std::string before = readWhole(indexPath());
    EXPECT_FALSE(favs.removeFavByIndex(1));
    // With one entry the only valid index is 0, so these two calls test just past each end.
    EXPECT_FALSE(favs.removeFavByIndex(-1));
    EXPECT_EQ(favs.getAllFavs()->count(), 1u);
    EXPECT_TRUE(fs::exists(folder() / "fav_0.png"));
    EXPECT_EQ(readWhole(indexPath()), before);
}

TEST_F(FavStore, AFailedWriteLeavesThePreviousIndexWhole) {
    writeIndexWithPhotos({{"1", str("fav_0.png")}, {"2", str("fav_1.png")}});
    FreshFavManager favs;
    favs.loadFavdata();
    // Puts the index into the store's own format first, so the comparison below is between two
    // states of a file the store wrote.
    favs.saveData();
    const std::string before = readWhole(indexPath());

    // The temporary file cannot be made: the write stops before anything is replaced.
    const fs::path temp = indexPath().string() + ".tmp";
    fs::create_directories(temp);
    favs.addFavItem("");
    EXPECT_EQ(readWhole(indexPath()), before);
    fs::remove(temp);

    // A temporary file a kill left half-written is neither read nor in the way.
    writeWhole(temp, "<?xml version=\"1.0\"?><plist><dict><key>9</key><str");
    // A second store has nothing from the first in memory, so its list comes from the disk, as
    // after a restart.
    FreshFavManager next;
    next.loadFavdata();
    EXPECT_EQ(listOf(next), (std::vector<Listed>{{1, "fav_0.png"}, {2, "fav_1.png"}}));
    EXPECT_FALSE(fs::exists(temp)) << "the start removes what a kill left half-written";
    writeWhole(next.getfavItemName(), "photo");
    next.addFavItem("");
    // Two entries from the previous index plus the new one: the leftover temporary file did not
    // block this write.
    EXPECT_EQ(indexOnDisk().size(), 3u);
}

TEST_F(FavStore, AnUnreadableIndexStartsAnEmptyList) {
    for (const char* junk : {"", "not a plist", "<plist><array><string>a</string></array></plist>"}) {
        writeWhole(indexPath(), junk);
        FreshFavManager favs;
        favs.loadFavdata();
        EXPECT_EQ(favs.getAllFavs()->count(), 0u) << junk;
        // The folder holds no photos to take back, so the list stays empty. An index that cannot
        // be read leaves the counter at 0, like a missing one, whereas a readable but empty
        // dictionary gives 1.
        EXPECT_EQ(favs.getCounter(), 0) << junk;
        EXPECT_EQ(favs.getfavItemName(), (folder() / "fav_0.png").string());
    }
}

TEST_F(FavStore, WithoutAStoragePathTheFavoritesLiveInTheWritableDirectory) {
    FreshFavManager favs;
    favs.loadFavdata();
    EXPECT_EQ(favs.getFavoritesFolder(), folder().string() + "/");
    // No line of this test creates the folder, so the store has done it, and a photo can be
    // written to the path it hands out.
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_EQ(favs.getIndexPath(), indexPath().string());
    // rfind with position 0 looks only at the start, so this asks whether the path begins with the
    // folder.
    EXPECT_EQ(favs.getfavItemName().rfind(folder().string() + "/", 0), 0u);
}

TEST_F(FavStore, AFavoriteShowsItsPhotoOrNothing) {
    FavManager* favs = FavManager::getInstance();
    favs->loadFavdata();  // follows this test's writable directory
    lark::Image photo;
    ASSERT_TRUE(photo.initWithColor(8, 4, lark::Color4B{200, 40, 40, 255}));
    ASSERT_TRUE(photo.savePng(favs->getfavItemName(), true));
    favs->addFavItem("");

    // The new favorite is appended, so the last item is the one whose photo was just saved.
    auto* item = static_cast<FavItem*>(favs->getAllFavs()->lastObject());
    lark::Image* shown = item->getImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 8);
    EXPECT_EQ(shown->height(), 4);

    fs::remove(folder() / item->getName());
    // The same item showed a picture a moment ago, so getImage goes back to the file and does not
    // hand out an earlier result.
    EXPECT_EQ(item->getImage(), nullptr);
    writeWhole(folder() / item->getName(), "not a picture");
    EXPECT_EQ(item->getImage(), nullptr);
}

}  // namespace

namespace {

// Only the opening part: the dictionary is left open so that a case can add damaged entries or
// break off without closing it.
std::string plistHead() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
}

struct Damage {
    const char* what;
    std::string index;
    std::vector<Listed> readable;
};

class DamagedFavStore : public FavStore {
protected:
    // The name of the nth copy of a damaged index. Numbers start at 1, and the store takes the
    // first one that is free.
    fs::path aside(int n) const { return indexPath().string() + ".broken-" + std::to_string(n); }
    // The contents carry the file's own name, so a photo overwritten by a new one, or swapped with
    // another, fails expectPhotosKept.
    void keepPhotos(const std::vector<std::string>& names) {
        for (const std::string& n : names) writeWhole(folder() / n, "kept photo " + n);
    }
    void expectPhotosKept(const std::vector<std::string>& names) {
        for (const std::string& n : names) EXPECT_EQ(readWhole(folder() / n), "kept photo " + n) << n;
    }
};

TEST_F(DamagedFavStore, AnEntryThatCannotBeReadIsSkippedAndTheRestIsKept) {
    const std::string good1 = "\t<key>1</key>\n\t<string>fav_0.png</string>\n";
    const std::string good2 = "\t<key>2</key>\n\t<string>fav_1.png</string>\n";
    const std::string tail = "</dict>\n</plist>\n";
    const std::vector<Listed> both = {{1, "fav_0.png"}, {2, "fav_1.png"}};
    // Except in the cut-off file, the damage sits between the two good entries, so the reader must
    // not only stop cleanly but also find its way back to the second one.
    const Damage cases[] = {
        {"a value of the wrong type",
         plistHead() + good1 + "\t<key>3</key>\n\t<integer>abc</integer>\n" + good2 + tail, both},
        {"an unknown element", plistHead() + good1 + "\t<key>3</key>\n\t<photo/>\n" + good2 + tail, both},
        {"a NUL", plistHead() + good1 + std::string("\t<key>3</key>\n\t<string>fa\0x</string>\n", 35) +
                      good2 + tail, both},
        {"a file cut off", plistHead() + good1 + good2 + "\t<key>3</key>\n\t<stri", both},
        {"garbled bytes", plistHead() + good1 + "\t<key>3</ke\xff\xfe<<y>\n" + good2 + tail, both},
        {"a stray element between entries", plistHead() + good1 + "<array><string>x</string></array>" + good2 + tail,
         both},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(root_ / "data", ignored);
        // Both photos have to exist, because an entry whose file is missing is dropped as well,
        // and the case would then fail for a reason other than its damage.
        keepPhotos({"fav_0.png", "fav_1.png"});
        writeWhole(indexPath(), c.index);

        FreshFavManager favs;
        favs.loadFavdata();
        EXPECT_EQ(listOf(favs), c.readable);
        EXPECT_EQ(favs.getCounter(), 2);
        // An ASSERT, since reading a missing copy would only give an empty string to compare.
        ASSERT_TRUE(fs::exists(aside(1))) << "the damaged index is kept before it is replaced";
        EXPECT_EQ(readWhole(aside(1)), c.index);
        EXPECT_EQ(indexOnDisk(), c.readable) << "the index is what could be read, right away";
        {
            FreshFavManager again;   // the next start
            again.loadFavdata();
            EXPECT_EQ(listOf(again), c.readable);
            EXPECT_FALSE(fs::exists(aside(2))) << "a repaired index is not set aside again";
        }

        // A background, then a new favorite: nothing kept is written over.
        ASSERT_TRUE(favs.saveData());
        EXPECT_EQ(indexOnDisk(), c.readable);
        const std::string next = favs.getfavItemName();
        // The readable tags are 1 and 2, so the counter is 2 and the name follows from it. The
        // entry that could not be read used key 3, but that leaves no trace in the numbering.
        EXPECT_EQ(next, (folder() / "fav_2.png").string());
        writeWhole(next, "new photo");
        ASSERT_TRUE(favs.addFavItem(next));
        expectPhotosKept({"fav_0.png", "fav_1.png"});
        EXPECT_EQ(readWhole(aside(1)), c.index);
        EXPECT_FALSE(fs::exists(aside(2))) << "the repaired index needs no second copy";
    }
}

TEST_F(DamagedFavStore, AnIndexThatCannotBeReadAtAllIsSetAsideAndThePhotosAreTakenBack) {
    const std::string cases[] = {
        "<plist><array><string>fav_0.png</string></array></plist>",
        "\x89PNG not an index at all",
        "",
    };
    for (const std::string& junk : cases) {
        SCOPED_TRACE(junk);
        std::error_code ignored;
        fs::remove_all(root_ / "data", ignored);
        // The gap at 2 shows that tags are dealt out in order and not taken from the file number:
        // fav_3.png gets tag 3, not 4.
        keepPhotos({"fav_0.png", "fav_1.png", "fav_3.png"});
        writeWhole(indexPath(), junk);

        FreshFavManager favs;
        favs.loadFavdata();
        EXPECT_EQ(listOf(favs), (std::vector<Listed>{{1, "fav_0.png"}, {2, "fav_1.png"}, {3, "fav_3.png"}}));
        ASSERT_TRUE(fs::exists(aside(1)));
        EXPECT_EQ(readWhole(aside(1)), junk);
        EXPECT_EQ(indexOnDisk(), listOf(favs));

        // The counter is 3 after the load, but fav_3.png exists, so the search moves on to
        // fav_4.png and gives it tag 4. The next search starts at 4, finds that name taken in
        // turn, and so on up to fav_6.png.
        for (const char* expected : {"fav_4.png", "fav_5.png", "fav_6.png"}) {
            const std::string next = favs.getfavItemName();
            EXPECT_EQ(next, (folder() / expected).string());
            writeWhole(next, "new photo");
            ASSERT_TRUE(favs.addFavItem(""));
        }
        expectPhotosKept({"fav_0.png", "fav_1.png", "fav_3.png"});
        EXPECT_EQ(readWhole(aside(1)), junk);
    }
}

TEST_F(DamagedFavStore, AnEarlierSetAsideCopyIsNeverWrittenOver) {
    writeWhole(aside(1), "an older copy");
    writeWhole(indexPath(), "not a plist");
    FreshFavManager favs;
    favs.loadFavdata();
    EXPECT_EQ(readWhole(aside(1)), "an older copy");
    // Number 1 is taken, so the copy goes to 2 and both damaged files survive.
    EXPECT_EQ(readWhole(aside(2)), "not a plist");
}

TEST_F(DamagedFavStore, AnIndexThatCannotBeSetAsideIsNotWrittenOver) {
    writeWhole(indexPath(), "not a plist");
    // Every possible copy name is taken by a folder: no copy can be made.
    fs::create_directories(root_ / "data");
    // The range has to cover all the numbers the store tries. One free number would be enough for
    // it to make its copy, and the refusal below would not happen.
    for (int n = 1; n < 1000; ++n) fs::create_directory(aside(n));
    FreshFavManager favs;
    favs.loadFavdata();
    // Saving is refused for as long as the damaged file has no copy, because replacing it would
    // destroy the only one.
    EXPECT_FALSE(favs.saveData());
    EXPECT_EQ(readWhole(indexPath()), "not a plist");
    for (int n = 1; n < 1000; ++n) fs::remove(aside(n));
    // The same store tries again on this call: it still remembers that the index has to be copied
    // before it is replaced, with no new load in between.
    EXPECT_TRUE(favs.saveData()) << "once it can be copied the index is replaced";
    EXPECT_EQ(readWhole(aside(1)), "not a plist");
}

TEST_F(DamagedFavStore, ANewPhotoNeverNamesAFileInTheFolderListedOrNot) {
    keepPhotos({"fav_0.png", "fav_4.png"});
    writeIndex({{"3", str("fav_0.png")}});
    // Not photos the gallery can show, but names a new photo must not take either.
    fs::create_directories(folder() / "fav_5.png");
    // The link's target does not exist. A check that follows links would call this name free, and
    // a photo written to it would then appear as elsewhere.png outside the folder, which the last
    // line of the test rules out.
    fs::create_symlink(root_ / "elsewhere.png", folder() / "fav_6.png");
    FreshFavManager favs;
    favs.loadFavdata();
    EXPECT_EQ(listOf(favs), (std::vector<Listed>{{3, "fav_0.png"}, {4, "fav_4.png"}}));
    // Tag 3 is the highest usable key, so fav_4.png is taken back with 4 and the search starts
    // there: 4 is a photo, 5 a folder, 6 a link, and 7 is free.
    EXPECT_EQ(favs.getfavItemName(), (folder() / "fav_7.png").string());
    // The later entry goes first, so that the index of the other one does not shift.
    ASSERT_TRUE(favs.removeFavByIndex(1));
    ASSERT_TRUE(favs.removeFavByIndex(0));
    fs::remove(folder() / "fav_5.png");
    keepPhotos({"fav_0.png"});   // put back by hand after the deletion
    EXPECT_EQ(favs.getfavItemName(), (folder() / "fav_1.png").string())
        << "an empty list starts at fav_0.png only when that file is free";
    expectPhotosKept({"fav_0.png"});
    EXPECT_FALSE(fs::exists(root_ / "elsewhere.png"));
}

TEST_F(DamagedFavStore, ADeletionWhoseIndexCannotBeWrittenKeepsThePhotoAndItsEntry) {
    keepPhotos({"fav_0.png", "fav_1.png"});
    writeIndex({{"1", str("fav_0.png")}, {"2", str("fav_1.png")}});
    FreshFavManager favs;
    favs.loadFavdata();
    const std::string before = readWhole(indexPath());
    const fs::path blocker = indexPath().string() + ".tmp";
    fs::create_directories(blocker);

    // The index cannot be written, so the deletion has to be undone as a whole: the photo is back
    // under its own name, the entry in its old place and the counter unchanged.
    EXPECT_FALSE(favs.removeFavByIndex(1));
    EXPECT_EQ(listOf(favs), (std::vector<Listed>{{1, "fav_0.png"}, {2, "fav_1.png"}}));
    EXPECT_EQ(favs.getCounter(), 2);
    EXPECT_EQ(readWhole(indexPath()), before);
    expectPhotosKept({"fav_0.png", "fav_1.png"});

    fs::remove(blocker);
    // With the way clear the same call succeeds, so the failed attempt left nothing behind that
    // blocks a retry.
    ASSERT_TRUE(favs.removeFavByIndex(1));
    EXPECT_FALSE(fs::exists(folder() / "fav_1.png"));
    EXPECT_EQ(indexOnDisk(), (std::vector<Listed>{{1, "fav_0.png"}}));
}

// The highest int is 2147483647. From counter 2147483646 the first addition gets that tag and
// fav_2147483646.png. After it no higher tag exists, so the lowest free ones follow: 1 is in use,
// which leaves 2 and then 3. File names wrap as well: fav_2147483647.png is still free, then the
// search goes on from 0, where fav_0.png is taken, and ends at fav_1.png.
TEST_F(DamagedFavStore, PastTheHighestTagTheLowestFreeOneIsTaken) {
    keepPhotos({"fav_2147483645.png", "fav_0.png"});
    writeIndex({{"2147483646", str("fav_2147483645.png")}, {"1", str("fav_0.png")}});
    {
        FreshFavManager favs;
        favs.loadFavdata();
        ASSERT_EQ(favs.getCounter(), 2147483646);
        writeWhole(favs.getfavItemName(), "photo");
        ASSERT_TRUE(favs.addFavItem(""));
        EXPECT_EQ(favs.getCounter(), 2147483647);
        for (const char* expected : {"fav_2147483647.png", "fav_1.png"}) {
            const std::string next = favs.getfavItemName();
            EXPECT_EQ(next, (folder() / expected).string()) << "past the highest, from 0 on";
            writeWhole(next, "photo");
            ASSERT_TRUE(favs.addFavItem("")) << "a number is left below the highest";
        }
        // The counter stays at the highest tag in the list, although the last two additions
        // received 2 and 3.
        EXPECT_EQ(favs.getCounter(), 2147483647);
    }
    FreshFavManager again;
    again.loadFavdata();
    EXPECT_EQ(listOf(again), (std::vector<Listed>{{2147483646, "fav_2147483645.png"},
                                                  {1, "fav_0.png"},
                                                  {2147483647, "fav_2147483646.png"},
                                                  {2, "fav_2147483647.png"},
                                                  {3, "fav_1.png"}}));
    // The wrapped numbers load as ordinary entries, so the index is not treated as damaged.
    EXPECT_FALSE(fs::exists(aside(1)));
    expectPhotosKept({"fav_2147483645.png", "fav_0.png"});
}

TEST_F(DamagedFavStore, FiftyThousandEntriesLoadAndSaveInTimeThatGrowsWithTheirNumber) {
    // Held as a ratio, not a figure, so a slow machine passes: ten times the entries take about
    // ten times as long; a store that went through its list once per entry would take a hundred.
    // An index of `count` entries with their photos, loaded and saved: the seconds it took.
    auto loadAndSave = [this](int count) {
        std::string xml = plistHead();
        fs::create_directories(folder());
        for (int i = 1; i <= count; ++i) {
            std::string name = "fav_" + std::to_string(i - 1) + ".png";
            xml += "\t<key>" + std::to_string(i) + "</key>\n\t<string>" + name + "</string>\n";
            // The larger run finds the photos of the smaller one still there and adds just the
            // missing ones. Empty files are enough, because loading does not look at what a photo
            // contains.
            if (!fs::exists(folder() / name)) std::ofstream((folder() / name).string());
        }
        xml += "</dict>\n</plist>\n";
        writeWhole(indexPath(), xml);
        FreshFavManager favs;
        // The clock starts once the files are in place, so that creating thousands of them is not
        // counted.
        auto start = std::chrono::steady_clock::now();
        favs.loadFavdata();
        EXPECT_TRUE(favs.saveData());
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(favs.getAllFavs()->count(), static_cast<unsigned>(count));
        EXPECT_EQ(favs.getCounter(), count);
        return seconds;
    };
    double small = loadAndSave(5000);
    double large = loadAndSave(50000);
    // The limit of 40 lies between the expected factor of ten and the hundred of a quadratic
    // store. The floor of 0.005 s keeps a very fast small run from making the limit too tight: the
    // large run is always allowed at least 0.2 s.
    EXPECT_LT(large, 40 * std::max(small, 0.005)) << small << " s for 5,000, " << large << " s for 50,000";
}

}  // namespace

// --- recovery at start: the photos on disk are what counts ----------------------------------

namespace {

// What a name in the favorites folder holds before the start.
enum class Kind { Photo, Folder, Fifo, LinkOut, Junk };

struct Planted {
    std::string name;
    Kind kind;
};

// The loaded list is expected twice, after the first start and again after a second one on the
// same files, so that a repair which does not last is noticed.
struct Recovery {
    const char* what;
    std::optional<std::string> index;   // the index file's bytes; none: no index at all
    std::vector<Planted> folder;
    std::vector<Listed> loaded;
    bool setAside;                      // the index as it was is kept as broken-1
    std::vector<std::string> gone;      // names in the folder the start removed
};

std::string entries(const std::vector<Entry>& list) { return indexXml(list); }

// This list and the next must stay above kRecoveries. Objects at namespace scope are initialised
// in the order they are defined, and the table copies both.
const std::vector<Planted> threePhotos = {{"fav_0.png", Kind::Photo}, {"fav_1.png", Kind::Photo},
                                          {"fav_2.png", Kind::Photo}};
// Tags begin at 2 because these rows have an index that can be parsed but holds no usable entry,
// which leaves the counter at 1. With no index at all the photos start at tag 1, as the first row
// shows.
const std::vector<Listed> threeTakenBack = {{2, "fav_0.png"}, {3, "fav_1.png"}, {4, "fav_2.png"}};

// An index is set aside when an entry in it could not be used: a bad key, a value that is no text,
// a name given twice or holding no photo. A photo that is merely absent from the index is added
// without a copy, and so is no damage. An entry whose photo waits under a .deleted name is a
// deletion to be finished, not a loss.
const Recovery kRecoveries[] = {
    {"no index: every photo comes back, in the order of its number", std::nullopt,
     {{"fav_10.png", Kind::Photo}, {"fav_2.png", Kind::Photo}, {"fav_0.png", Kind::Photo}},
     {{1, "fav_0.png"}, {2, "fav_2.png"}, {3, "fav_10.png"}}, false, {}},
    {"keys that are no numbers", entries({{"a", str("fav_0.png")}, {"b", str("fav_1.png")}, {"c", str("fav_2.png")}}),
     threePhotos, threeTakenBack, true, {}},
    {"keys with a space, a leading zero or out of range",
     entries({{" 1", str("fav_0.png")}, {"01", str("fav_1.png")}, {"99999999999999999999", str("fav_2.png")}}),
     threePhotos, threeTakenBack, true, {}},
    {"keys with an exponent, zero or a sign",
     entries({{"1e30", str("fav_0.png")}, {"0", str("fav_1.png")}, {"-3", str("fav_2.png")}}),
     threePhotos, threeTakenBack, true, {}},
    {"values that are no text",
     entries({{"1", "<integer>0</integer>"}, {"2", "<true/>"}, {"3", "<dict/>"}}), threePhotos,
     threeTakenBack, true, {}},
    {"an index cut inside an entry",
     plistHead() + "\t<key>1</key>\n\t<string>fav_0.png</string>\n\t<key>2</key>\n\t<string>fav_1.p",
     threePhotos, {{1, "fav_0.png"}, {2, "fav_1.png"}, {3, "fav_2.png"}}, true, {}},
    {"a photo written just before a kill, before its entry",
     entries({{"1", str("fav_0.png")}, {"2", str("fav_1.png")}}), threePhotos,
     {{1, "fav_0.png"}, {2, "fav_1.png"}, {3, "fav_2.png"}}, false, {}},
    {"an entry whose photo is gone", entries({{"1", str("fav_0.png")}, {"2", str("fav_1.png")}}),
     {{"fav_1.png", Kind::Photo}}, {{2, "fav_1.png"}}, true, {}},
    {"entries whose names hold no photo file",
     entries({{"1", str("fav_0.png")}, {"2", str("fav_1.png")}, {"3", str("fav_2.png")}, {"4", str("fav_3.png")}}),
     {{"fav_0.png", Kind::Photo}, {"fav_1.png", Kind::Folder}, {"fav_2.png", Kind::Fifo}, {"fav_3.png", Kind::LinkOut}},
     {{1, "fav_0.png"}}, true, {}},
    {"the same photo twice",
     entries({{"1", str("fav_0.png")}, {"2", str("fav_0.png")}}),
     {{"fav_0.png", Kind::Photo}, {"fav_1.png", Kind::Photo}}, {{1, "fav_0.png"}, {2, "fav_1.png"}}, true, {}},
    {"what a kill left half-done is cleared, nothing comes back",
     entries({{"1", str("fav_0.png")}, {"2", str("fav_1.png")}}),
     {{"fav_0.png", Kind::Photo}, {"fav_1.png.deleted", Kind::Photo}, {"fav_2.png.tmp", Kind::Photo},
      {"fav_3.png.tmp", Kind::LinkOut}},
     {{1, "fav_0.png"}}, false, {"fav_1.png.deleted", "fav_2.png.tmp", "fav_3.png.tmp"}},
    {"other files in the folder are left alone",
     entries({{"1", str("fav_0.png")}}),
     {{"fav_0.png", Kind::Photo}, {"other.png", Kind::Photo}, {"fav_x.png", Kind::Photo},
      {"fav_1.png.bak", Kind::Photo}, {"fav_2.jpg", Kind::Photo}},
     {{1, "fav_0.png"}}, false, {}},
};

class StoreRecovery : public FavStore {
protected:
    void plant(const Planted& p) {
        const fs::path path = folder() / p.name;
        switch (p.kind) {
        case Kind::Photo: writeWhole(path, "photo " + p.name); break;
        case Kind::Junk: writeWhole(path, "junk"); break;
        case Kind::Folder:
            // The folder is not empty, so a plain remove would fail on it, and a recursive one
            // would be noticed by the missing keep.png.
            fs::create_directories(path / "inside");
            writeWhole(path / "inside" / "keep.png", "keep me");
            break;
        // Opening a FIFO for reading waits until something opens it for writing, so a store that
        // opened it that way would hang.
        case Kind::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
        case Kind::LinkOut:
            // The target lies outside data, so it survives the clearing of that directory and
            // shows whether anything was written or deleted through the link.
            writeWhole(outside(), "outside");
            fs::create_symlink(outside(), path);
            break;
        }
    }
    fs::path outside() const { return root_ / "outside.png"; }
    fs::path aside() const { return indexPath().string() + ".broken-1"; }
};

TEST_F(StoreRecovery, EveryPhotoOnDiskIsInTheListAfterOneStart) {
    for (const Recovery& c : kRecoveries) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(root_ / "data", ignored);
        // This file is not below data, so it has to be removed separately.
        fs::remove(outside(), ignored);
        // Needed before planting, because making a FIFO or a link does not create missing parent
        // folders.
        fs::create_directories(folder());
        for (const Planted& p : c.folder) plant(p);
        if (c.index) writeWhole(indexPath(), *c.index);

        FreshFavManager favs;
        favs.loadFavdata();
        EXPECT_EQ(listOf(favs), c.loaded);
        EXPECT_EQ(fs::exists(aside()), c.setAside);
        if (c.setAside) {
            // The copy has to match the original byte for byte, with nothing repaired in it.
            EXPECT_EQ(readWhole(aside()), *c.index);
        }
        if (c.setAside || c.loaded.size() > 0) {
            EXPECT_EQ(indexOnDisk(), c.loaded);
        }
        for (const Planted& p : c.folder) {
            bool removed = std::find(c.gone.begin(), c.gone.end(), p.name) != c.gone.end();
            // symlink_status looks at the name itself and not at what a link leads to, so a link
            // still counts as present whatever became of its target.
            EXPECT_EQ(fs::symlink_status(folder() / p.name).type() != fs::file_type::not_found, !removed) << p.name;
            if (p.kind == Kind::Photo && !removed) {
                EXPECT_EQ(readWhole(folder() / p.name), "photo " + p.name);
            }
            if (p.kind == Kind::Folder) {
                EXPECT_EQ(readWhole(folder() / p.name / "inside" / "keep.png"), "keep me");
            }
            if (p.kind == Kind::LinkOut) {
                EXPECT_EQ(readWhole(outside()), "outside");
            }
        }
        EXPECT_FALSE(fs::exists(indexPath().string() + ".tmp"));

        FreshFavManager again;   // the next start finds what this one wrote
        again.loadFavdata();
        EXPECT_EQ(listOf(again), c.loaded);
        EXPECT_FALSE(fs::exists(indexPath().string() + ".broken-2")) << "set aside once";
    }
}

// Which kind of thing stands in the index's place. The size is used for Junk alone and stays 0 for
// the others.
struct IndexFile {
    const char* what;
    Kind kind;          // of the index itself
    size_t size = 0;    // a photo-sized or larger junk file
};

TEST_F(StoreRecovery, AnIndexThatIsNoFileOrTooLargeIsNotReadButSetAside) {
    const IndexFile cases[] = {
        {"a link to a file elsewhere", Kind::LinkOut},
        {"a FIFO", Kind::Fifo},
        {"over the size an index may have", Kind::Junk, FavManager::kMaxIndexBytes + 1},
    };
    for (const IndexFile& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(root_ / "data", ignored);
        fs::remove(outside(), ignored);
        for (const Planted& p : threePhotos) plant(p);
        if (c.kind == Kind::LinkOut) {
            // The target is a valid index that puts fav_2.png under tag 1. If the link were
            // followed, that photo would head the list, whereas the expected list runs in file
            // order from fav_0.png.
            writeWhole(outside(), indexXml({{"1", str("fav_2.png")}}));
            fs::create_symlink(outside(), indexPath());
        } else if (c.kind == Kind::Fifo) {
            ASSERT_EQ(mkfifo(indexPath().c_str(), 0644), 0);
        } else {
            writeWhole(indexPath(), "x");
            fs::resize_file(indexPath(), c.size);   // sparse: nothing to read but its size
        }
        const std::string before = c.kind == Kind::LinkOut ? readWhole(outside()) : "";

        FreshFavManager favs;
        favs.loadFavdata();   // a FIFO would hang it here if it were opened to be read
        EXPECT_EQ(listOf(favs), (std::vector<Listed>{{1, "fav_0.png"}, {2, "fav_1.png"}, {3, "fav_2.png"}}));
        // The link or FIFO itself is moved to the copy's name, so the check must not follow links.
        EXPECT_NE(fs::symlink_status(aside()).type(), fs::file_type::not_found) << "the index itself went aside";
        // A regular file has taken the place of the link or FIFO, and the next start can read it.
        EXPECT_EQ(fs::symlink_status(indexPath()).type(), fs::file_type::regular);
        EXPECT_EQ(indexOnDisk(), listOf(favs));
        if (c.kind == Kind::LinkOut) {
            EXPECT_EQ(readWhole(outside()), before) << "the link's target is untouched";
        }
    }
}

struct Removal {
    const char* what;
    Kind kind;
    bool removed;
};

TEST_F(StoreRecovery, OnlyARegularFileIsDeletedAndAnythingElseKeepsItsEntry) {
    const Removal cases[] = {
        {"a photo", Kind::Photo, true},
        {"a folder", Kind::Folder, false},
        {"a FIFO", Kind::Fifo, false},
        {"a link", Kind::LinkOut, false},
    };
    for (const Removal& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(root_ / "data", ignored);
        fs::remove(outside(), ignored);
        writeIndexWithPhotos({{"1", str("fav_0.png")}});
        FreshFavManager favs;
        favs.loadFavdata();
        // What the photo's name holds changed after the start.
        fs::remove(folder() / "fav_0.png");
        // The swap comes after the load, because a load would already have dropped an entry whose
        // name holds no photo. What is tested is the check the removal makes on its own.
        plant({"fav_0.png", c.kind});
        const std::string index = readWhole(indexPath());

        EXPECT_EQ(favs.removeFavByIndex(0), c.removed);
        EXPECT_EQ(favs.getAllFavs()->count(), c.removed ? 0u : 1u);
        EXPECT_EQ(fs::symlink_status(folder() / "fav_0.png").type() == fs::file_type::not_found, c.removed);
        // Holds for both outcomes: a photo is gone under either name, and anything else is still
        // under its own name, not stranded under the temporary one.
        EXPECT_FALSE(fs::exists(folder() / "fav_0.png.deleted"));
        if (!c.removed) {
            // A refused removal must leave the index as it was, byte for byte, or the thing in the
            // folder would have lost its entry.
            EXPECT_EQ(readWhole(indexPath()), index);
        }
        if (c.kind == Kind::Folder) {
            EXPECT_EQ(readWhole(folder() / "fav_0.png" / "inside" / "keep.png"), "keep me");
        }
        if (c.kind == Kind::LinkOut) {
            EXPECT_EQ(readWhole(outside()), "outside");
        }
    }
}

TEST_F(StoreRecovery, ADeletionCutAnywhereLeavesThePhotoListedOrGoneForGood) {
    // The steps of a deletion, and what a kill right after each leaves for the next start.
    struct Step {
        const char* after;
        bool photoAside, indexWritten;
    };
    // The two states are built by hand in the order of a deletion: first the photo is renamed,
    // then the index is written without it. Both must end alike, so a deletion is settled as soon
    // as the rename is done.
    const Step steps[] = {{"the photo was set aside", true, false}, {"the index was written", true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.after);
        std::error_code ignored;
        fs::remove_all(root_ / "data", ignored);
        writeIndexWithPhotos({{"1", str("fav_0.png")}, {"2", str("fav_1.png")}});
        if (s.photoAside) fs::rename(folder() / "fav_1.png", folder() / "fav_1.png.deleted");
        if (s.indexWritten) writeIndex({{"1", str("fav_0.png")}});
        FreshFavManager favs;
        favs.loadFavdata();
        EXPECT_EQ(listOf(favs), (std::vector<Listed>{{1, "fav_0.png"}}));
        EXPECT_FALSE(fs::exists(folder() / "fav_1.png.deleted"));
        EXPECT_FALSE(fs::exists(folder() / "fav_1.png"));
        // The first step leaves an entry without its photo, which would otherwise count as damage
        // and be set aside. The .deleted file tells the store that the photo went on purpose.
        EXPECT_FALSE(fs::exists(aside())) << "a deletion the child confirmed is no damage";
        EXPECT_EQ(indexOnDisk(), (std::vector<Listed>{{1, "fav_0.png"}}));
        FreshFavManager again;
        again.loadFavdata();
        EXPECT_EQ(listOf(again), (std::vector<Listed>{{1, "fav_0.png"}})) << "it never comes back";
    }
}

struct PhotoRead {
    const char* what;
    Kind kind;
    size_t size;   // Junk: a sparse file this large
    bool shown;
};

TEST_F(StoreRecovery, APhotoIsReadOnlyFromARegularFileWithinThePixelBudget) {
    lark::Image real;
    // Saved as a real picture both under the photo's name and as the link's target. The link is
    // therefore refused for being a link, not because its contents could not be decoded.
    ASSERT_TRUE(real.initWithColor(8, 4, lark::Color4B{200, 40, 40, 255}));
    const PhotoRead cases[] = {
        {"a photo", Kind::Photo, 0, true},
        {"a FIFO", Kind::Fifo, 0, false},
        {"a link to a photo elsewhere", Kind::LinkOut, 0, false},
        {"a folder", Kind::Folder, 0, false},
        {"a file larger than the pixel budget", Kind::Junk, FavItem::kMaxPhotoBytes + 1, false},
        {"a gigabyte", Kind::Junk, size_t(1) << 30, false},
    };
    for (const PhotoRead& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // remove_all clears whatever the previous case left under this name, including a folder
        // with files in it. For a link it takes the link and leaves the target.
        fs::remove_all(folder() / "fav_0.png", ignored);
        fs::create_directories(folder());
        const std::string path = (folder() / "fav_0.png").string();
        if (c.kind == Kind::Photo) {
            ASSERT_TRUE(real.savePng(path, true));
        } else if (c.kind == Kind::LinkOut) {
            ASSERT_TRUE(real.savePng(outside().string(), true));
            fs::remove(path, ignored);
            fs::create_symlink(outside(), path);
        } else if (c.kind == Kind::Junk) {
            writeWhole(path, "x");
            // Extending the file sets its size without writing the bytes, so on a file system with
            // sparse files even the gigabyte takes hardly any space.
            fs::resize_file(path, c.size);
        } else {
            plant({"fav_0.png", c.kind});
        }
        lark::Image* shown = FavItem::readPhoto(path, 530, 378);
        EXPECT_EQ(shown != nullptr, c.shown);
        // The image comes with a reference that the caller has to give back.
        if (shown) shown->release();
    }
    // Reading /dev/zero never reaches an end, so a reader that went on until the end of the file
    // would not return.
    lark::Image* dev = FavItem::readPhoto("/dev/zero", 530, 378);
    EXPECT_EQ(dev, nullptr) << "a device is never read";
}

}  // namespace
