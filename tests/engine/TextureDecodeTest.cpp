// File textures decoded on other threads: sized at once, right from their first draw whatever
// the threads do, one decode per file, and safe whatever happens to a texture while its pixels
// are on the way (released, dropped as unused, context lost, process exit).
#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BilevelPng.h"
#include "RenderTestSupport.h"
#include "nodes/Sprite.h"
#include "render/Decoding.h"
#include "render/TimeBudget.h"
#include "scene/Node.h"
#include "support/FileUtils.h"

namespace {

using lark::Texture2D;
using lark::TextureCache;
using rendertest::near;
using rendertest::RenderTest;
using rendertest::Rgba;

// A 40 x 30 picture: clear but for an opaque block at x 10..29, y 5..19 (from the top), red on
// the left half of it and half-transparent blue on the right.
lark::Color4B framedColour(int x, int y) {
    // The upper bounds are exclusive, so the block is 20 x 15. Colours are given unmultiplied: the
    // blue half is full blue with alpha 128, and comes out as 128 over black.
    if (x < 10 || x >= 30 || y < 5 || y >= 20) return {0, 0, 0, 0};
    return x < 20 ? lark::Color4B{255, 0, 0, 255} : lark::Color4B{0, 0, 255, 128};
}

// Writes a small picture with clear edges, an opaque JPEG and a set of large PNGs under its own
// resource root. The large ones keep the decoding threads busy while a test acts on the textures.
class TextureDecodeTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        root_ = rendertest::scratchPath("decode/");
        ::mkdir(root_.c_str(), 0755);
        previousRoot_ = lark::FileUtils::instance()->resourceRoot();
        lark::FileUtils::instance()->setResourceRoot(root_);
        lark::Image* framed = rendertest::makeImage(40, 30, framedColour);
        ASSERT_TRUE(framed->savePng(root_ + "framed.png", true));
        framed->release();
        lark::Image sky;
        sky.initWithColor(64, 48, {40, 120, 200, 255});
        // JPEG stores no alpha, so this file is the opaque counterpart to the framed PNG.
        ASSERT_TRUE(sky.saveJpeg(root_ + "sky.jpg", 95));
        // Pictures large enough that their decodes are still running when the test acts.
        for (int i = 0; i < kBig; ++i) {
            // The number i goes into the red channel, so the files differ from each other. Alpha
            // runs from 128 to 255, which makes overlapping pictures blend.
            lark::Image* big = rendertest::makeImage(1024, 1024, [i](int x, int y) {
                return lark::Color4B{uint8_t(x * 7 + i), uint8_t(y * 13), uint8_t(x ^ y), uint8_t(128 + (x & 127))};
            });
            ASSERT_TRUE(big->savePng(bigName(i), true));
            big->release();
        }
    }
    void TearDown() override {
        // Empty when SetUp stopped at a skip, in which case there is no root to restore.
        if (!previousRoot_.empty()) lark::FileUtils::instance()->setResourceRoot(previousRoot_);
        RenderTest::TearDown();
    }

    static constexpr int kBig = 6;
    // An absolute path, which the cache also takes as a key when a texture is removed or asked for
    // again.
    std::string bigName(int i) const { return root_ + "big" + std::to_string(i) + ".png"; }

    // A sprite of the texture with its lower-left corner at the origin, in a fresh root.
    lark::Node* stageWith(Texture2D* texture) {
        auto* root = lark::Node::create();
        auto* sprite = lark::Sprite::createWithTexture(texture);
        // With the corner at the origin one texel falls on one pixel. framedAt() then only turns y
        // over: row 10 from the top of a picture 30 high is frame row 29 - 10 = 19.
        sprite->setAnchorPoint(lark::Vec2(0, 0));
        root->addChild(sprite);
        return root;
    }
    // What the framed picture's pixel (x, y from its top) looks like once drawn at the origin.
    Rgba framedAt(const std::vector<uint8_t>& frame, int x, int y) { return at(frame, x, 29 - y); }

    static constexpr Rgba kBlack{0, 0, 0, 255};   // the frame's clear colour
    TextureCache* cache() { return TextureCache::instance(); }
    std::string root_;
    std::string previousRoot_;
};

TEST_F(TextureDecodeTest, AFileTextureIsSizedAtOnceAndDrawsRightFromItsFirstFrame) {
    Texture2D* framed = cache()->addImage("framed.png");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->contentSize(), lark::Size(40, 30)) << "from the header, before any pixel";
    // Holds even if a thread has finished already: a texture counts as decoding until its pixels
    // are taken over and uploaded, so the check does not race with the threads.
    EXPECT_TRUE(framed->isDecoding()) << "nothing has asked for the pixels yet";

    // Drawing is what asks for the pixels here, so the frame has to wait for this one decode. The
    // `this->` is needed because the local variable hides the method of the same name.
    std::vector<uint8_t> frame = this->frame(stageWith(framed));
    EXPECT_FALSE(framed->isDecoding());
    EXPECT_TRUE(near(framedAt(frame, 15, 10), {255, 0, 0, 255}, rendertest::kTolerance));
    EXPECT_TRUE(near(framedAt(frame, 25, 10), {0, 0, 128, 255}, rendertest::kTolerance)) << "half blue over the black frame";
    EXPECT_TRUE(near(framedAt(frame, 5, 2), kBlack, rendertest::kTolerance));
    EXPECT_FALSE(framed->isOpaque());
    // The block covers x 10..29 and y 5..19. One texel more on each side gives x 9..30 and y
    // 4..20, which is 22 x 17 from (9, 4).
    EXPECT_EQ(framed->visibleRect(), lark::Rect(9, 4, 22, 17)) << "the block and a one-texel margin";
}

TEST_F(TextureDecodeTest, WhatASpriteAsksBeforeThePixelsComeIsAnsweredFromThem) {
    struct Case {
        const char* file;
        bool opaque;
        lark::Rect visible;
    };
    const Case cases[] = {
        {"framed.png", false, lark::Rect(9, 4, 22, 17)},
        {"sky.jpg", true, lark::Rect(0, 0, 64, 48)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Texture2D* texture = cache()->addImage(c.file);
        ASSERT_TRUE(texture);
        // Makes sure the question below really comes before the pixels. With a texture already
        // decoded the test would prove nothing.
        ASSERT_TRUE(texture->isDecoding());
        EXPECT_EQ(texture->isOpaque(), c.opaque) << "asked first: waits for this picture";
        EXPECT_FALSE(texture->isDecoding());
        EXPECT_EQ(texture->visibleRect(), c.visible);
        // The wait ends with the texture uploaded, not just decoded, so a GL name exists by now.
        EXPECT_NE(texture->name(), 0u);
    }
}

TEST_F(TextureDecodeTest, TheSameFileAskedTwiceIsDecodedOnce) {
    // Measured first, so that a decode left over from elsewhere does not disturb the difference of
    // one expected below.
    size_t before = Texture2D::decodingCount();
    Texture2D* first = cache()->addImage("framed.png");
    Texture2D* again = cache()->addImage(root_ + "framed.png");
    EXPECT_EQ(first, again);
    EXPECT_EQ(Texture2D::decodingCount(), before + 1);
}

TEST_F(TextureDecodeTest, FinishedPicturesAreUploadedAtAFrameStartWithoutWaiting) {
    Texture2D* sky = cache()->addImage("sky.jpg");
    Texture2D* big = cache()->addImage(bigName(0));
    int uploaded = 0;
    // The limit on tries turns a decode that does not finish into a failed count below instead of
    // an endless loop.
    for (int tries = 0; Texture2D::decodingCount() > 0 && tries < 2000; ++tries) {
        // Takes only decodes that are ready and returns how many. The two pictures may finish in
        // the same round or in different ones, so the results are added up.
        uploaded += Texture2D::uploadFinishedDecodes();
        if (Texture2D::decodingCount() > 0) usleep(1000);
    }
    EXPECT_EQ(uploaded, 2);
    EXPECT_FALSE(sky->isDecoding());
    EXPECT_FALSE(big->isDecoding());
    EXPECT_EQ(Texture2D::uploadFinishedDecodes(), 0) << "nothing left to upload";
}

// Between frames a time budget bounds the uploads and the GL-name deletes, but each call does
// one piece at least, so the work always moves on, however short the budget or slow the machine.
TEST_F(TextureDecodeTest, UploadsAndDeletesBetweenFramesDoOnePieceAtLeastAndNoMoreOnceTheBudgetIsSpent) {
    // Empties the queue of names left by earlier textures, so the exact numbers further down count
    // this test's textures alone.
    Texture2D::deleteDestroyedNames();
    std::vector<Texture2D*> big;
    for (int i = 0; i < kBig; ++i) big.push_back(cache()->addImage(bigName(i)));
    int uploaded = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Texture2D::decodingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        // A budget of 0 is spent from the start, so each call can upload one picture at most, even
        // when several are ready.
        int now = Texture2D::uploadFinishedDecodes(lark::TimeBudget::of(0));
        EXPECT_LE(now, 1) << "a spent budget stops after the first";
        uploaded += now;
        // Sleeps only when nothing was ready. After an upload the next finished picture is taken
        // straight away.
        if (now == 0) usleep(1000);
    }
    EXPECT_EQ(uploaded, kBig) << "one at a time, each of them";

    std::vector<GLuint> names;
    // The names are copied while the textures exist, because the pointers in `big` are no longer
    // valid once the cache has dropped them.
    for (Texture2D* texture : big) names.push_back(texture->name());
    for (Texture2D* texture : big) EXPECT_TRUE(glIsTexture(texture->name()));
    // The order of removal is the order of the names in the vector, which is why names[0] is
    // expected to go first below.
    for (int i = 0; i < kBig; ++i) cache()->removeTextureForKey(bigName(i));
    EXPECT_EQ(Texture2D::destroyedNamesWaiting(), size_t(kBig)) << "gone, their names not deleted yet";
    for (GLuint name : names) EXPECT_TRUE(glIsTexture(name)) << "deleted between frames, not in the frame that drops them";

    // One name goes in spite of the spent budget and kBig - 1 = 5 stay, for the unlimited call
    // that follows.
    EXPECT_EQ(Texture2D::deleteDestroyedNames(lark::TimeBudget::of(0)), 1);
    EXPECT_FALSE(glIsTexture(names[0])) << "the first gone first";
    EXPECT_TRUE(glIsTexture(names[1]));
    EXPECT_EQ(Texture2D::deleteDestroyedNames(), kBig - 1) << "an unlimited budget takes the rest";
    for (GLuint name : names) EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(Texture2D::deleteDestroyedNames(lark::TimeBudget::of(0)), 0) << "nothing left";
}

// A name belongs to its context: once that context has gone, the same number may be a texture
// of the new one, which deleting the old name would destroy.
TEST_F(TextureDecodeTest, NamesOfAContextThatHasGoneAreForgottenNotDeletedInTheNewOne) {
    Texture2D::deleteDestroyedNames();
    Texture2D* old = cache()->addImage("framed.png");
    // Asking for the name waits for the upload, so there is a real GL name to leave behind when
    // the texture is removed.
    ASSERT_NE(old->name(), 0u);
    cache()->removeAllTextures();
    ASSERT_EQ(Texture2D::destroyedNamesWaiting(), 1u);

    recreateContext();
    EXPECT_EQ(Texture2D::destroyedNamesWaiting(), 0u) << "forgotten with their context";
    // The new context numbers its names afresh, so this texture may get the very number the old
    // one had. A delete carried over from before would then hit it.
    Texture2D* sky = cache()->addImage("sky.jpg");
    ASSERT_NE(sky->name(), 0u);
    EXPECT_EQ(Texture2D::deleteDestroyedNames(), 0);
    EXPECT_TRUE(glIsTexture(sky->name()));
    // A frame is drawn as well, because a name that still exists does not prove that the right
    // pixels are behind it.
    std::vector<uint8_t> frame = this->frame(stageWith(sky));
    EXPECT_TRUE(near(at(frame, 5, 5), {40, 120, 200, 255}, rendertest::kTolerance)) << "the new context's texture still draws";
}

// Pictures kept ahead load between frames one decode at a time, and stop at the byte limit.
TEST_F(TextureDecodeTest, PicturesKeptAheadLoadOneDecodeAtATimeUpToTheByteLimit) {
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(bigName(i));
    cache()->keepAhead(names);
    EXPECT_EQ(cache()->aheadWaiting(), 3u) << "nothing loads in the call itself";
    EXPECT_EQ(cache()->cachedCount(), 0u);

    // The return value counts the decodes just started, which is held to kAheadDecodes however
    // large the budget is.
    EXPECT_EQ(cache()->loadAhead(lark::TimeBudget::unlimited()), TextureCache::kAheadDecodes);
    EXPECT_EQ(cache()->aheadWaiting(), 3u - TextureCache::kAheadDecodes) << "the others wait for the pool";
    // The first decode has not been taken over yet, so no place is free, and time in the budget
    // does not change that.
    EXPECT_EQ(cache()->loadAhead(lark::TimeBudget::unlimited()), 0) << "still decoding";
    Texture2D::finishAllDecodes();
    EXPECT_EQ(cache()->loadAhead(lark::TimeBudget::unlimited()), TextureCache::kAheadDecodes);

    // 4 MiB each: the limit is reached with what is loaded, so nothing more starts.
    size_t limit = cache()->aheadByteLimit();
    // The limit is set to what is resident at this moment, so it counts as reached when the total
    // equals it, not only when it is passed.
    cache()->setAheadByteLimit(cache()->totalBytes());
    // Finishing the running decode leaves the byte limit as the only reason for the next call to
    // start nothing.
    Texture2D::finishAllDecodes();
    size_t waiting = cache()->aheadWaiting();
    ASSERT_GT(waiting, 0u);
    EXPECT_EQ(cache()->loadAhead(lark::TimeBudget::unlimited()), 0);
    EXPECT_EQ(cache()->aheadWaiting(), waiting) << "they wait for room";
    // The cache is shared by the whole process, so the earlier limit is put back, and the names
    // still waiting can now load.
    cache()->setAheadByteLimit(limit);
    while (cache()->aheadWaiting() > 0) {
        // Asserted rather than expected: if a call started nothing, the count of waiting names
        // would not fall and the loop would not end.
        ASSERT_EQ(cache()->loadAhead(lark::TimeBudget::unlimited()), 1);
        Texture2D::finishAllDecodes();
    }
    for (const std::string& name : names) EXPECT_TRUE(cache()->isKeptAhead(name)) << name;
}

// Whatever happens to textures while their pixels are decoded, nothing is used after it is
// freed, nothing leaks (the sanitizer run checks), and what is still shown draws right.
TEST_F(TextureDecodeTest, TexturesSurviveWhatHappensToThemWhileTheyDecode) {
    // One thing that can happen to textures whose decodes are pending, with a note of whether the
    // cache still holds them afterwards.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool kept;   // the textures are still cached afterwards
    };
    const Case cases[] = {
        {"each removed from the cache",
         [this] {
             for (int i = 0; i < kBig; ++i) cache()->removeTextureForKey(bigName(i));
             cache()->removeTextureForKey("framed.png");
         },
         false},
        {"dropped as unused", [this] { cache()->removeUnusedTextures(); }, false},
        {"all removed", [this] { cache()->removeAllTextures(); }, false},
        {"the context lost and recreated", [this] { recreateContext(); }, true},
        {"reloaded twice", [this] {
             cache()->reloadAllTextures();
             // The second reload comes while the decodes started by the first may still be
             // pending, so it has to replace them without mixing the two.
             cache()->reloadAllTextures();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Textures kept by the case before would be returned again, already decoded. The cache is
        // emptied and the decodes finished, so each case starts with new ones.
        cache()->removeAllTextures();
        Texture2D::finishAllDecodes();
        for (int i = 0; i < kBig; ++i) ASSERT_TRUE(cache()->addImage(bigName(i)));
        Texture2D* framed = cache()->addImage("framed.png");
        ASSERT_TRUE(framed);
        c.act();
        // The six large pictures and the framed one make 7 where the case keeps them.
        EXPECT_EQ(cache()->cachedCount(), c.kept ? kBig + 1u : 0u);
        if (!c.kept) {
            EXPECT_EQ(Texture2D::decodingCount(), 0u) << "a dropped texture leaves nothing waiting";
            // Past this point `framed` is used, which is only valid in the cases where the cache
            // still holds it.
            continue;
        }
        std::vector<uint8_t> frame = this->frame(stageWith(framed));
        EXPECT_TRUE(near(framedAt(frame, 15, 10), {255, 0, 0, 255}, rendertest::kTolerance)) << "drawn in the context of the day";
        // The frame waits only for the picture it draws, so the large ones may still be on their
        // way here.
        Texture2D::finishAllDecodes();
        EXPECT_EQ(Texture2D::decodingCount(), 0u);
    }
}

TEST_F(TextureDecodeTest, AFileTakenAwayBeforeAReloadComesBackTransparent) {
    Texture2D* framed = cache()->addImage("framed.png");
    // Asking for the name forces the first upload, so the picture was loaded properly once before
    // its file disappears.
    ASSERT_NE(framed->name(), 0u);
    // The file has to go before the context does, because the reload reads it again.
    ASSERT_EQ(std::remove((root_ + "framed.png").c_str()), 0);
    recreateContext();
    std::vector<uint8_t> frame = this->frame(stageWith(framed));
    EXPECT_EQ(framed->contentSize(), lark::Size(40, 30));
    // The pixel is inside the block that was red, so black means the texture came back clear. Its
    // size is kept from the first load.
    EXPECT_TRUE(near(framedAt(frame, 15, 10), kBlack, rendertest::kTolerance));
}

TEST_F(TextureDecodeTest, BadFilesGiveNoTextureOrATransparentOneOfTheirSize) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(lark::FileUtils::instance()->readFile(root_ + "framed.png", good));
    // The header and the first bytes of the pixels: sized, but the pixels cannot be read.
    std::string whole(good.begin(), good.end());
    // A PNG chunk puts its type right before its data, so the size in the header lies ahead of
    // this mark. The cut keeps the four letters and 6 bytes of compressed data, too few for the
    // pixels.
    size_t pixels = whole.find("IDAT");
    ASSERT_NE(pixels, std::string::npos);
    lark_test::writeFile(root_ + "cut.png", whole.substr(0, pixels + 4 + 6));
    lark_test::writeFile(root_ + "text.png", "not a picture");
    // Four bytes are enough to look like the start of a JPEG, but they end before any size.
    lark_test::writeFile(root_ + "head.jpg", std::string("\xff\xd8\xff\xe0", 4));
    // 5000 x 5000 is 25,000,000 pixels, more than the 4096 x 4096 = 16,777,216 that the header
    // test below accepts. At one bit a pixel the file itself stays small.
    std::vector<uint8_t> huge = lark_test::bilevelPng(5000, 5000);
    lark_test::writeFile(root_ + "huge.png", std::string(huge.begin(), huge.end()));

    struct Case {
        const char* file;
        bool texture;
    };
    const Case cases[] = {
        {"missing.png", false}, {"text.png", false}, {"head.jpg", false}, {"huge.png", false}, {"cut.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Texture2D* texture = cache()->addImage(c.file);
        // Only the cut file gets as far as a texture: its size can be read from the header, and
        // the failure shows later, when the pixels are decoded.
        EXPECT_EQ(texture != nullptr, c.texture);
        if (!texture) {
            EXPECT_EQ(cache()->textureForKey(c.file), nullptr) << "nothing cached";
            continue;
        }
        EXPECT_EQ(texture->contentSize(), lark::Size(40, 30));
        std::vector<uint8_t> frame = this->frame(stageWith(texture));
        EXPECT_TRUE(near(framedAt(frame, 15, 10), kBlack, rendertest::kTolerance)) << "transparent, like a failed reload";
        EXPECT_FALSE(texture->isDecoding());
    }
}

TEST_F(TextureDecodeTest, AScenesFirstFrameIsTheSameAsIfEveryPictureWereDecodedFirst) {
    // Builds the same scene on each call, with new sprites and whatever textures the cache holds
    // at that time.
    auto build = [this] {
        auto* root = lark::Node::create();
        for (int i = 0; i < kBig; ++i) {
            auto* sprite = lark::Sprite::create(bigName(i));
            sprite->setPosition(lark::Vec2(20.0f * i, 10.0f * i));
            // At a tenth of their size the pictures are about 102 pixels wide and 20 apart, so
            // they overlap. Being partly transparent, they also show a wrong pixel in a lower one.
            sprite->setScale(0.1f);
            root->addChild(sprite);
        }
        auto* framed = lark::Sprite::create("framed.png");
        framed->setPosition(lark::Vec2(60, 50));
        root->addChild(framed);
        return root;
    };
    lark::Node* waited = build();
    Texture2D::finishAllDecodes();
    std::vector<uint8_t> decodedFirst = frame(waited);

    // Without this the second scene would share the textures decoded for the first, and the
    // comparison would prove nothing.
    cache()->removeAllTextures();
    lark::Node* asked = build();
    // Confirms that there are pictures without pixels when the second frame begins, which is the
    // case under test.
    EXPECT_GT(Texture2D::decodingCount(), 0u);
    std::vector<uint8_t> drawnAtOnce = frame(asked);
    ASSERT_EQ(drawnAtOnce.size(), decodedFirst.size());
    EXPECT_TRUE(drawnAtOnce == decodedFirst) << "pixel for pixel";
}

// Reads the size from the bytes alone, with no fixture, context or texture, and expects the same
// limits that decoding applies.
TEST(ImageHeader, GivesTheSizeWithTheDecodersRefusals) {
    lark::Image* framed = rendertest::makeImage(40, 30, framedColour);
    std::vector<uint8_t> png, jpeg;
    ASSERT_TRUE(framed->encodePng(png, true));
    ASSERT_TRUE(framed->encodeJpeg(jpeg, 90));
    framed->release();
    // 4096 x 4096 is exactly the largest accepted area, and one more column, 4096 pixels, goes
    // over it.
    std::vector<uint8_t> huge = lark_test::bilevelPng(4097, 4096), budget = lark_test::bilevelPng(4096, 4096);
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // Ten bytes keep the opening marker of the JPEG but end before the header that carries its
    // width and height.
    std::vector<uint8_t> cutJpeg(jpeg.begin(), jpeg.begin() + 10);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* bytes;
        bool ok;
        int w, h;
    };
    const Case cases[] = {
        {"png", &png, true, 40, 30},           {"jpeg", &jpeg, true, 40, 30},
        {"at the budget", &budget, true, 4096, 4096}, {"over the budget", &huge, false, 0, 0},
        {"not a picture", &text, false, 0, 0}, {"a cut jpeg header", &cutJpeg, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at -1 shows that a refusal writes 0 to both values rather than leaving them as
        // they were.
        int w = -1, h = -1;
        EXPECT_EQ(lark::Image::readSize(c.bytes->data(), c.bytes->size(), w, h), c.ok);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(ImagePremultiply, MultipliesInPlaceRoundingToNearest) {
    // Alpha itself stays as it is. At alpha 128, 200 becomes 200 * 128 / 255 = 100.4, stored as
    // 100. At alpha 1, 255 becomes exactly 1, where dividing by 256 instead of 255 and cutting off
    // would give 0.
    std::vector<uint8_t> px = {200, 100, 50, 255, 200, 100, 50, 128, 255, 255, 255, 0, 255, 1, 0, 1};
    lark::Image::premultiplyAlpha(px.data(), px.size());
    std::vector<uint8_t> want = {200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0, 1, 0, 0, 1};
    EXPECT_EQ(px, want);
}

// Decodes may still be running when the process ends: it ends cleanly (and, under the
// sanitizers, without a leak or a use after free).
TEST(DecodesAtExit, TheProcessEndsCleanlyWithDecodesPending) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string dir = rendertest::scratchPath("exit/");
    ::mkdir(dir.c_str(), 0755);
    // The files are written ahead of the exit check, so they exist before the child process starts
    // its decodes.
    for (int i = 0; i < 4; ++i) {
        lark::Image* big = rendertest::makeImage(1024, 1024, [i](int x, int y) {
            return lark::Color4B{uint8_t(x + i), uint8_t(y), uint8_t(x ^ y), 255};
        });
        ASSERT_TRUE(big->savePng(dir + std::to_string(i) + ".png", true));
        big->release();
    }
    // Nothing in the child uploads a picture, so the four cached ones still count as decoding when
    // it exits, and code 0 confirms that. The loose texture is released while its decode is
    // pending, which has to be harmless too.
    EXPECT_EXIT(
        {
            auto context = lark::OffscreenContext::create(16, 16);
            for (int i = 0; i < 4; ++i) TextureCache::instance()->addImage(dir + std::to_string(i) + ".png");
            auto* loose = new Texture2D();   // one the cache does not hold, still decoding
            std::vector<uint8_t> bytes;
            lark::FileUtils::instance()->readFile(dir + "0.png", bytes);
            loose->initWithDecoding(lark::Decoding::start(std::move(bytes), "loose"), 1024, 1024);
            loose->release();
            std::exit(Texture2D::decodingCount() >= 4 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
