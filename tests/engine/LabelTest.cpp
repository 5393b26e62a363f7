/*
 * Checks how Label measures, wraps, aligns and draws text with a TrueType font found on the
 * machine. The fixture looks for the font after the base fixture has set up, and skips the test
 * when there is none. Glyph sizes depend on which font was found, so they are compared with each
 * other or held to wide ranges. The drawing tests render one label and scan the frame for lit
 * pixels, or expect no draw calls.
 */
#include <unistd.h>

#include "RenderTestSupport.h"
#include "nodes/Label.h"

namespace {

using lark::Label;
using lark::Size;
using lark::TextAlignment;
using lark::VerticalTextAlignment;
using rendertest::RenderTest;

// A font shipped with the system packages the project installs.
const char* testFont() {
    static const char* candidates[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    // The first readable path wins, so the order of the list is the order of preference.
    for (const char* path : candidates)
        if (access(path, R_OK) == 0) return path;
    return nullptr;
}

class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before going on.
        if (IsSkipped()) return;
        font_ = testFont();
        if (!font_) GTEST_SKIP() << "no TrueType font installed";
    }

    // Columns of the frame that hold any lit pixel, in the row band [y0, y1).
    std::pair<int, int> litColumns(const std::vector<uint8_t>& px, int y0, int y1) {
        // With no lit pixel these starting values come back unchanged, and a check that last is
        // greater than first then fails.
        int first = kWidth, last = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (at(px, x, y).r > 100) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }

    const char* font_ = nullptr;
};

TEST_F(LabelTest, TextWithoutBoxIsAsLargeAsItsGlyphs) {
    Label* one = Label::create("Hi", font_, 20);
    Label* two = Label::create("Hi Hi", font_, 20);
    ASSERT_TRUE(one && two);
    EXPECT_GT(one->contentSize().width, 5);
    // Two words and the space between them must be wider than twice one word.
    EXPECT_GT(two->contentSize().width, one->contentSize().width * 2);
    EXPECT_EQ(one->contentSize().height, two->contentSize().height);
    EXPECT_EQ(one->anchorPoint(), lark::Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, BoxWidthWrapsAtWordsAndFixesTheWidth) {
    Label* single = Label::create("Are you sure you want to start over?", font_, 16);
    // A height of 0 leaves the box open downwards: the width stays at 100 while the height grows
    // with the lines.
    Label* boxed = Label::create("Are you sure you want to start over?", font_, 16, Size(100, 0),
                                 TextAlignment::Center);
    ASSERT_TRUE(single && boxed);
    EXPECT_EQ(single->lineCount(), 1);
    EXPECT_GE(boxed->lineCount(), 3);
    EXPECT_EQ(boxed->contentSize().width, 100);
    EXPECT_NEAR(boxed->contentSize().height, single->contentSize().height * boxed->lineCount(), 1);
}

TEST_F(LabelTest, NewlinesBreakLinesAndLongWordsBreakBetweenLetters) {
    Label* lines = Label::create("one\ntwo\nthree", font_, 16);
    EXPECT_EQ(lines->lineCount(), 3);
    // The word has no space to break at and is far wider than 40, so it can only be split between
    // letters.
    Label* word = Label::create("Supercalifragilistic", font_, 16, Size(40, 0), TextAlignment::Left);
    EXPECT_GE(word->lineCount(), 3);
    EXPECT_EQ(word->contentSize().width, 40);
}

struct AlignCase {
    TextAlignment alignment;
    // For the centred case the box middle is x = 64, and the short text must start a little left
    // of it, between 50 and 62.
    int minFirst, maxFirst;   // where the first lit column may be in a 120-wide box at x 4..124
};

class LabelAlignment : public LabelTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignment, ShortTextSitsWhereTheBoxAlignsIt) {
    Label* label = Label::create("ab", font_, 20, Size(120, 40), GetParam().alignment,
                                 VerticalTextAlignment::Center);
    ASSERT_TRUE(label);
    // Anchoring at the corner makes the position the box's lower left, so the box covers rows 20
    // to 60, the band scanned below.
    label->setAnchorPoint({0, 0});
    label->setPosition({4, 20});
    auto px = frame(label);
    auto [first, last] = litColumns(px, 20, 60);
    EXPECT_GE(first, GetParam().minFirst);
    EXPECT_LE(first, GetParam().maxFirst);
    EXPECT_GT(last, first);
}

INSTANTIATE_TEST_SUITE_P(Alignments, LabelAlignment,
                         ::testing::Values(AlignCase{TextAlignment::Left, 4, 10},
                                           AlignCase{TextAlignment::Center, 50, 62},
                                           AlignCase{TextAlignment::Right, 95, 118}));

TEST_F(LabelTest, VerticalAlignmentPlacesTheLineInTheBox) {
    auto litRows = [&](VerticalTextAlignment v) {
        Label* label = Label::create("Hg", font_, 16, Size(60, 80), TextAlignment::Left, v);
        label->setAnchorPoint({0, 0});
        label->setPosition({10, 8});   // box rows 8..88
        auto px = frame(label);
        int top = -1;
        for (int y = 0; y < kHeight && top < 0; ++y)
            for (int x = 10; x < 70; ++x)
                if (at(px, x, kHeight - 1 - y).r > 100) {
                    // Rows are counted from the bottom, so the scan starts at the highest row and
                    // the first hit is the top edge of the text.
                    top = kHeight - 1 - y;
                    break;
                }
        return top;
    };
    int top = litRows(VerticalTextAlignment::Top);
    int centre = litRows(VerticalTextAlignment::Center);
    int bottom = litRows(VerticalTextAlignment::Bottom);
    // One line of size 16 leaves roughly 60 of the 80 rows free, about 30 between neighbouring
    // alignments, so a margin of 15 allows for different fonts.
    EXPECT_GT(top, centre + 15);
    EXPECT_GT(centre, bottom + 15);
    EXPECT_LE(top, 88);
}

TEST_F(LabelTest, ColourTintsTheGlyphsWithoutRasterisingAgain) {
    Label* label = Label::create("MMMM", font_, 40);
    label->setPosition({64, 48});
    lark::Texture2D* texture = label->texture();
    // The GL name is kept next to the object pointer, because a texture object could stay the same
    // while its GL texture was replaced.
    GLuint name = texture->name();
    label->setColor({0, 255, 0});
    auto px = frame(label);
    bool anyGreen = false, anyRed = false;
    for (int x = 0; x < kWidth; ++x) {
        rendertest::Rgba c = at(px, x, 48);
        anyGreen |= c.g > 200 && c.r < 30;
        // White glyphs would have as much red as green, so even a half-covered edge pixel would
        // show a missing tint.
        anyRed |= c.r > 30;
    }
    EXPECT_TRUE(anyGreen);
    EXPECT_FALSE(anyRed);
    EXPECT_EQ(label->texture()->name(), name) << "a colour change does not re-upload";
    label->setString("W");
    EXPECT_EQ(label->texture(), texture) << "the label keeps one texture object";
}

TEST_F(LabelTest, MissingFontLeavesAnEmptyLabelThatDrawsNothing) {
    Label* label = Label::create("text", "/no/such/font.ttf", 20, Size(50, 20), TextAlignment::Left);
    ASSERT_TRUE(label);
    // The box size holds even though no glyph could be made.
    EXPECT_EQ(label->contentSize(), Size(50, 20));
    label->setPosition({64, 48});
    frame(label);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);
}

TEST_F(LabelTest, EmptyStringHasNoSizeAndDrawsNothing) {
    Label* label = Label::create("", font_, 20);
    EXPECT_EQ(label->contentSize(), Size());
    frame(label);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);
    // A label that began empty must still be able to take text and gain a size.
    label->setString("x");
    EXPECT_GT(label->contentSize().width, 0);
}

}  // namespace
