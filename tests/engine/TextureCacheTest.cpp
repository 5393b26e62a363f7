/*
 * Exercises the shared texture cache with real files: one texture per file, what counts as unused,
 * byte totals, lists of pictures to keep ahead, and what is released at process exit. The fixture
 * writes a few small pictures under its own resource root, and the tests load them by relative
 * name and compare pointers and counts. The reference count decides much of it: a texture that
 * only the cache holds may be dropped, one that a sprite or a list holds may not. That is why
 * several tests drain the autorelease pool before they ask.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "render/ShaderProgram.h"
#include "support/FileUtils.h"

namespace {

using lark::Texture2D;
using lark::TextureCache;
using rendertest::RenderTest;

// Pictures written to a private resource root, found by relative names like the game's.
class TextureCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        root_ = rendertest::scratchPath("cache/");
        ::mkdir(root_.c_str(), 0755);
        ::mkdir((root_ + "pics").c_str(), 0755);
        // Read before the root is replaced, so that TearDown can put it back for the tests that
        // follow in the same process.
        previousRoot_ = lark::FileUtils::instance()->resourceRoot();
        lark::FileUtils::instance()->setResourceRoot(root_);
        write("pics/a.png", 16, 16);
        write("pics/b.png", 8, 4);
        write("pics/c.png", 4, 4);
        lark_test::writeFile(root_ + "pics/broken.png", "not a picture");
    }
    void TearDown() override {
        // The string is still empty when SetUp stopped at a skip, and then the root was not
        // changed either.
        if (!previousRoot_.empty()) lark::FileUtils::instance()->setResourceRoot(previousRoot_);
        RenderTest::TearDown();
    }
    void write(const char* name, int w, int h) {
        lark::Image image;
        image.initWithColor(w, h, {10, 20, 30, 255});
        // The assertion leaves only this helper. SetUp would go on to the next picture, with the
        // test already marked as failed.
        ASSERT_TRUE(image.savePng(root_ + name, true));
    }

    // One cache serves the whole process, so tests that expect an exact cachedCount() need it to
    // be empty when they start.
    TextureCache* cache() { return TextureCache::instance(); }
    std::string root_;
    std::string previousRoot_;
};

TEST_F(TextureCacheTest, OneFileIsOneTextureWhateverTheSpelling) {
    Texture2D* relative = cache()->addImage("pics/a.png");
    ASSERT_TRUE(relative);
    // The absolute path and the name relative to the root lead to the same entry, so the count
    // below stays at 1.
    EXPECT_EQ(cache()->addImage(root_ + "pics/a.png"), relative);
    EXPECT_EQ(cache()->textureForKey("pics/a.png"), relative);
    EXPECT_EQ(relative->contentSize(), lark::Size(16, 16));
    EXPECT_EQ(relative->sourceFile(), root_ + "pics/a.png");
    EXPECT_EQ(cache()->cachedCount(), 1u);
}

TEST_F(TextureCacheTest, MissingOrBrokenFilesGiveNoTextureAndCacheNothing) {
    EXPECT_EQ(cache()->addImage("pics/none.png"), nullptr);
    // This file exists but holds plain text, so it is refused for its content, while the one above
    // is refused because it is missing.
    EXPECT_EQ(cache()->addImage("pics/broken.png"), nullptr);
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_EQ(cache()->cachedCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyWhatNothingElseHolds) {
    Texture2D* a = cache()->addImage("pics/a.png");
    cache()->addImage("pics/b.png");
    auto* sprite = lark::Sprite::create("pics/a.png");
    // The retain has to come before the drain, which would otherwise free the sprite and with it
    // the hold on a.png.
    sprite->retain();
    lark::AutoreleasePool::current().drain();   // the sprite's own pool reference goes

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("pics/b.png"), nullptr) << "unused: dropped";
    EXPECT_EQ(cache()->textureForKey("pics/a.png"), a) << "held by a sprite: kept";

    // The last reference to the sprite goes, and its hold on the texture with it, so the cache is
    // now the only holder.
    sprite->release();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->cachedCount(), 0u);
}

TEST_F(TextureCacheTest, BytesCountEveryLiveTexture) {
    // The total covers live textures the test did not make as well, so the figures below are
    // measured from this start.
    size_t before = cache()->totalBytes();
    cache()->addImage("pics/a.png");          // 16 x 16
    Texture2D* loose = rendertest::solidTexture(10, 10, {1, 2, 3, 4});
    // Four bytes a pixel: 1024 for the cached picture and 400 for the loose one, which
    // cachedBytes() leaves out.
    EXPECT_EQ(cache()->totalBytes(), before + 16 * 16 * 4 + 10 * 10 * 4);
    EXPECT_EQ(cache()->cachedBytes(), 16u * 16 * 4);
    EXPECT_EQ(loose->bytesResident(), 400u);
    cache()->removeTextureForKey("pics/a.png");
    EXPECT_EQ(cache()->cachedCount(), 0u);
    EXPECT_EQ(cache()->totalBytes(), before + 400);
}

TEST_F(TextureCacheTest, ImagesCanBeCachedUnderAKey) {
    lark::Image image;
    image.initWithColor(4, 4, {255, 0, 0, 255});
    Texture2D* t = cache()->addImage(image, "photo:1");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->hasKeptPixels()) << "memory textures keep their pixels for reloads";
    // A key already in use gives back the texture stored under it instead of making a second one.
    EXPECT_EQ(cache()->addImage(image, "photo:1"), t);
    cache()->removeTexture(t);
    EXPECT_EQ(cache()->textureForKey("photo:1"), nullptr);
}

// Nobody empties the caches by hand: at the end of the process they release what they hold,
// with the context still current or already gone, and call no GL on the way.
TEST(CachesAtExit, ReleaseEveryTextureAndProgramTheyHold) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");   // a fresh process: the caches do not exist yet
    // The child ends with code 0 when nothing is left alive and with 3 otherwise, so the exit code
    // carries the result of the check.
    EXPECT_EXIT(
        {
            // Registered before the caches are made, so it runs after they are destroyed.
            std::atexit([] {
                // Exit handlers and static destructors run in reverse order of registration, so
                // the caches are gone by now and whatever is still listed here was not released by
                // them.
                bool clean = Texture2D::liveTextures().empty() && lark::ShaderProgram::livePrograms().empty();
                // Ends the process at once with the chosen code. Calling exit() again from within
                // an exit handler is undefined.
                std::_Exit(clean ? 0 : 3);
            });
            auto context = lark::OffscreenContext::create(16, 16);   // left current on purpose
            if (context) lark::ShaderCache::instance()->loadDefaultShaders();
            lark::Image image;
            image.initWithColor(4, 4, {255, 0, 0, 255});
            TextureCache::instance()->addImage(image, "photo:exit");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TextureCacheTest, ARefusedUploadKeepsTheTexturesSize) {
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initEmpty(4, 2));
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    // The limit is read from the driver, so one texel more has to be refused on whatever machine
    // runs this. The size reported must still be the 4 x 2 that was uploaded.
    EXPECT_FALSE(texture->initEmpty(largest + 1, 1));
    EXPECT_EQ(texture->pixelsWide(), 4);
    EXPECT_EQ(texture->pixelsHigh(), 2);
    texture->release();
}

}  // namespace

namespace {

TEST_F(TextureCacheTest, RemovingAKeyIfUnusedSparesAPictureStillOnShow) {
    auto* cache = TextureCache::instance();
    lark::Sprite* shown = lark::Sprite::create("pics/a.png");
    ASSERT_TRUE(shown);
    shown->retain();
    // Only the test's own reference keeps the sprite now, so the release further down really
    // destroys it.
    lark::AutoreleasePool::current().drain();
    Texture2D* texture = shown->texture();

    EXPECT_FALSE(cache->removeTextureForKeyIfUnused("pics/a.png")) << "a sprite still draws with it";
    EXPECT_EQ(cache->textureForKey("pics/a.png"), texture);
    // Asking again must not leave a lasting reference behind, or the removal after the sprite's
    // release would still be refused.
    EXPECT_EQ(cache->addImage("pics/a.png"), texture) << "later users share it still";

    shown->release();
    EXPECT_TRUE(cache->removeTextureForKeyIfUnused("pics/a.png"));
    EXPECT_EQ(cache->textureForKey("pics/a.png"), nullptr);
    EXPECT_FALSE(cache->removeTextureForKeyIfUnused("pics/a.png")) << "nothing left to remove";
    EXPECT_FALSE(cache->removeTextureForKeyIfUnused("pics/none.png"));
}

}  // namespace

namespace {

// The lists of pictures kept ahead: what each keeps, what a new list lets go, what is traced.
TEST_F(TextureCacheTest, PicturesKeptAheadSurviveRemoveUnusedUntilANewListLeavesThemOut) {
    Texture2D* a = cache()->addImage("pics/a.png");
    // a.png is loaded already, which leaves b.png and the missing file waiting: the 2 expected
    // below.
    cache()->keepAhead({"pics/a.png", "pics/b.png", "pics/none.png"});
    EXPECT_TRUE(cache()->isKeptAhead("pics/a.png")) << "cached already: kept at once";
    EXPECT_EQ(cache()->aheadWaiting(), 2u);
    // Each round starts what it can and then finishes the decodes to make room for more. The loop
    // ends only because the missing file is also taken off the waiting list.
    while (cache()->aheadWaiting() > 0) {
        cache()->loadAhead(lark::TimeBudget::unlimited());
        Texture2D::finishAllDecodes();
    }
    Texture2D* b = cache()->textureForKey("pics/b.png");
    ASSERT_TRUE(b) << "loaded between frames";
    EXPECT_EQ(cache()->cachedCount(), 2u) << "a missing file is passed over";

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("pics/a.png"), a) << "nothing shows it, the list keeps it";
    EXPECT_EQ(cache()->textureForKey("pics/b.png"), b);

    // loadAhead() is not called after this, so c.png stays unloaded and the count at the end
    // concerns a.png and b.png alone.
    cache()->keepAhead({"pics/b.png", "pics/c.png"});
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("pics/a.png"), nullptr) << "the new list left it out";
    EXPECT_EQ(cache()->textureForKey("pics/b.png"), b) << "on both lists: the same texture stays";
    EXPECT_TRUE(cache()->isKeptAhead("pics/b.png"));

    cache()->keepAhead({});
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->cachedCount(), 0u) << "an empty list keeps nothing";
}

TEST_F(TextureCacheTest, APictureAskedForOffTheListInForceIsTraced) {
    std::vector<std::string> lines;
    // The lambda captures nothing, so it can serve as a plain callback, and the vector reaches it
    // through the user pointer.
    lark::Trace::setSink([](const std::string& line, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                         &lines);
    // Loaded before there is a list, which is why asking for c.png again later writes no line
    // although it is not listed.
    cache()->addImage("pics/c.png");
    EXPECT_TRUE(lines.empty()) << "no list in force";
    cache()->keepAhead({"pics/a.png"});
    cache()->addImage("pics/a.png");
    cache()->addImage("pics/b.png");
    cache()->addImage("pics/c.png");
    // The sink holds a pointer to the local vector, so it has to be taken off before the vector
    // goes out of scope.
    lark::Trace::setSink(nullptr, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"picture pics/b.png"})) << "listed, or cached before: no line";
}

}  // namespace
