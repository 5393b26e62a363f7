#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "FileTestSupport.h"
#include "render/Image.h"

namespace {

using lark::Color4B;
using lark::Image;

// A 6x4 test card: top half opaque red / green split at x = 3, bottom half half-transparent blue.
Image* makeCard() {
    auto* img = new Image();
    std::vector<uint8_t> px(6 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            uint8_t* p = &px[(y * 6 + x) * 4];
            Color4B c = y < 2 ? (x < 3 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255})
                              : Color4B{0, 0, 255, 128};
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    EXPECT_TRUE(img->initWithRgba(px.data(), 6, 4));
    return img;
}

bool close(Color4B a, Color4B b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// One folder per test process: ctest runs tests in parallel.
std::string tempPath(const char* name) {
    static lark_test::TempDir dir;
    return dir / name;
}

struct RoundTrip {
    const char* file;
    bool withAlpha;
    int tolerance;
    uint8_t bottomAlpha;   // alpha read back where 128 was written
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

INSTANTIATE_TEST_SUITE_P(Formats, ImageRoundTrip,
                         ::testing::Values(RoundTrip{"alpha.png", true, 0, 128, true},
                                           RoundTrip{"opaque.png", false, 0, 255, false},
                                           RoundTrip{"photo.jpg", false, 40, 255, false},
                                           RoundTrip{"photo.JPEG", true, 40, 255, false}));

TEST(Image, FlipVerticallyPutsTheBottomRowOnTop) {
    Image* card = makeCard();
    card->flipVertically();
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
    ASSERT_TRUE(lark::FileUtils::instance()->writeFileAtomically(path, jpg));
    Image back;
    EXPECT_TRUE(back.initWithFile(path));
    EXPECT_FALSE(back.hasAlpha());
    card->release();
    std::remove(path.c_str());
}

}  // namespace
