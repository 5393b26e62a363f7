/*
 * Checks lark::Image by encoding small pictures, decoding them again and probing single pixels,
 * and by feeding it damaged, mislabelled or oversized data. Most tests start from the same 6 x 4
 * card, whose colours and alpha reveal a flip, a lost channel or a wrong row. The ImageBudget
 * tests cover the pixel limit, the memory used by a refusal and the reduced decoding that is
 * guided by a box.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "BilevelPng.h"
#include "FileTestSupport.h"
#include "render/Image.h"

namespace {

using lark::Color4B;
using lark::Image;

// A 6x4 test card: top half opaque red / green split at x = 3, bottom half half-transparent blue.
Image* makeCard() {
    // The card is handed over with one reference, which the caller gives back with release().
    auto* img = new Image();
    std::vector<uint8_t> px(6 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Rows are packed without padding, four bytes to a pixel: (5, 1) starts at (1 * 6 + 5)
            // * 4 = 44.
            uint8_t* p = &px[(y * 6 + x) * 4];
            Color4B c = y < 2 ? (x < 3 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255})
                              : Color4B{0, 0, 255, 128};
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    EXPECT_TRUE(img->initWithRgba(px.data(), 6, 4));
    return img;
}

// Compares channel by channel, alpha included; a tolerance of 0 demands an exact match.
bool close(Color4B a, Color4B b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// One folder per test process: ctest runs tests in parallel.
std::string tempPath(const char* name) {
    // The folder is made on the first call and stays until the process ends, so paths from
    // separate calls share it. Tests that use the same file name would meet each other's files.
    static lark_test::TempDir dir;
    return dir / name;
}

struct RoundTrip {
    const char* file;
    bool withAlpha;
    int tolerance;
    uint8_t bottomAlpha;   // alpha read back where 128 was written
    // Differs from withAlpha for JPEG, which has no alpha channel: photo.JPEG asks for alpha and
    // still decodes as opaque.
    bool decodedHasAlpha;
};

class ImageRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ImageRoundTrip, SavedFileDecodesToTheSamePicture) {
    const RoundTrip& c = GetParam();
    Image* card = makeCard();
    std::string path = tempPath(c.file);
    ASSERT_TRUE(card->saveToFile(path, c.withAlpha));
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0) << "no temporary file is left behind";

    Image back;
    ASSERT_TRUE(back.initWithFile(path));
    EXPECT_EQ(back.width(), 6);
    EXPECT_EQ(back.height(), 4);
    EXPECT_EQ(back.hasAlpha(), c.decodedHasAlpha);
    // JPEG blurs colour edges, so probe away from them.
    EXPECT_TRUE(close(back.pixelAt(0, 0), {255, 0, 0, 255}, c.tolerance));
    EXPECT_TRUE(close(back.pixelAt(5, 0), {0, 255, 0, 255}, c.tolerance));
    Color4B bottom = back.pixelAt(0, 3);
    EXPECT_TRUE(close(bottom, {0, 0, 255, c.bottomAlpha}, c.tolerance))
        << int(bottom.r) << "," << int(bottom.g) << "," << int(bottom.b) << "," << int(bottom.a);
    card->release();
    std::remove(path.c_str());
}

// PNG is lossless and gets a tolerance of 0, while lossy JPEG gets 40. The upper-case extension
// shows that the case of the name doesn't matter when the format is chosen.
INSTANTIATE_TEST_SUITE_P(Formats, ImageRoundTrip,
                         ::testing::Values(RoundTrip{"alpha.png", true, 0, 128, true},
                                           RoundTrip{"opaque.png", false, 0, 255, false},
                                           RoundTrip{"photo.jpg", false, 40, 255, false},
                                           RoundTrip{"photo.JPEG", true, 40, 255, false}));

TEST(Image, FlipVerticallyPutsTheBottomRowOnTop) {
    Image* card = makeCard();
    card->flipVertically();
    // The old bottom row 3 is now row 0, and the green corner from (5, 0) has moved to (5, 3).
    EXPECT_EQ(card->pixelAt(0, 0), (Color4B{0, 0, 255, 128}));
    EXPECT_EQ(card->pixelAt(5, 3), (Color4B{0, 255, 0, 255}));
    card->release();
}

TEST(Image, GarbageAndTruncatedDataAreRefused) {
    Image* card = makeCard();
    std::vector<uint8_t> png, jpg;
    ASSERT_TRUE(card->encodePng(png, true));
    ASSERT_TRUE(card->encodeJpeg(jpg, 80));
    card->release();

    const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Image img;
    EXPECT_FALSE(img.initWithData(garbage, sizeof garbage));
    EXPECT_FALSE(img.initWithData(nullptr, 0));
    // Both files are cut after a valid beginning, so the format is recognised and decoding fails
    // later. The image must still end up empty, with no half-read picture in it.
    EXPECT_FALSE(img.initWithData(png.data(), png.size() / 2));
    EXPECT_TRUE(img.empty());
    EXPECT_FALSE(img.initWithData(jpg.data(), 40));
    EXPECT_TRUE(img.empty());
    EXPECT_FALSE(img.initWithFile(tempPath("does-not-exist.png")));
}

TEST(Image, UnknownExtensionAndEmptyImageAreNotSaved) {
    Image* card = makeCard();
    EXPECT_FALSE(card->saveToFile(tempPath("card.bmp")));
    card->release();
    Image empty;
    EXPECT_FALSE(empty.saveToFile(tempPath("empty.png")));
    EXPECT_NE(access(tempPath("empty.png").c_str(), F_OK), 0);
}

TEST(Image, SaveIntoMissingFolderFailsWithoutCrashing) {
    Image* card = makeCard();
    EXPECT_FALSE(card->savePng(tempPath("no/such/folder/x.png"), true));
    card->release();
}

TEST(Image, FormatIsDetectedFromBytesNotName) {
    Image* card = makeCard();
    std::vector<uint8_t> jpg;
    ASSERT_TRUE(card->encodeJpeg(jpg, 90));
    std::string path = tempPath("really-a-jpeg.png");
    // JPEG bytes go under a .png name; decoding succeeds only if the content decides the format.
    ASSERT_TRUE(lark::FileUtils::instance()->writeFileAtomically(path, jpg));
    Image back;
    EXPECT_TRUE(back.initWithFile(path));
    EXPECT_FALSE(back.hasAlpha());
    card->release();
    std::remove(path.c_str());
}

// ru_maxrss is a high-water mark that never falls, counted in kilobytes on Linux. A difference
// between two readings therefore shows only growth beyond the earlier peak.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ImageBudget, AHugePictureIsRefusedFromItsHeaderBeforeAnythingIsAllocated) {
    // A header that claims 16384 x 16384 and nothing after it (the pixels would be 1 GiB).
    const std::vector<uint8_t> whole = lark_test::bilevelPng(16384, 16384);
    std::vector<uint8_t> header = whole;
    // The PNG signature takes 8 bytes and the IHDR chunk 25, together 33, so the stated size
    // survives the cut along with 50 bytes of what follows.
    header.resize(33 + 50);
    // Measured after both inputs are built, so their own memory doesn't count towards the growth.
    long before = peakKilobytes();
    Image image;
    EXPECT_FALSE(image.initWithData(header.data(), header.size()));
    EXPECT_FALSE(image.initWithDataFitting(header.data(), header.size(), 530, 378));
    EXPECT_FALSE(image.initWithData(whole.data(), whole.size()));
    EXPECT_FALSE(image.initWithDataFitting(whole.data(), whole.size(), 530, 378));
    EXPECT_TRUE(image.empty());
    EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
}

TEST(ImageBudget, TheBudgetIsSixteenMillionPixelsWhateverTheShape) {
    struct Case { uint32_t w, h; bool accepted; };
    // 4096 x 4096 and 16384 x 1024 both come to 16,777,216 pixels, which is just allowed. One more
    // column or row goes over: 4097 x 4096 is 16,781,312.
    const Case cases[] = {{4096, 4096, true}, {4097, 4096, false}, {16384, 1024, true},
                          {16384, 1025, false}, {1, 16384, true}};
    for (const Case& c : cases) {
        std::vector<uint8_t> png = lark_test::bilevelPng(c.w, c.h);
        Image image;
        EXPECT_EQ(image.initWithData(png.data(), png.size()), c.accepted) << c.w << "x" << c.h;
    }
    Image colour;
    // The limit also holds for a picture made from a plain colour: 8192 x 4096 is twice the
    // budget.
    EXPECT_FALSE(colour.initWithColor(8192, 4096, Color4B{1, 2, 3, 4}));
}

TEST(ImageBudget, APictureMuchLargerThanItsBoxIsReducedWhileItIsRead) {
    // Left half red, right half blue, over a transparent bottom quarter.
    const int w = 2000, h = 1600;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            Color4B c = y >= h * 3 / 4 ? Color4B{0, 0, 0, 0}
                        : x < w / 2    ? Color4B{250, 10, 10, 255}
                                       : Color4B{10, 10, 250, 255};
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    Image big;
    ASSERT_TRUE(big.initWithRgba(px.data(), w, h));
    const std::string png = tempPath("big.png"), jpg = tempPath("big.jpg");
    ASSERT_TRUE(big.savePng(png, true));
    ASSERT_TRUE(big.saveJpeg(jpg, 95));

    Image reduced;
    // The width ratio is 2000 / 530 = 3.8 and the height ratio 1600 / 378 = 4.2. The larger
    // decides, since a factor of 4 would leave 400 rows, more than the box has.
    ASSERT_TRUE(reduced.initWithFileFitting(png, 530, 378));
    EXPECT_EQ(reduced.width(), 400);    // a factor of 5: 1600 / 378 rounded up
    EXPECT_EQ(reduced.height(), 320);
    EXPECT_TRUE(reduced.hasAlpha());
    EXPECT_TRUE(close(reduced.pixelAt(50, 50), Color4B{250, 10, 10, 255}, 1));
    EXPECT_TRUE(close(reduced.pixelAt(350, 50), Color4B{10, 10, 250, 255}, 1));
    // Row 300 stems from about row 1500 of the source, inside the transparent part that begins at
    // 1200.
    EXPECT_EQ(reduced.pixelAt(200, 300).a, 0);

    Image jpeg;
    ASSERT_TRUE(jpeg.initWithFileFitting(jpg, 530, 378));
    // A quarter gives 500 x 400, which is taller than the box of 378, so callers can't take the
    // box as an upper bound.
    EXPECT_EQ(jpeg.width(), 500);   // the decoder's own quarter
    EXPECT_EQ(jpeg.height(), 400);
    EXPECT_TRUE(close(jpeg.pixelAt(50, 50), Color4B{250, 10, 10, 255}, 12));

    // Up to twice the box a picture is read whole; the box is only a hint.
    Image card;
    // Both ratios are exactly 2 here, the last value at which nothing is reduced.
    ASSERT_TRUE(card.initWithFileFitting(png, 1000, 800));
    EXPECT_EQ(card.width(), 2000);
    EXPECT_EQ(card.height(), 1600);
}

}  // namespace
