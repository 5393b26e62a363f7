// The content scale: a set of pictures at twice the design size, picked once for a screen of
// more than 1.5 pixels per point, found under the design names, and shown at the design size in
// points while drawn at their own pixels; labels and render textures made at the same scale;
// photos read back one pixel per point.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "RenderTestSupport.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "support/FileUtils.h"
#include "support/PlistValue.h"
#include "support/PropertyList.h"

namespace {

using lark::FileUtils;
using lark::Image;
using lark::RenderTexture;
using lark::Size;
using lark::Sprite;
using lark::Texture2D;
using lark::TextureCache;
using rendertest::near;
using rendertest::Rgba;

// Vertical stripes one pixel wide, black and white: enlarged they blur to grey, shown at their
// own pixels they stay black and white.
Image* stripes(int width, int height) {
    return rendertest::makeImage(width, height, [](int x, int) {
        return x % 2 ? lark::Color4B{255, 255, 255, 255} : lark::Color4B{0, 0, 0, 255};
    });
}

void savePng(Image* image, const std::string& path) {
    ASSERT_TRUE(image->savePng(path, true));
    image->release();
}

// A resource root with a design-size set and a 2x set of it, as the generator lays them out:
// "pics/both.png" in both (8 x 4 design pixels, 16 x 8 in 2x/), "pics/one.png" in the design set
// only, "data.json" beside them; the content scale is back to 1 after each test.
class PictureSets {
public:
    explicit PictureSets(bool withLargerSet = true) {
        root_ = dir_.path() + "/";
        files_->createDirectory(root_ + "pics");
        if (withLargerSet) files_->createDirectory(root_ + "2x/pics");
        savedRoot_ = files_->resourceRoot();
        files_->setResourceRoot(root_);
        savePng(rendertest::makeImage(8, 4, [](int, int) { return lark::Color4B{200, 0, 0, 255}; }),
                root_ + "pics/both.png");
        if (withLargerSet) savePng(stripes(16, 8), root_ + "2x/pics/both.png");
        savePng(rendertest::makeImage(6, 6, [](int, int) { return lark::Color4B{0, 0, 200, 255}; }),
                root_ + "pics/one.png");
        lark_test::writeFile(root_ + "data.json", "{}");
    }
    ~PictureSets() {
        files_->setContentScale(1);
        files_->setPictureSets({{2.0f, "2x/"}});
        files_->setResourceRoot(savedRoot_);
    }
    const std::string& root() const { return root_; }

private:
    FileUtils* files_ = FileUtils::instance();
    lark_test::TempDir dir_;
    std::string root_;
    std::string savedRoot_;
};

TEST(ContentScale, TheLargerSetIsTakenAboveOneAndAHalfPixelsPerPoint) {
    PictureSets sets;
    struct Case {
        float pixelsPerPoint;   // a screen of ...
        float chosen;
    } cases[] = {
        {1.0f, 1},      // 1024 x 768
        {1.25f, 1},     // 1280 x 720 and 1280 x 1024
        {1.40625f, 1},  // 1920 x 1080, 2340 x 1080
        {1.5f, 1},      // half-way keeps the smaller set
        {1.51f, 2},
        {2.0f, 2},      // 2048 x 1536
        {2.668f, 2},    // 2732 x 2048
        {0.5f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtils::instance()->chooseContentScale(c.pixelsPerPoint), c.chosen) << c.pixelsPerPoint;
        EXPECT_EQ(FileUtils::instance()->contentScale(), c.chosen) << c.pixelsPerPoint;
    }
    // The question a page asks before it has any file answers the same, and changes nothing.
    FileUtils::instance()->setContentScale(1);
    for (const Case& c : cases) EXPECT_EQ(FileUtils::instance()->scaleFor(c.pixelsPerPoint), c.chosen) << c.pixelsPerPoint;
    EXPECT_EQ(FileUtils::instance()->contentScale(), 1);
}

TEST(ContentScale, WithoutTheLargerSetsFolderTheDesignSetStays) {
    PictureSets sets(false);
    // Asked without the files, the set is the one a page would fetch.
    EXPECT_EQ(FileUtils::instance()->scaleFor(2.0f), 2);
    EXPECT_EQ(FileUtils::instance()->chooseContentScale(2.0f), 1);
    float scale = 0;
    EXPECT_EQ(FileUtils::instance()->fullPathForFilename("pics/both.png", &scale), sets.root() + "pics/both.png");
    EXPECT_EQ(scale, 1);
}

TEST(ContentScale, NamesFindTheChosenSetsFileAndFallBackToTheDesignSet) {
    PictureSets sets;
    auto* files = FileUtils::instance();
    const std::string& root = sets.root();
    struct Case {
        const char* name;
        std::string atOne, atTwo;   // the path found at scale 1 and at scale 2
        float scaleAtTwo;
    } cases[] = {
        {"pics/both.png", root + "pics/both.png", root + "2x/pics/both.png", 2},
        {"pics/one.png", root + "pics/one.png", root + "pics/one.png", 1},
        {"data.json", root + "data.json", root + "data.json", 1},
        {"pics/none.png", root + "pics/none.png", root + "pics/none.png", 1},
        {"/elsewhere/pics/both.png", "/elsewhere/pics/both.png", "/elsewhere/pics/both.png", 1},
    };
    for (float chosen : {1.0f, 2.0f}) {
        files->setContentScale(chosen);
        for (const Case& c : cases) {
            float scale = 0;
            std::string found = files->fullPathForFilename(c.name, &scale);
            EXPECT_EQ(found, chosen == 1 ? c.atOne : c.atTwo) << c.name << " at " << chosen;
            EXPECT_EQ(scale, chosen == 1 ? 1 : c.scaleAtTwo) << c.name << " at " << chosen;
            // A full path under the root (a particle file's folder, a texture's own file) finds the same.
            std::string full = std::string(c.name).front() == '/' ? c.name : root + c.name;
            EXPECT_EQ(files->fullPathForFilename(full, &scale), found) << full;
            EXPECT_EQ(files->fullPathForFilename(found, &scale), found) << found;
        }
    }
}

// Drawn on a screen of 2 pixels per point: a 64 x 48 point design area on the 128 x 96 frame.
class ContentScaleDrawing : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        sets_.reset(new PictureSets());
        view_.setDesignResolutionSize(kWidth / 2, kHeight / 2, lark::ResolutionPolicy::NoBorder);
        ASSERT_EQ(FileUtils::instance()->chooseContentScale(view_.scaleX()), 2);
    }
    void TearDown() override {
        if (context_) TextureCache::instance()->removeAllTextures();
        sets_.reset();
        RenderTest::TearDown();
    }
    std::unique_ptr<PictureSets> sets_;
};

TEST_F(ContentScaleDrawing, APictureOfTheLargerSetKeepsItsDesignSizeAndShowsItsOwnPixels) {
    Texture2D* texture = TextureCache::instance()->addImage("pics/both.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelsWide(), 16);
    EXPECT_EQ(texture->contentScale(), 2);
    EXPECT_EQ(texture->contentSize(), Size(8, 4));
    Sprite* sprite = Sprite::create("pics/both.png");
    EXPECT_EQ(sprite->contentSize(), Size(8, 4));
    Sprite* one = Sprite::create("pics/one.png");
    EXPECT_EQ(one->contentSize(), Size(6, 6)) << "a picture the set lacks shows its design-size file";
    EXPECT_EQ(one->texture()->contentScale(), 1);

    // At (4, 2) in points the sprite covers frame pixels 0..15 x 0..7, one texel each.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition({0, 0});
    std::vector<uint8_t> px = frame(sprite);
    for (int x = 0; x < 16; ++x) {
        int want = x % 2 ? 255 : 0;
        EXPECT_TRUE(near(at(px, x, 3), {want, want, want, 255}, rendertest::kTolerance)) << x << at(px, x, 3);
    }
    EXPECT_TRUE(near(at(px, 17, 3), {0, 0, 0, 255}, 0)) << "nothing beyond 8 points";
}

TEST_F(ContentScaleDrawing, ATextureRectangleIsInPoints) {
    // The right half of the picture, 4 x 4 points: frame pixels 0..7 show texels 8..15.
    Sprite* half = Sprite::create("pics/both.png", lark::Rect(4, 0, 4, 4));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->contentSize(), Size(4, 4));
    half->setAnchorPoint({0, 0});
    std::vector<uint8_t> px = frame(half);
    for (int x = 0; x < 8; ++x) {
        int want = x % 2 ? 255 : 0;   // texel 8 + x has the parity of x
        EXPECT_TRUE(near(at(px, x, 2), {want, want, want, 255}, rendertest::kTolerance)) << x;
    }
    EXPECT_TRUE(near(at(px, 9, 2), {0, 0, 0, 255}, 0));
}

TEST_F(ContentScaleDrawing, RenderTexturesHoldThePixelsOfTheScaleAndGiveBackPoints) {
    RenderTexture* rt = RenderTexture::create(16, 8);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->contentSize(), Size(16, 8));
    EXPECT_EQ(rt->texture()->pixelsWide(), 32);
    EXPECT_EQ(rt->texture()->contentSize(), Size(16, 8));
    // A point square at (3, 2): pixels 6..7 x 4..5; and a half-point-wide line at x 10.
    auto* dot = lark::LayerColor::create({0, 0, 255, 255}, 1, 1);
    dot->setPosition({3, 2});
    auto* line = lark::LayerColor::create({255, 0, 0, 255}, 0.5f, 8);
    line->setPosition({10, 0});
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(dot);
    rt->drawNode(line);
    rt->end();

    Image* pixels = rt->newImage(false);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 32);
    EXPECT_TRUE(near(pixelprobe::rgba(pixels->pixelAt(6, 4)), {0, 0, 255, 255}, 1));
    EXPECT_TRUE(near(pixelprobe::rgba(pixels->pixelAt(7, 5)), {0, 0, 255, 255}, 1));
    EXPECT_TRUE(near(pixelprobe::rgba(pixels->pixelAt(8, 4)), {0, 0, 0, 0}, 1));
    pixels->release();

    // A photo: one pixel per point, each from its 2 x 2 pixels.
    Image* points = rt->newImage(false, RenderTexture::ImageSize::Points);
    ASSERT_TRUE(points);
    EXPECT_EQ(points->width(), 16);
    EXPECT_EQ(points->height(), 8);
    EXPECT_TRUE(near(pixelprobe::rgba(points->pixelAt(3, 2)), {0, 0, 255, 255}, 1));
    EXPECT_TRUE(near(pixelprobe::rgba(points->pixelAt(4, 2)), {0, 0, 0, 0}, 1));
    EXPECT_TRUE(near(pixelprobe::rgba(points->pixelAt(10, 5)), {255, 0, 0, 128}, 2)) << "half of it covered";
    points->release();

    // Shown on the screen it covers its points, pixel for pixel: the dot on frame pixels
    // 6..7 x 4..5, the line on column 20 alone.
    rt->setPosition({8, 4});
    std::vector<uint8_t> px = frame(rt);
    EXPECT_TRUE(near(at(px, 6, 4), {0, 0, 255, 255}, rendertest::kTolerance)) << at(px, 6, 4);
    EXPECT_TRUE(near(at(px, 20, 8), {255, 0, 0, 255}, rendertest::kTolerance)) << at(px, 20, 8);
    EXPECT_TRUE(near(at(px, 21, 8), {0, 0, 0, 255}, rendertest::kTolerance)) << at(px, 21, 8);
}

TEST_F(ContentScaleDrawing, LabelsAreRasterisedAtTheScaleAndSizedInPoints) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (access(font, R_OK) != 0) GTEST_SKIP() << "no TrueType font installed";
    FileUtils::instance()->setContentScale(1);
    lark::Label* small = lark::Label::create("Picnic", font, 12);
    FileUtils::instance()->setContentScale(2);
    lark::Label* fine = lark::Label::create("Picnic", font, 12);
    lark::Label* boxed = lark::Label::create("Picnic time", font, 12, Size(40, 30), lark::TextAlignment::Left);
    ASSERT_TRUE(small && fine && boxed);
    EXPECT_EQ(fine->texture()->contentScale(), 2);
    EXPECT_NEAR(fine->contentSize().width, small->contentSize().width, 1.0f);
    EXPECT_NEAR(fine->contentSize().height, small->contentSize().height, 1.0f);
    EXPECT_GE(fine->texture()->pixelsWide(), 2 * small->texture()->pixelsWide() - 2);
    EXPECT_EQ(boxed->contentSize(), Size(40, 30));
    EXPECT_EQ(boxed->texture()->pixelsWide(), 80);
    EXPECT_EQ(boxed->lineCount(), 2) << "wraps at the box's width in points";
}

TEST_F(ContentScaleDrawing, ParticlesTakeThePictureOfTheChosenSet) {
    lark::PlistValue d = lark::PlistValue::dict();
    d.set("maxParticles", lark::PlistValue(4));
    d.set("particleLifespan", lark::PlistValue(1.0));
    d.set("startParticleSize", lark::PlistValue(8.0));
    d.set("textureFileName", lark::PlistValue("both.png"));
    ASSERT_TRUE(lark::writePlistFile(sets_->root() + "pics/fx.plist", d));
    lark::ParticleSystem* fx = lark::ParticleSystem::create("pics/fx.plist");
    ASSERT_TRUE(fx && fx->texture());
    EXPECT_EQ(fx->texture()->pixelsWide(), 16);
    EXPECT_EQ(fx->texture()->contentScale(), 2);
}

}  // namespace
