// The runner's command line, script language and design-to-pixel mapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerOptions.h"
#include "ScreenMapping.h"
#include "Script.h"

namespace picnic {
namespace {

using Kind = ScriptCommand::Kind;

// partialRedraw is the one flag here that starts out true, so the next test has to switch it off
// to show that its option is read.
TEST(RunnerOptions, DefaultsAreAWindowOf1024x768WithoutScriptOrTrace) {
    RunnerOptions o;
    std::string error;
    ASSERT_TRUE(parseRunnerOptions({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_TRUE(o.scriptPath.empty());
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_FALSE(o.trace);
    EXPECT_FALSE(o.showcase);
    EXPECT_TRUE(o.partialRedraw);
    EXPECT_TRUE(o.frameHashesPath.empty());
}

// The flags and the size are set to values other than the defaults checked above, so an option
// that is accepted but not stored makes the test fail.
TEST(RunnerOptions, EveryOptionIsRead) {
    RunnerOptions o;
    std::string error;
    ASSERT_TRUE(parseRunnerOptions({"--headless", "--size", "1920x1080", "--data-dir", "/tmp/d", "--script",
                                    "s.txt", "--trace", "--stats", "f.txt", "--showcase", "--redraw", "whole",
                                    "--frame-hashes", "h.txt"},
                                   o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.statsPath, "f.txt");
    EXPECT_TRUE(o.showcase);
    EXPECT_FALSE(o.partialRedraw);
    EXPECT_EQ(o.frameHashesPath, "h.txt");
}

TEST(RunnerOptions, BadCommandLinesAreRefusedWithAReason) {
    // Covers options without their operand, operands that are malformed or empty, an unknown
    // option and a stray word. No case is an empty list, because the failure messages read
    // args[0].
    const std::vector<std::vector<std::string>> cases = {
        {"--size"},         {"--size", "1024"}, {"--size", "0x768"}, {"--script"},
        {"--data-dir", ""}, {"--fullscreen"},   {"extra"},
        {"--redraw"},       {"--redraw", "some"}, {"--frame-hashes"},
    };
    for (const auto& args : cases) {
        RunnerOptions o;
        std::string error;
        EXPECT_FALSE(parseRunnerOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(RunnerOptions, FrameSizesArePositiveIntegersWxH) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // 16384 is the largest side accepted and 16385 the first one refused. Signs, exponents, a
    // leading space and a capital X are refused too, so the text must be digits, a small x and
    // digits.
    const Case cases[] = {
        {"1024x768", true, 1024, 768}, {"1x1", true, 1, 1},     {"16384x16384", true, 16384, 16384},
        {"16385x10", false, 0, 0},     {"0x768", false, 0, 0},  {"-4x3", false, 0, 0},
        {"1024X768", false, 0, 0},     {"1024x", false, 0, 0},  {"x768", false, 0, 0},
        {"10x10x10", false, 0, 0},     {"1e3x10", false, 0, 0}, {" 10x10", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a successful parse writes both values. What they hold after
        // a refusal is not checked.
        int w = -1, h = -1;
        EXPECT_EQ(parseFrameSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        }
    }
}

// The text has one command per line and no blank lines, so command i stands on line i + 1 and the
// indexes used below can be counted off the text.
TEST(Script, EveryCommandIsReadWithItsOperands) {
    const std::string text =
        "wait 1.5\n"
        "down 10 20\n"
        "move -3 4.25\n"
        "up 5 6\n"
        "tap 512 384\n"
        "drag 1 2 3 4 0.5\n"
        "back\nmenu\nbackground\nforeground\ncontext-lost\n"
        "sheet 2\n"
        "shot out/first frame.png\n"
        "quit\n";
    Script script;
    ScriptError error;
    ASSERT_TRUE(parseScript(text, script, error)) << error.message;
    const Kind kinds[] = {Kind::Wait,        Kind::Down,  Kind::Move, Kind::Up,         Kind::Tap,
                          Kind::Drag,        Kind::Back,  Kind::Menu, Kind::Background, Kind::Foreground,
                          Kind::ContextLost, Kind::Sheet, Kind::Shot, Kind::Quit};
    // Must be an ASSERT: the loop runs to script.size(), and a script longer than kinds would read
    // past the array.
    ASSERT_EQ(script.size(), std::size(kinds));
    for (size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(script[i].kind, kinds[i]) << "line " << i + 1;
        EXPECT_EQ(script[i].line, static_cast<int>(i + 1));
    }
    EXPECT_DOUBLE_EQ(script[0].args[0], 1.5);
    EXPECT_DOUBLE_EQ(script[2].args[0], -3);
    EXPECT_DOUBLE_EQ(script[2].args[1], 4.25);
    const double drag[] = {1, 2, 3, 4, 0.5};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(script[5].args[i], drag[i]);
    EXPECT_EQ(script[11].sheetIndex, 2);
    // The space belongs to the name: a shot takes the rest of its line as one path instead of
    // splitting it into words.
    EXPECT_EQ(script[12].path, "out/first frame.png");
}

// Uses 0 and 9, the two ends of the finger range. The plain commands keep their own kinds and are
// not turned into finger commands, although they report finger 0.
TEST(Script, FingerCommandsNameTheirFingerAndThePlainOnesAreFingerZero) {
    const std::string text =
        "fdown 0 1 2\n"
        "fdown 9 100.5 -20\n"
        "fmove 3 7 8\n"
        "fup 9 5 6\n"
        "down 1 1\nmove 2 2\nup 3 3\n";
    Script script;
    ScriptError error;
    ASSERT_TRUE(parseScript(text, script, error)) << error.message;
    struct Expected {
        Kind kind;
        int finger;
        double x, y;
    };
    const Expected expected[] = {
        {Kind::FingerDown, 0, 1, 2}, {Kind::FingerDown, 9, 100.5, -20}, {Kind::FingerMove, 3, 7, 8},
        {Kind::FingerUp, 9, 5, 6},   {Kind::Down, 0, 1, 1},             {Kind::Move, 0, 2, 2},
        {Kind::Up, 0, 3, 3},
    };
    ASSERT_EQ(script.size(), std::size(expected));
    for (size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(script[i].kind, expected[i].kind) << "line " << i + 1;
        EXPECT_EQ(script[i].finger, expected[i].finger) << "line " << i + 1;
        EXPECT_DOUBLE_EQ(script[i].args[0], expected[i].x) << "line " << i + 1;
        EXPECT_DOUBLE_EQ(script[i].args[1], expected[i].y) << "line " << i + 1;
    }
}

TEST(Script, CommentsBlankLinesTabsAndCarriageReturnsAreIgnored) {
    const std::string text =
        "# a whole-line comment\r\n"
        "\n"
        "   \t \r\n"
        "\ttap\t100   200  # tap the cake\r\n"
        "shot a.png # the file name stops at the comment\n"
        "wait 2";  // no final line break
    Script script;
    ScriptError error;
    ASSERT_TRUE(parseScript(text, script, error)) << error.message;
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].kind, Kind::Tap);
    EXPECT_EQ(script[0].line, 4);
    EXPECT_DOUBLE_EQ(script[0].args[1], 200);
    // The blank between the name and the comment sign is dropped along with the comment.
    EXPECT_EQ(script[1].path, "a.png");
    EXPECT_EQ(script[2].line, 6);
}

TEST(Script, AMalformedLineIsReportedWithItsNumberAndText) {
    struct Case {
        const char* line;
        const char* messagePart;
    };
    // Hexadecimal, inf and nan are forms that strtod takes, so the parser has to refuse them
    // itself. A wrong number of operands is answered with the command's usage, such as "tap X Y",
    // and a bad value with what is wrong about it. Command names are case-sensitive, as "Tap"
    // shows.
    const Case cases[] = {
        {"jump 1 2", "unknown command"},
        {"tap 10", "tap X Y"},
        {"tap 10 20 30", "tap X Y"},
        {"tap ten 20", "not a number"},
        {"tap 0x10 20", "not a number"},
        {"tap inf 20", "not a number"},
        {"tap nan 20", "not a number"},
        {"tap 1,5 20", "not a number"},
        {"wait", "wait S"},
        {"wait -1", "negative"},
        {"drag 1 2 3 4", "drag X1 Y1 X2 Y2 S"},
        {"drag 1 2 3 4 -0.5", "negative"},
        {"back now", "back"},
        {"sheet", "sheet N"},
        {"sheet 1.5", "not an integer"},
        {"shot", "shot FILE"},
        {"Tap 1 2", "unknown command"},
        {"fdown 1 2", "fdown ID X Y"},
        {"fdown 10 1 2", "not a finger (0 to 9)"},
        {"fmove -1 1 2", "not a finger"},
        {"fup 1.5 1 2", "not a finger"},
        {"fup x 1 2", "not a finger"},
        {"fmove 1 2 y", "not a number"},
        {"fup 1 2 3 4", "fup ID X Y"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("# start\nwait 1\n\n") + c.line + "\nquit\n";
        Script script;
        ScriptError error;
        ASSERT_FALSE(parseScript(text, script, error)) << c.line;
        EXPECT_EQ(error.line, 4) << c.line;
        EXPECT_EQ(error.text, c.line);
        EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << c.line << ": " << error.message;
        // The valid "wait 1" before the bad line must be gone as well, so a script runs whole or
        // not at all.
        EXPECT_TRUE(script.empty()) << "nothing of a bad script may run";
    }
}

TEST(Script, AnEmptyScriptIsValid) {
    Script script;
    ScriptError error;
    EXPECT_TRUE(parseScript("", script, error));
    EXPECT_TRUE(parseScript("# nothing\n\n", script, error));
    EXPECT_TRUE(script.empty());
}

TEST(Script, WaitTimesBecomeWholeFramesOfASixtiethRoundedUp) {
    struct Case {
        double seconds;
        int frames;
    };
    // 0.02 s is 1.2 frames and becomes 2, and 0.01 s is 0.6 and becomes 1. Exact multiples must
    // not tip over to the next frame through floating-point error: 0.1 s has to stay 6, not 7.
    const Case cases[] = {{0, 0},    {1.0 / 60, 1}, {0.01, 1},  {0.1, 6},
                          {0.5, 30}, {1, 60},       {2.5, 150}, {0.02, 2}};
    for (const Case& c : cases) EXPECT_EQ(framesFor(c.seconds), c.frames) << c.seconds;
}

// Design y grows upwards from the bottom edge and pixel y downwards from the top, so the same
// point has a small value in one and a large one in the other.
struct MappingCase {
    int width, height;
    float designX, designY;
    float pixelX, pixelY;
};

TEST(ScreenMapping, DesignPointsLandWhereTheFittedDesignAreaShowsThem) {
    const MappingCase cases[] = {
        // The design frame itself: only the y axis flips.
        {1024, 768, 0, 0, 0, 768},
        {1024, 768, 1024, 768, 1024, 0},
        {1024, 768, 100, 700, 100, 68},
        // Twice the size: everything doubles.
        {2048, 1536, 512, 384, 1024, 768},
        {2048, 1536, 0, 0, 0, 1536},
        // Wider: the design area is centred with 240 px at each side.
        {1920, 1080, 0, 0, 240, 1080},
        {1920, 1080, 1024, 768, 1680, 0},
        {1920, 1080, 512, 384, 960, 540},
        // Taller: 128 px above and below.
        {1024, 1024, 0, 0, 0, 896},
        {1024, 1024, 1024, 768, 1024, 128},
    };
    for (const MappingCase& c : cases) {
        PixelPoint p = ScreenMapping(c.width, c.height).toPixels(c.designX, c.designY);
        // The tolerance of a hundredth of a pixel leaves room for float rounding in the scale, and
        // the message names the window and the point because many cases share this line.
        EXPECT_NEAR(p.x, c.pixelX, 0.01)
            << c.width << "x" << c.height << " (" << c.designX << ", " << c.designY << ")";
        EXPECT_NEAR(p.y, c.pixelY, 0.01)
            << c.width << "x" << c.height << " (" << c.designX << ", " << c.designY << ")";
    }
}

}  // namespace
}  // namespace picnic
