/*
 * Checks the conversion between standard UTF-8 and the modified form JNI uses, where a zero byte
 * is written as two bytes and a code point above U+FFFF as two three-byte surrogates. One table of
 * well-formed pairs is run in both directions, so each side must be the exact output for the
 * other. Two further tables feed malformed input to one direction each and fix how many
 * replacement characters come out.
 */
#include "jni/utils/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

using kelbridge::fromModifiedUtf8;
using kelbridge::toModifiedUtf8;

namespace {

struct Pair {
    const char* what;
    std::string utf8;
    std::string modified;
};

// U+1F600 less 0x10000 is 0xF600; its upper and lower ten bits give surrogates D83D and DE00,
// written ED A0 BD and ED B8 80. The nul entry passes a length because a plain literal would end
// at the zero, and its expected text is split so that b is not read as another hex digit.
const Pair kPairs[] = {
    {"ascii", "Save to Photos", "Save to Photos"},
    {"two-byte letters", "\xC3\xA9\xC3\xBC", "\xC3\xA9\xC3\xBC"},                   // éü
    {"three-byte letters", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // 日本
    {"emoji as surrogate pair", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},     // U+1F600
    {"last code point", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},             // U+10FFFF
    {"embedded nul", std::string("a\0b", 3), "a\xC0\x80" "b"},
    {"empty", "", ""},
};

TEST(ModifiedUtf8, WellFormedTextCrossesBothWaysUnchanged) {
    for (const Pair& p : kPairs) {
        EXPECT_EQ(toModifiedUtf8(p.utf8), p.modified) << p.what;
        EXPECT_EQ(fromModifiedUtf8(p.modified), p.utf8) << p.what;
    }
}

// U+FFFD in UTF-8, which has the same three bytes in the modified form, so both malformed-input
// tests can share it.
const std::string kReplacement = "\xEF\xBF\xBD";

struct Broken {
    const char* what;
    std::string input;
    std::string expected;
};

// An overlong C0 AF costs one replacement per byte, but an encoded surrogate costs one for all
// three. ASCII after a broken lead byte survives.
TEST(ModifiedUtf8, MalformedGameTextBecomesReplacementCharacters) {
    const Broken cases[] = {
        {"stray continuation byte", "a\x80z", "a" + kReplacement + "z"},
        {"truncated sequence at the end", "a\xC3", "a" + kReplacement},
        {"lead byte followed by ascii", "\xE6x", kReplacement + "x"},
        {"overlong slash", "\xC0\xAF", kReplacement + kReplacement},
        {"encoded surrogate", "\xED\xA0\x80", kReplacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement +
                                                    kReplacement},
    };
    for (const Broken& c : cases) EXPECT_EQ(toModifiedUtf8(c.input), c.expected) << c.what;
}

TEST(ModifiedUtf8, MalformedJavaTextBecomesReplacementCharacters) {
    // A well-formed but unpaired surrogate costs one replacement; in the truncated pair the two
    // leftover bytes cost one each, making three.
    const Broken cases[] = {
        {"lone high surrogate", "\xED\xA0\xBDx", kReplacement + "x"},
        {"lone low surrogate", "\xED\xB8\x80", kReplacement},
        {"two high surrogates", "\xED\xA0\xBD\xED\xA0\xBD", kReplacement + kReplacement},
        {"truncated pair", "\xED\xA0\xBD\xED\xB8", kReplacement + kReplacement + kReplacement},
        {"four-byte form read leniently", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Broken& c : cases) EXPECT_EQ(fromModifiedUtf8(c.input), c.expected) << c.what;
}

}  // namespace
