/*
 * Checks how two JSON files become the lists of things and foods that DataManager hands out, and
 * how DataFileReader walks JSON text on its own. The fixture points the shared file utilities at a
 * scratch folder and feeds the manager a list of packed things held by the test. A test writes its
 * files, fills that list if it needs to, calls readAlldatas and only then looks at the lists,
 * since changes to either input show up after the next read. Both the manager and the file
 * utilities are shared instances, so what SetUp changes on them has to be undone in TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "data/DataFileReader.h"
#include "data/DataManager.h"
#include "shell/GameController.h"
#include "support/FileUtils.h"
#include "utils/KelVisibleRect.h"

namespace fs = std::filesystem;
using namespaceKel::KelVisibleRect;

namespace {

const char* const kOtherThings = "configs/otherthingsConfigs.json";
const char* const kFoodPositions = "configs/foodpositionConfig.json";

// The data files live in a resource root of their own; the screen is 1920 x 1080, so the
// design offset is (170.6667, 128) and converted positions differ from the file's.
class DataStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        root_ = fs::path(scratch_.path()).parent_path();
        // An output stream creates no directories, so the configs folder has to exist before the
        // first write.
        fs::create_directories(root_ / "configs");
        files_ = lark::FileUtils::instance();
        // The old root must be saved before it is replaced, as TearDown has nothing else to
        // restore it from.
        savedRoot_ = files_->resourceRoot();
        files_->setResourceRoot(root_.string());
        KelVisibleRect::setupVisibleRect(lark::Size(1920, 1080), lark::Size(1024, 768));
        data_ = DataManager::getInstance();
        // The lambda captures this fixture and copies taken_ at the time it is called, so a test
        // may change the list between two reads. It must not outlive the fixture, which is why
        // TearDown puts another source in its place.
        data_->setTakenItemsSource([this] { return taken_; });
    }
    void TearDown() override {
        // Back to the game's own wiring, which the controller makes only once.
        data_->setTakenItemsSource([] { return GameController::getInstance()->gethasTakenItems(); });
        files_->setResourceRoot(savedRoot_);
    }
    // Replaces the whole file if it exists, which lets a loop reuse one name. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before the next
    // read. Binary mode keeps the bytes as given, including the invalid ones some cases need.
    void write(const char* name, const std::string& text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    void take(const char* name) {
        ThingsDataItem thing;
        thing.name = name;
        taken_.push_back(thing);
    }
    // Keeps the order of the manager's list, so comparing the result checks order as well as
    // content.
    std::vector<std::string> chooseFoodNames() {
        std::vector<std::string> names;
        for (const ItemsInfo& item : data_->returnChooseFoodDatas()) names.push_back(item.name);
        return names;
    }
    // Gives a copy of the first food with exactly this name. An empty result means the food is not
    // listed, which is different from listed but not taken.
    std::optional<ItemsInfo> chooseFood(const std::string& name) {
        for (const ItemsInfo& item : data_->returnChooseFoodDatas())
            if (item.name == name) return item;
        return std::nullopt;
    }

    ScratchDir scratch_{"data"};
    fs::path root_;
    lark::FileUtils* files_ = nullptr;
    std::string savedRoot_;
    DataManager* data_ = nullptr;
    std::vector<ThingsDataItem> taken_;
};

// Only the fork carries an "end" member; it is there to show that the value in the file has no
// effect on the path.
const char* const kThings = R"({"things": [
    {"id": "fork.png", "x1": 100, "y1": 200, "x2": 50.5, "y2": 400, "end": [1, 2]},
    {"id": "cup.png", "x1": 300, "y1": 220, "x2": 150, "y2": 420}
]})";

// The foods differ in why they stay or go: the spoon is kept by name, fork and cup because kThings
// has them too, juice by its own flag, and cake has no reason to stay.
const char* const kFoods = R"({"foods": [
    {"id": "spoon.png", "x": 512, "y": 384, "hasTaken": false},
    {"id": "fork.png", "x": 10, "y": 20, "hasTaken": false},
    {"id": "cup.png", "x": 30, "y": 40, "hasTaken": false},
    {"id": "cake.png", "x": 50, "y": 60, "hasTaken": false},
    {"id": "juice.png", "x": 70, "y": 80, "hasTaken": true}
]})";

TEST_F(DataStore, EveryThingFliesFromItsShelfToThePointOverTheBasket) {
    write(kOtherThings, kThings);
    data_->readAlldatas();
    std::vector<ThingsDataItem> things = data_->returnOtherPoointDatas();
    ASSERT_EQ(things.size(), 2u);
    EXPECT_EQ(things[0].name, "fork.png");
    EXPECT_EQ(things[0].position, lark::Vec2(100, 200)) << "shelf positions stay in image pixels";
    EXPECT_EQ(things[0].path.control1, lark::Vec2(100, 200));
    EXPECT_EQ(things[0].path.control2, lark::Vec2(50.5f, 400));
    EXPECT_EQ(things[1].name, "cup.png");
    EXPECT_EQ(things[1].path.control2, lark::Vec2(150, 420));
    // The end point is the same for both things, although the fork's entry asks for (1, 2).
    for (const ThingsDataItem& t : things) EXPECT_EQ(t.path.end, lark::Vec2(76, 280)) << t.name;
}

TEST_F(DataStore, NamesThatCouldLeaveTheAssetsFolderAreSkipped) {
    struct Case {
        const char* name;
        bool kept;
    };
    // What counts is a path part that is exactly "..": "..fork.png" merely starts with dots and
    // stays, while "a/../b.png" goes even though it would resolve inside the folder. Absolute and
    // empty names go as well.
    const Case cases[] = {
        {"fork.png", true},           {"sub/fork.png", true},        {"..fork.png", true},
        {"../../../../outside.png", false}, {"a/../b.png", false},  {"..", false},
        {"/etc/passwd", false},       {"", false},
    };
    for (const Case& c : cases) {
        std::string entry = std::string(R"({"id": ")") + c.name + R"(", "x1": 1, "y1": 2, "x2": 3, "y2": 4})";
        write(kOtherThings, "{\"things\": [" + entry + R"(, {"id": "cup.png", "x1": 1, "y1": 2, "x2": 3, "y2": 4}]})");
        // With hasTaken true the food would be listed without being an other thing, so a missing
        // entry can only be due to its name.
        write(kFoodPositions, "{\"foods\": [" + std::string(R"({"id": ")") + c.name +
                                  R"(", "x": 1, "y": 2, "hasTaken": true}]})");
        data_->readAlldatas();
        std::vector<ThingsDataItem> things = data_->returnOtherPoointDatas();
        ASSERT_EQ(things.size(), c.kept ? 2u : 1u) << c.name;
        EXPECT_EQ(things.back().name, "cup.png") << "the entries after it are read";
        EXPECT_EQ(chooseFoodNames().size(), c.kept ? 1u : 0u) << c.name;
    }
}

TEST_F(DataStore, ChooseFoodKeepsTheSpoonTheOtherThingsAndWhatIsPacked) {
    write(kOtherThings, kThings);
    write(kFoodPositions, kFoods);
    data_->readAlldatas();
    EXPECT_EQ(chooseFoodNames(),
              (std::vector<std::string>{"spoon.png", "fork.png", "cup.png", "juice.png"}))
        << "cake.png is neither packed, nor the spoon, nor an other thing";
    std::optional<ItemsInfo> spoon = chooseFood("spoon.png");
    ASSERT_TRUE(spoon);
    // Food positions are shifted by the design offset: 512 + 170.6667 = 682.6667 for x and 384 +
    // 128 = 512 for y.
    EXPECT_NEAR(spoon->position.x, 682.6667f, 1e-3f);
    EXPECT_NEAR(spoon->position.y, 512, 1e-3f);
    EXPECT_FALSE(spoon->hasTaken);
    EXPECT_TRUE(chooseFood("juice.png").value().hasTaken);
    EXPECT_FALSE(chooseFood("cup.png").value().hasTaken);
}

TEST_F(DataStore, PackedThingsAreMarkedAndTheSpoonGoesWithTheFork) {
    write(kOtherThings, kThings);
    write(kFoodPositions, kFoods);
    // The bools are the expected taken flags in the order spoon, fork, cup, then whether cake is
    // listed at all. The link runs one way: taking the fork marks the spoon, taking the spoon
    // leaves the fork unmarked.
    struct Case {
        std::vector<const char*> taken;
        bool spoon, fork, cup;
        bool cakeListed;
    } cases[] = {
        {{}, false, false, false, false},
        {{"fork.png"}, true, true, false, false},
        {{"cup.png"}, false, false, true, false},
        {{"spoon.png"}, true, false, false, false},
        {{"cake.png"}, false, false, false, true},
        {{"Fork.png"}, false, false, false, false},  // names compare exactly
        {{"cup.png", "fork.png"}, true, true, true, false},
    };
    for (const Case& c : cases) {
        taken_.clear();
        std::string label;
        for (const char* name : c.taken) {
            take(name);
            label += std::string(name) + " ";
        }
        SCOPED_TRACE("taken: " + label);
        data_->readAlldatas();
        // Calling value() throws if the food is absent, which suits these three because they are
        // listed in every case. Cake is listed only once taken, so it is checked with has_value.
        EXPECT_EQ(chooseFood("spoon.png").value().hasTaken, c.spoon);
        EXPECT_EQ(chooseFood("fork.png").value().hasTaken, c.fork);
        EXPECT_EQ(chooseFood("cup.png").value().hasTaken, c.cup);
        EXPECT_EQ(chooseFood("cake.png").has_value(), c.cakeListed);
    }
}

TEST_F(DataStore, ReadingAgainForgetsWhatWasPackedBefore) {
    write(kOtherThings, kThings);
    write(kFoodPositions, kFoods);
    take("cup.png");
    data_->readAlldatas();
    EXPECT_TRUE(chooseFood("cup.png").value().hasTaken);
    // The file says false for the cup, so a true flag after the second read could only be left
    // over from the first.
    taken_.clear();
    data_->readAlldatas();
    EXPECT_FALSE(chooseFood("cup.png").value().hasTaken);
    EXPECT_EQ(data_->returnOtherPoointDatas().size(), 2u) << "lists are rebuilt, not appended";
    EXPECT_EQ(data_->returnChooseFoodDatas().size(), 4u);
}

TEST_F(DataStore, GroupsAreReadOneAfterAnotherAndPlainRootMembersAreSkipped) {
    // Arrays and objects directly under the root are groups, and the objects inside a group are
    // entries. Plain values are passed over at both levels, such as the 7 at the root and the 3
    // inside the last group.
    struct { const char* what; const char* text; std::vector<std::string> names; } cases[] = {
        {"object root",
         R"({"a": [{"id": "1.png"}, {"id": "2.png"}], "n": 5, "s": "x",
             "b": {"k": {"id": "3.png"}, "j": {"id": "4.png"}}})",
         {"1.png", "2.png", "3.png", "4.png"}},
        {"array root", R"([[{"id": "1.png"}], 7, [{"id": "2.png"}, 3, {"id": "3.png"}]])",
         {"1.png", "2.png", "3.png"}},
        {"document order, not key order", R"({"z": [{"id": "b.png"}], "a": [{"id": "a.png"}]})",
         {"b.png", "a.png"}},
        {"root of plain values", R"({"a": 1, "b": true})", {}},
        {"plain root", "42", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(kOtherThings, c.text);
        data_->readAlldatas();
        std::vector<std::string> names;
        for (const ThingsDataItem& t : data_->returnOtherPoointDatas()) names.push_back(t.name);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(DataStore, AMissingOrBrokenFileLeavesItsListEmpty) {
    write(kFoodPositions, kFoods);
    // In order: an empty file, JSON cut off in the middle, text that is no JSON, and well-formed
    // structure holding a byte that is not valid UTF-8. The last one costs the whole file, not
    // just its entry.
    for (const char* broken : {"", "{\"things\": [", "not json", "{\"a\": [{\"id\": \"\xff\"}]}"}) {
        SCOPED_TRACE(broken);
        write(kOtherThings, broken);
        data_->readAlldatas();
        EXPECT_TRUE(data_->returnOtherPoointDatas().empty());
        EXPECT_EQ(chooseFoodNames(), (std::vector<std::string>{"spoon.png", "juice.png"}))
            << "without other things only the spoon and what the file marks packed remain";
    }
    // The loop left files that exist but may not parse; from here on there are none, and the lists
    // of the previous read must not survive.
    fs::remove(root_ / kOtherThings);
    fs::remove(root_ / kFoodPositions);
    data_->readAlldatas();
    EXPECT_TRUE(data_->returnOtherPoointDatas().empty());
    EXPECT_TRUE(data_->returnChooseFoodDatas().empty());
}

TEST_F(DataStore, AMemberAnEntryLacksReadsAsZeroFalseOrEmpty) {
    // Here y1 and x2 are absent and y2 has the wrong type, and all three read as 0.
    write(kOtherThings, R"({"t": [{"id": "box.png", "x1": 5, "y2": "high"}]})");
    write(kFoodPositions, R"({"f": [{"id": "spoon.png", "hasTaken": "yes"}, {"x": 1}]})");
    data_->readAlldatas();
    std::vector<ThingsDataItem> things = data_->returnOtherPoointDatas();
    ASSERT_EQ(things.size(), 1u);
    EXPECT_EQ(things[0].position, lark::Vec2(5, 0));
    EXPECT_EQ(things[0].path.control2, lark::Vec2(0, 0)) << "a text where a number belongs";
    std::vector<ItemsInfo> foods = data_->returnChooseFoodDatas();
    ASSERT_EQ(foods.size(), 1u) << "the nameless entry is neither packed nor an other thing";
    EXPECT_FALSE(foods[0].hasTaken);
    EXPECT_NEAR(foods[0].position.x, 170.6667f, 1e-3f) << "a missing x is 0, then fitted";
}

TEST_F(DataStore, CallersGetCopies) {
    write(kOtherThings, kThings);
    data_->readAlldatas();
    std::vector<ThingsDataItem> copy = data_->returnOtherPoointDatas();
    copy.clear();
    EXPECT_EQ(data_->returnOtherPoointDatas().size(), 2u);
    // Only the name is filled in, as the lookup is expected to match on the full name with its
    // extension.
    ItemsInfo fork;
    fork.name = "fork.png";
    EXPECT_TRUE(data_->isFoodinOtherPoint(fork));
    fork.name = "fork";
    EXPECT_FALSE(data_->isFoodinOtherPoint(fork));
}

TEST(DataFileEntries, MissingValuesReadAsEmptyZeroAndFalse) {
    // The checks sit inside the callback and would pass unnoticed if it never ran, so the visit
    // count is checked afterwards.
    int visited = DataFileReader::forEachEntryInText("t", R"([[{"other": 1}]])",
                                                     [](const DataFileEntry& e) {
        EXPECT_EQ(e.text("id"), "");
        EXPECT_EQ(e.number("x"), 0.0f);
        EXPECT_FALSE(e.flag("hasTaken"));
        EXPECT_EQ(e.text("other"), "") << "a number is no text";
        EXPECT_TRUE(e.flag("other")) << "a number not 0 counts as true";
    });
    EXPECT_EQ(visited, 1);
}

TEST(DataFileEntries, IndexCountsEveryEntryAcrossGroups) {
    std::vector<int> indexes;
    std::vector<float> xs;
    int visited = DataFileReader::forEachEntryInText(
        "chest", R"([[{"x": 1.5}, {"x": 2}], [9, {"x": true}]])",
        [&](const DataFileEntry& e) {
            indexes.push_back(e.index());
            xs.push_back(e.number("x"));
        });
    EXPECT_EQ(visited, 3);
    // The 9 takes index 2 without being visited, so the entry after it has index 3 while the count
    // of visits stays at 3.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 3})) << "a skipped entry keeps its place";
    // The last x is the JSON value true, which reads as the number 1.
    EXPECT_EQ(xs, (std::vector<float>{1.5f, 2, 1}));
}

}  // namespace
