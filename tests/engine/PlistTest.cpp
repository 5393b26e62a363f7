/*
 * Checks the property list reader and writer from both ends: text made by Python is parsed, values
 * built in code are written and parsed back, and Python is asked to load a file written here. One
 * sample dictionary, sampleOfEveryKind(), feeds both the round trip and the Python check, so its
 * keys and values must match the assertions in the Python script. Further tests feed damaged text,
 * which must be refused and leave an empty result, and slightly irregular text, which must be
 * accepted. The last tests use PlistValue mostly without a parser, covering its conversions, key
 * order and replacement of repeated keys.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FileTestSupport.h"
#include "support/PropertyList.h"

namespace {

using lark::parsePlist;
using lark::PlistValue;
using lark::writePlist;
using Kind = lark::PlistValue::Kind;

// Written by Python's plistlib (plistlib.dumps, sort_keys=False).
const char* kFromPython = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>maxParticles</key>
	<integer>120</integer>
	<key>duration</key>
	<real>-1.0</real>
	<key>angle</key>
	<real>90.5</real>
	<key>textureFileName</key>
	<string>oil.png</string>
	<key>emitterType</key>
	<integer>0</integer>
	<key>flags</key>
	<array>
		<true/>
		<false/>
		<integer>3</integer>
		<string>x &amp; &lt;y&gt;</string>
	</array>
	<key>textureImageData</key>
	<data>
	H4sA/2hlbGxv
	</data>
	<key>nested</key>
	<dict>
		<key>empty</key>
		<dict/>
		<key>list</key>
		<array/>
	</dict>
	<key>when</key>
	<date>2024-01-31T12:00:00Z</date>
	<key>unicode</key>
	<string>café ✓</string>
	<key>neg</key>
	<integer>-7</integer>
</dict>
</plist>
)";

TEST(PropertyList, ReadsWhatPythonWrites) {
    PlistValue root;
    ASSERT_TRUE(parsePlist(kFromPython, root));
    ASSERT_TRUE(root.isDict());
    // The sample was written with sort_keys=False, so members() must give the order of the text. A
    // sorted container would put "angle" first and fail here.
    std::vector<std::string> keys;
    for (auto& m : root.members()) keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"maxParticles", "duration", "angle", "textureFileName", "emitterType",
                                              "flags", "textureImageData", "nested", "when", "unicode", "neg"}));
    EXPECT_EQ(root.get("maxParticles").kind(), Kind::Integer);
    EXPECT_EQ(root.get("maxParticles").asInteger(), 120);
    // Exact comparison works for these two reals because -1.0 and 90.5 have exact binary forms.
    EXPECT_EQ(root.get("duration").asReal(), -1.0);
    EXPECT_EQ(root.get("angle").asReal(), 90.5);
    EXPECT_EQ(root.get("textureFileName").asString(), "oil.png");
    const PlistValue& flags = root.get("flags");
    ASSERT_EQ(flags.size(), 4u);
    EXPECT_EQ(flags.elements()[0], PlistValue(true));
    EXPECT_EQ(flags.elements()[1], PlistValue(false));
    // The text holds the entities &amp;amp;, &amp;lt; and &amp;gt;; the reader must hand back the
    // plain characters.
    EXPECT_EQ(flags.elements()[3].asString(), "x & <y>");
    // The base64 text sits between line breaks and tabs, which the reader has to ignore. Its 12
    // characters give 9 bytes, among them a zero and a 0xff, so the result cannot be handled as a
    // C string.
    EXPECT_EQ(root.get("textureImageData").bytes(), (std::vector<uint8_t>{0x1f, 0x8b, 0x00, 0xff, 'h', 'e', 'l', 'l', 'o'}));
    EXPECT_TRUE(root.get("nested").get("empty").isDict());
    EXPECT_EQ(root.get("nested").get("list").kind(), Kind::Array);
    EXPECT_EQ(root.get("when").kind(), Kind::Date);
    // A date keeps its own kind, but its content is read as the original text and not as a time
    // value.
    EXPECT_EQ(root.get("when").asString(), "2024-01-31T12:00:00Z");
    EXPECT_EQ(root.get("unicode").asString(), "café ✓");
    EXPECT_EQ(root.get("neg").asInteger(), -7);
}

// Builds one dictionary with values that are easy to lose in text form. The order of the set()
// calls matters: the Python script compares the key list in this order, so a key added here must
// be added there too.
PlistValue sampleOfEveryKind() {
    PlistValue root = PlistValue::dict();
    root.set("3", PlistValue("fav_2.png"));
    root.set("yes", PlistValue(true));
    root.set("no", PlistValue(false));
    // This is -(2^53 + 1), which a double cannot hold. If the integer passed through a double on
    // the way it would come back as -9007199254740992.
    root.set("int", PlistValue(int64_t{-9007199254740993}));
    root.set("real", PlistValue(0.1));
    // The smallest positive double; writing reals with a fixed number of decimals would turn it
    // into 0.
    root.set("tiny", PlistValue(5e-324));
    // An XML reader turns a literal carriage return and line feed into a single line feed, so the
    // writer must escape the carriage return for this to survive. The outer spaces must not be
    // trimmed, and "]]>" may not stand unescaped in XML text.
    root.set("text", PlistValue("  spaced\nlines\r\n\t& <tags> ]]> café  "));
    root.set("empty", PlistValue(""));
    root.set("bytes", PlistValue::data({0, 1, 2, 254, 255}));
    // Empty data must stay data and not turn into an empty string or vanish; the script expects
    // b'' for it.
    root.set("noBytes", PlistValue::data({}));
    root.set("date", PlistValue::date("2024-01-31T12:00:00Z"));
    PlistValue list = PlistValue::array();
    list.append(PlistValue(1));
    list.append(PlistValue::dict());
    list.append(PlistValue::array());
    root.set("list", list);
    return root;
}

TEST(PropertyList, WrittenValuesReadBackEqual) {
    PlistValue root = sampleOfEveryKind();
    PlistValue back;
    ASSERT_TRUE(parsePlist(writePlist(root), back));
    // Equality covers the nested list as well, so a change of kind, such as an empty array read
    // back as an empty dictionary, should show up here.
    EXPECT_EQ(back, root);
}

// The round trip above would miss a mistake that reader and writer share. Here an independent
// reader judges the output; the test is skipped where python3 or its plistlib cannot be run.
TEST(PropertyList, PythonReadsWhatWeWrite) {
    if (std::system("python3 -c 'import plistlib' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
    lark_test::TempDir dir;
    std::string file = dir / "index.plist";
    ASSERT_TRUE(lark::writePlistFile(file, sampleOfEveryKind()));
    std::string script = dir / "check.py";
    // The script passes through two levels of escapes: "\\n" in this source becomes "\n" in the
    // script, which Python then reads as a line feed. A failed assert ends Python with a non-zero
    // status.
    lark_test::writeFile(script,
        "import plistlib, sys, datetime\n"
        "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
        "assert list(d) == ['3','yes','no','int','real','tiny','text','empty','bytes','noBytes','date','list'], list(d)\n"
        "assert d['3'] == 'fav_2.png' and d['yes'] is True and d['no'] is False\n"
        "assert d['int'] == -9007199254740993 and d['real'] == 0.1 and d['tiny'] == 5e-324\n"
        "assert d['text'] == '  spaced\\nlines\\r\\n\\t& <tags> ]]> caf\\u00e9  ', repr(d['text'])\n"
        "assert d['empty'] == '' and d['bytes'] == bytes([0,1,2,254,255]) and d['noBytes'] == b''\n"
        "assert d['date'] == datetime.datetime(2024, 1, 31, 12, 0, 0)\n"
        "assert d['list'] == [1, {}, []]\n");
    EXPECT_EQ(std::system(("python3 " + script + " " + file).c_str()), 0);
}

TEST(PropertyList, ControlCharactersXmlCannotCarryAreLeftOut) {
    PlistValue root = PlistValue::dict();
    // The literals are split because a hex escape takes in as many hex digits as follow: "\x01ey"
    // would read the e as part of the number. The explicit length 7 counts six characters and the
    // closing NUL, so the string holds two NULs, and what remains of it is "abc".
    root.set("k\x01" "ey", PlistValue(std::string("a\x02" "b\x7f\0c", 7)));
    PlistValue back;
    ASSERT_TRUE(parsePlist(writePlist(root), back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.members()[0].key, "key");
    EXPECT_EQ(back.get("key").asString(), "abc");
}

// Each text must make parsePlist() return false instead of giving a partial value. The cases range
// from text that is no XML at all to well-formed XML with the wrong structure or unreadable
// content.
TEST(PropertyList, HostileInputFailsSafely) {
    // The 100000 nested arrays are well formed, so only a limit on depth can refuse them. A reader
    // that recursed without one would run out of stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    struct Case {
        const char* what;
        std::string text;
    };
    // The binary case passes its length, 11, because it holds a NUL that would otherwise end the
    // string after "bplist00".
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not XML", "maxParticles = 10"},
        {"binary", std::string("bplist00\0\x01\xff", 11)},
        {"truncated", "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer>"},
        {"wrong root", "<html><dict/></html>"},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
        {"two values", "<plist><string>a</string><string>b</string></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"stray text", "<plist><dict>junk<key>a</key><true/></dict></plist>"},
        {"element in a string", "<plist><string>a<b/></string></plist>"},
        {"bad integer", "<plist><integer>twelve</integer></plist>"},
        {"bad real", "<plist><real>1.5.5</real></plist>"},
        {"bad base64", "<plist><data>@@@@</data></plist>"},
        {"unknown element", "<plist><set/></plist>"},
        {"deep nesting", "<plist>" + deep + "</plist>"},
    };
    for (const auto& c : cases) {
        // The result starts as the integer 5 so that isNone() proves that a failed parse clears
        // it; a caller never sees an old value after a failure.
        PlistValue out = PlistValue(5);
        EXPECT_FALSE(parsePlist(c.text, out)) << c.what;
        EXPECT_TRUE(out.isNone()) << c.what;
    }
}

TEST(PropertyList, ToleratesWhatExportersWrite) {
    PlistValue root;
    // Accepted here are spaces around a number, a decimal point in an integer, a leading plus
    // sign, CDATA, a comment between entries, a string of spaces only and an integer too large for
    // 64 bits.
    ASSERT_TRUE(parsePlist("<plist><dict>"
                           "<key>a</key><integer> 1.0 </integer>"
                           "<key>b</key><real>+2</real>"
                           "<key>c</key><string><![CDATA[<raw>]]></string>"
                           "<!-- a comment -->"
                           "<key>a</key><integer>5</integer>"
                           "<key>d</key><string>  </string>"
                           "<key>e</key><integer>99999999999999999999999</integer>"
                           "</dict></plist>",
                           root));
    // Six pairs are given but "a" occurs twice, so five members remain.
    EXPECT_EQ(root.size(), 5u);
    EXPECT_EQ(root.members()[0].key, "a");  // a repeated key keeps its place, last value wins
    EXPECT_EQ(root.get("a").asInteger(), 5);
    EXPECT_EQ(root.get("b").asReal(), 2.0);
    EXPECT_EQ(root.get("c").asString(), "<raw>");
    EXPECT_EQ(root.get("d").asString(), "  ");
    // An integer beyond the 64-bit range is held at the nearest limit instead of wrapping round or
    // failing the parse.
    EXPECT_EQ(root.get("e").asInteger(), INT64_MAX);
}

// The accessors convert between kinds where the content allows it and otherwise return the
// caller's fallback. Reals are cut towards zero, so -2.9 gives -2 and not -3. A real beyond the
// integer range must be clamped before the cast, since converting such a double to int64_t is
// undefined in C++.
TEST(PlistValue, LenientAccessorsConvertOrFallBack) {
    struct Case {
        const char* what;
        bool ok;
    };
    const Case cases[] = {
        {"integer as real", PlistValue(3).asReal() == 3.0},
        {"real as integer truncates", PlistValue(-2.9).asInteger() == -2},
        {"numeric string as real", PlistValue(" 0.5").asReal() == 0.5},
        {"numeric string as integer", PlistValue("12").asInteger() == 12},
        {"word as integer falls back", PlistValue("abc").asInteger(-1) == -1},
        {"string true as bool", PlistValue("TRUE").asBool() && PlistValue("yes").asBool()},
        {"word as bool falls back", PlistValue("maybe").asBool(true)},
        {"real as string", PlistValue(1.5).asString() == "1.5"},
        {"dict as real falls back", PlistValue::dict().asReal(7) == 7},
        {"missing key is none", PlistValue::dict().get("x").isNone()},
        {"huge real as integer clamps", PlistValue(1e300).asInteger() == INT64_MAX},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what;
}

TEST(PlistValue, SetReplacesInPlaceAndRemoveDrops) {
    // A default-constructed value takes set() directly and behaves as a dictionary from then on.
    PlistValue d;
    d.set("a", PlistValue(1));
    d.set("b", PlistValue(2));
    d.set("a", PlistValue(3));
    ASSERT_EQ(d.size(), 2u);
    // Setting "a" again changes the value where it stands; removing and appending would have put
    // "b" first.
    EXPECT_EQ(d.members()[0].key, "a");
    EXPECT_EQ(d.get("a").asInteger(), 3);
    EXPECT_TRUE(d.remove("a"));
    // remove() reports whether the key was there, so the second call returns false and leaves "b"
    // alone.
    EXPECT_FALSE(d.remove("a"));
    EXPECT_EQ(d.size(), 1u);
}

TEST(PlistValue, ADictionaryBuiltAtOnceKeepsOrderAndTheLastValueOfARepeatedKey) {
    // The second "b" replaces the value 1 with 3 but keeps the first position, giving b = 3, a =
    // 2. The parser must follow the same rule, which the second half checks with "k".
    PlistValue d = PlistValue::dict({{"b", PlistValue(1)}, {"a", PlistValue(2)}, {"b", PlistValue(3)}});
    ASSERT_TRUE(d.isDict());
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.members()[0].key, "b");
    EXPECT_EQ(d.get("b").asInteger(), 3);
    EXPECT_EQ(d.members()[1].key, "a");
    PlistValue parsed;
    ASSERT_TRUE(parsePlist("<plist><dict><key>k</key><integer>1</integer><key>j</key><true/>"
                           "<key>k</key><integer>5</integer></dict></plist>",
                           parsed));
    EXPECT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed.members()[0].key, "k");
    EXPECT_EQ(parsed.get("k").asInteger(), 5);
}

}  // namespace
