/*
 * Checks the JSON helpers in two steps: parsing text or a file into a Json value, and reading
 * members through accessors that take a fallback. Bad input has to come back as false or as the
 * fallback, not as an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "support/FileUtils.h"
#include "support/Json.h"

namespace {

using lark::Json;

TEST(JsonReading, MembersComeInDocumentOrder) {
    Json root;
    ASSERT_TRUE(lark::parseJson(R"({"zebra": {"b": 1, "a": 2}, "apple": [3], "mango": {"c": 4}})", root));
    std::vector<std::string> names;
    for (auto& [name, value] : root.items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"zebra", "apple", "mango"}));
    std::vector<std::string> inner;
    for (auto& [name, value] : root["zebra"].items()) inner.push_back(name);
    EXPECT_EQ(inner, (std::vector<std::string>{"b", "a"}));
}

TEST(JsonReading, InvalidTextIsRefusedWithoutThrowing) {
    // A hundred thousand unclosed brackets test that nesting depth alone can't exhaust the stack.
    std::string deep(100000, '[');
    const std::vector<std::string> bad = {"", "{", "{\"a\": }", "[1, 2,]", "nope", "{\"a\": 1} trailing",
                                          "\"\xff\xfe\"", deep};
    for (const auto& text : bad) {
        // Starting from 5 shows that a failed parse resets the output to null instead of leaving
        // the old value.
        Json out = 5;
        EXPECT_FALSE(lark::isValidJson(text)) << text.substr(0, 20);
        EXPECT_FALSE(lark::parseJson(text, out)) << text.substr(0, 20);
        EXPECT_TRUE(out.is_null());
    }
}

TEST(JsonReading, DeeplyNestedValidTextIsSafe) {
    // The nested value is also destroyed when the test ends, so both building it and freeing it
    // must cope with 20,000 levels.
    std::string deep = std::string(20000, '[') + std::string(20000, ']');
    Json out;
    EXPECT_TRUE(lark::parseJson(deep, out));
}

TEST(JsonReading, AccessorsConvertOrFallBack) {
    Json e;
    ASSERT_TRUE(lark::parseJson(R"({"x": 12.75, "n": 3, "big": 1e12, "flag": true, "zero": 0,
                                    "name": "cake.png", "wrong": "7", "list": [1]})", e));
    EXPECT_EQ(lark::jsonFloat(e, "x"), 12.75f);
    EXPECT_EQ(lark::jsonInt(e, "x"), 12);
    EXPECT_EQ(lark::jsonInt(e, "n"), 3);
    // 1e12 doesn't fit in 32 bits and is clamped to the largest int, whereas 12.75 above loses its
    // fraction.
    EXPECT_EQ(lark::jsonInt(e, "big"), INT32_MAX);
    EXPECT_EQ(lark::jsonNumber(e, "flag"), 1.0);
    EXPECT_TRUE(lark::jsonBool(e, "flag"));
    // The member exists, so its 0 wins over the fallback of true.
    EXPECT_FALSE(lark::jsonBool(e, "zero", true));
    EXPECT_TRUE(lark::jsonBool(e, "n"));
    EXPECT_EQ(lark::jsonString(e, "name"), "cake.png");
    // A number inside a string is not converted; the wrong type yields the fallback, just as a
    // missing member does.
    EXPECT_EQ(lark::jsonNumber(e, "wrong", -1), -1);
    EXPECT_EQ(lark::jsonString(e, "n", "none"), "none");
    EXPECT_EQ(lark::jsonInt(e, "list", 4), 4);
    EXPECT_EQ(lark::jsonInt(e, "missing", 8), 8);
    EXPECT_EQ(lark::jsonInt(Json::array({1}), "x", 9), 9);
}

TEST(JsonReading, ReadsFilesUnderTheResourceRoot) {
    lark_test::TempDir dir;
    auto* files = lark::FileUtils::instance();
    std::string saved = files->resourceRoot();
    files->setResourceRoot(dir.path());
    files->createDirectory(dir / "configs");
    lark_test::writeFile(dir / "configs/items.json", R"([{"name": "a"}, {"name": "b"}])");
    Json root, missing;
    EXPECT_TRUE(lark::readJsonFile("configs/items.json", root));
    EXPECT_FALSE(lark::readJsonFile("configs/none.json", missing));
    // The root is restored before the ASSERT below, which would leave the test at once on failure.
    files->setResourceRoot(saved);
    ASSERT_TRUE(root.is_array());
    EXPECT_EQ(lark::jsonString(root[1], "name"), "b");
}

}  // namespace
