// The favorites gallery: pages framed side by side, snapping to the middle, deleting the
// middle photo after a question, and leaving back to the scene beneath.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "../engine/BilevelPng.h"
#include "FrontScreensStage.h"
#include "base/Array.h"
#include "base/Color.h"
#include "front/MainMenu.h"
#include "input/TouchDispatcher.h"
#include "keepsakes/AlumnAdapter.h"
#include "keepsakes/FavManager.h"
#include "keepsakes/FavoriteLayer.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "render/Image.h"
#include "shell/GameController.h"
#include "shell/MyDialog.h"
#include "support/PlistValue.h"
#include "support/PropertyList.h"
#include "utils/FileUtility.h"
#include "utils/SMMenu.h"

namespace fs = std::filesystem;
using namespaceKel::KelVisibleRect;

namespace {

// Positions and offsets are floats derived from the screen size, such as 417.667 on a 1920 x 1080
// frame, so they are compared within a hundredth of a point rather than exactly.
constexpr float kTol = 1e-2f;
constexpr int kSecond = 60;   // frames

// Reads in binary so that two readings of the index can be compared byte for byte. A file that
// cannot be opened gives an empty string, not an error.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A photo kept in the favorites: "fav_N.png" with tag N + 1, written as a real PNG unless it
// is to be unreadable (then its file holds no picture).
struct Kept {
    // The defaults let a test write {} for an ordinary photo, so keep({{}, {}}) means two readable
    // ones.
    bool readable = true;
    // The default is exactly the size of a page, so such a photo fills its page without being
    // scaled.
    int width = 530, height = 378;
};

// Fixture for the gallery on a live stage. The order in a test is keep, then open, then touches,
// because the pages are built from what the store has loaded by then. A test that loops over cases
// ends each one with a director reset and starts the next with a new keep.
class FavoriteGallery : public fronttest::FrontStage {
protected:
    /// Writes the photos and the index the store reads, and has the store read them.
    void keep(const std::vector<Kept>& photos) {
        // The trailing slash matters: file paths are made as folder_ + name, here and in the
        // tests.
        folder_ = FileUtility::getStoragePath() + "/velpinox/favorite/";
        // Only these photos: every one in the folder is in the gallery.
        std::error_code ignored;
        // The overload taking an error code does not throw, so a folder that cannot be removed
        // does not end the test here; the count check at the end would show photos left over.
        fs::remove_all(folder_, ignored);
        // Removed by itself because an empty gallery writes no index below; one left from an
        // earlier case would otherwise still be read.
        fs::remove(indexPath(), ignored);
        fs::create_directories(folder_);
        lark::PlistValue index = lark::PlistValue::dict();
        for (size_t i = 0; i < photos.size(); ++i) {
            std::string name = "fav_" + std::to_string(i) + ".png";
            // Keys count from 1 while file names count from 0, so "fav_0.png" is stored under "1".
            // The pages later carry the key as their tag.
            index.set(std::to_string(i + 1), lark::PlistValue(name));
            if (!photos[i].readable) {
                // The index already names this file, so the store still counts the photo and only
                // the decoding of its picture fails.
                std::ofstream(folder_ + name, std::ios::binary) << "not a picture";
                continue;
            }
            // The green value wraps at 256: photo 4 gets 240, photo 5 gets 280 - 256 = 24. The
            // values repeat only after 32 photos, so even the thirty of the largest galleries all
            // differ in colour.
            lark::Image photo;
            // A failed ASSERT leaves only this helper, not the test that called it, so the test
            // goes on with whatever was written so far.
            ASSERT_TRUE(photo.initWithColor(photos[i].width, photos[i].height,
                                            lark::Color4B{200, uint8_t(80 + 40 * i), 60, 255}));
            ASSERT_TRUE(photo.savePng(folder_ + name, true));
        }
        // With no photos there is no index file at all, which is the state the store meets before
        // anything was ever kept.
        if (!photos.empty()) {
            ASSERT_TRUE(lark::writePlistFile(indexPath(), index));
        }
        FavManager::getInstance()->loadFavdata();
        // Unreadable photos count too: the store lists entries, whether or not their pictures
        // decode.
        ASSERT_EQ(FavManager::getInstance()->getAllFavs()->count(), photos.size());
    }

    /// The gallery pushed over a plain scene by the controller, entered, and its first page
    /// settled.
    FavoriteLayer* open() {
        // The plain scene gives the gallery something to pop back to, hence the two scenes
        // expected below. This also needs an empty stack at the start, which the reset after each
        // looped case provides.
        show(shelltest::PlainScene::create());
        GameController::getInstance()->runFavorite();
        frames(1);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_EQ(lark::Director::instance()->sceneCount(), 2u);
        auto* gallery = runningAs<FavoriteLayer>();
        // Ninety frames cover both the slide of the first page and the growth of the delete
        // button, which is still at scale 0 after 59 frames and full size by 89.
        frames(kSecond + kSecond / 2);
        return gallery;
    }

    static std::string indexPath() { return FavManager::getInstance()->getIndexPath(); }

    /// The index on disk: (key, name) in order.
    static std::vector<std::pair<std::string, std::string>> indexOnDisk() {
        std::vector<std::pair<std::string, std::string>> out;
        lark::PlistValue root;
        // A missing file, one that does not parse and one whose root is no dictionary all give an
        // empty list, so callers check the size before they compare entries.
        if (!lark::readPlistFile(indexPath(), root) || !root.isDict()) return out;
        for (const lark::PlistValue::Member& m : root.members()) out.push_back({m.key, m.value.asString()});
        return out;
    }

    /// A finger taps the button.
    static void pressButton(lark::MenuItem* item) {
        lark::Size size = item->contentSize();
        // A button whose picture did not load has no area to hit. Stopping here names that cause,
        // where a tap into nothing would only show up as a later check failing.
        ASSERT_TRUE(size.width > 0 && size.height > 0) << "a button without its picture";
        tapOn(item);
        frames(1);
    }

    // Looks at direct children only and returns the first dialog, or null when none is up. Tests
    // use it both ways, to fetch the question and to prove that none was asked.
    static MyDialog* openDialog(lark::Node* layer) {
        for (lark::Node* child : layer->children())
            if (auto* dialog = dynamic_cast<MyDialog*>(child)) return dialog;
        return nullptr;
    }

    /// One finger drags from x0 to x1 along the middle of the strip, 30 points a frame.
    static void fling(float x0, float x1, float y = 344, float speed = 30) {
        // The default y of 344 is the centre line of the middle page on a 1024 x 768 screen: 155 +
        // 378 / 2. One move is sent per frame, so the speed in points per frame is also the speed
        // at which the finger lifts.
        auto* touches = lark::TouchDispatcher::instance();
        touches->touchesBegan(0, {x0, y});
        frames(1);
        float step = x1 > x0 ? speed : -speed;
        // The comparison turns with the direction of the stroke. The last move never passes x1 and
        // may fall short of it: from 800 to 600 at 3 a frame the moves end at 602, and the finger
        // then lifts at 600. Swapping x0 and x1 gives the stroke back.
        for (float x = x0 + step; step < 0 ? x >= x1 : x <= x1; x += step) {
            touches->touchesMoved(0, {x, y});
            frames(1);
        }
        touches->touchesEnded(0, {x1, y});
        frames(1);
    }

    // Set by keep, so it is empty until that has run.
    std::string folder_;
};

struct SnapCase {
    // Paging forward moves the content left, so later pages have more negative values, 610 points
    // apiece: a page 530 wide and a gap of 80.
    float fromBase;   // content offset − base offset
    int pages;
    int snapsTo;
};

// The distance is rounded to whole pages of 610 and held within the pages there are. -304 is still
// page 0, while -305, exactly half, goes on to page 1 and -915 to page 2. -5000 would be page 8,
// but with three pages it stops at 2, and 120 before the first page stays at 0.
TEST(FavoriteSnap, AFlingSnapsToTheNearestPageAndHalfWayToTheFartherOne) {
    const SnapCase cases[] = {
        {0, 3, 0},        {-304, 3, 0},      {-305, 3, 1},   {-306, 3, 1},   {-610, 3, 1},
        {-914, 3, 1},     {-915, 3, 2},      {-1220, 3, 2},  {-5000, 3, 2},  {120, 3, 0},
        {0.5f, 3, 0},     {-610, 1, 0},      {-305, 2, 1},   {-2000, 2, 1},
    };
    // Only the distance from the base may matter, so each case must give the same page for every
    // base, a negative one included.
    const float bases[] = {305, 247, -610};
    for (float base : bases)
        for (const SnapCase& c : cases)
            EXPECT_EQ(FavoriteLayer::pageToSnapTo(base + c.fromBase, base, c.pages), c.snapsTo)
                << "offset base" << c.fromBase << " of " << c.pages << " pages, base " << base;
}

// The frame is the size of the window; everything after the number of favorites is the expected
// layout in scene points, which is why a frame 1920 wide goes with a view 1365.333 wide.
struct LayoutCase {
    float frameW, frameH;
    int favorites;
    float viewX, viewY, viewWidth;
    float baseOffset;
    float middleX, middleY;
};

TEST_F(FavoriteGallery, PagesStandSideBySideAndTheFirstSettlesInTheMiddleOfAnyScreen) {
    // The view is as wide as the screen or the strip, whichever is wider, and centred. Three
    // photos need 3 * 610 - 80 = 1750, so on a screen 1024 wide the view starts at (1024 - 1750) /
    // 2 = -363. The base offset is half the view less half a page: 875 - 265 = 610.
    const LayoutCase cases[] = {
        {1024, 768, 1, 0, -40, 1024, 247, 247, 155},
        {1024, 768, 2, -58, -40, 1140, 305, 247, 155},
        {1024, 768, 3, -363, -40, 1750, 610, 247, 155},
        {1920, 1080, 2, 0, 88, 1365.333f, 417.667f, 417.667f, 283},
        {1280, 1024, 2, -23.867f, -40, 1140, 305, 281.133f, 180.6f},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.favorites) + " favorites on " + std::to_string(int(c.frameW)) +
                     "x" + std::to_string(int(c.frameH)));
        // The frame must be fitted before the gallery is opened, since the layout follows from the
        // visible size.
        fit(c.frameW, c.frameH);
        keep(std::vector<Kept>(size_t(c.favorites)));
        FavoriteLayer* gallery = open();
        ASSERT_NE(gallery, nullptr);
        DSScrollView* strip = gallery->getScrollView();
        ASSERT_NE(strip, nullptr);
        EXPECT_NEAR(strip->positionX(), c.viewX, kTol);
        EXPECT_NEAR(strip->positionY(), c.viewY, kTol);
        EXPECT_NEAR(strip->getViewSize().width, c.viewWidth, kTol);
        // There is a gap between neighbours but none after the last page, hence the 80 taken off:
        // one photo gives 530, two give 1140.
        EXPECT_NEAR(strip->getContentSize().width, c.favorites * 610 - 80, kTol);
        EXPECT_NEAR(gallery->getBaseOffset(), c.baseOffset, kTol);
        // At rest on the first page the strip stands exactly at the base offset; page n rests at
        // 610 * n less than that.
        EXPECT_NEAR(strip->getContentOffset().x, c.baseOffset, kTol);
        lark::Rect middle = gallery->getMiddleRect();
        EXPECT_NEAR(middle.origin.x, c.middleX, kTol);
        EXPECT_NEAR(middle.origin.y, c.middleY, kTol);
        EXPECT_EQ(middle.size, lark::Size(530, 378));

        const auto& pages = gallery->getPages();
        ASSERT_EQ(pages.size(), size_t(c.favorites));
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].tag, int(i) + 1);
            // A sprite is placed by its centre, half a page in from the page's left edge: 265,
            // 875, 1485.
            EXPECT_NEAR(pages[i].sprite->positionX(), 610 * i + 265, kTol);
            EXPECT_EQ(pages[i].sprite->contentSize(), lark::Size(530, 378));
        }
        // The first page's centre is the middle of the visible screen.
        lark::Vec2 centre = strip->getContainer()->convertToWorldSpace(pages[0].sprite->position());
        lark::Vec2 screenMiddle = KelVisibleRect::getCenterOfScene();
        EXPECT_NEAR(centre.x, screenMiddle.x, kTol);
        EXPECT_NEAR(centre.y, screenMiddle.y - 40, kTol);

        lark::MenuItem* del = gallery->getDeleteButton();
        // The button sits 20 points in from the top right corner of the middle page. On 1024 x 768
        // that is 247 + 530 - 20 = 757 across and 155 + 378 - 20 = 513 up.
        EXPECT_NEAR(del->positionX(), middle.maxX() - 20, kTol);
        EXPECT_NEAR(del->positionY(), middle.maxY() - 20, kTol);
        EXPECT_FLOAT_EQ(del->scale(), 1.0f);
        // The tag says which page a press would delete: kDeleteTag plus the page's index, so the
        // bare value means the first page.
        EXPECT_EQ(del->tag(), FavoriteLayer::kDeleteTag);
        // Clears the scene stack, so that the next case can fit a new frame and find exactly two
        // scenes after opening.
        lark::Director::instance()->reset();
    }
}

TEST_F(FavoriteGallery, TheFirstPageIsOnTopAndTheDeleteButtonComesUpOnlyAfterASecond) {
    keep({{}, {}, {}});
    show(shelltest::PlainScene::create());
    // Built by hand instead of through open, because the stacking order and the hidden button have
    // to be seen before the layer enters and its slide begins.
    FavoriteLayer* built = FavoriteLayer::create();
    ASSERT_NE(built, nullptr);
    const auto& pages = built->getPages();
    EXPECT_EQ(pages[0].sprite->zOrder(), 3);
    EXPECT_EQ(pages[1].sprite->zOrder(), 1);
    EXPECT_EQ(pages[2].sprite->zOrder(), 0);
    EXPECT_FLOAT_EQ(built->getDeleteButton()->scale(), 0);

    auto* scene = lark::Scene::create();
    scene->addChild(built);
    lark::Director::instance()->pushScene(scene);
    frames(1);
    // With the frame before it this makes 59, one short of a second, so the button must still be
    // hidden. The 30 frames after it bring the total to 89.
    frames(kSecond - 2);
    EXPECT_FLOAT_EQ(built->getDeleteButton()->scale(), 0);
    frames(kSecond / 2);
    EXPECT_FLOAT_EQ(built->getDeleteButton()->scale(), 1);
    // While the first page slid in, the page passing the middle came on top of the others.
    EXPECT_EQ(pages[0].sprite->zOrder(), 2);
}

TEST_F(FavoriteGallery, AFlingPagesToTheNextPhotoWhichSnapsToTheMiddle) {
    keep({{}, {}});
    FavoriteLayer* gallery = open();
    DSScrollView* strip = gallery->getScrollView();
    fling(700, 400);
    frames(kSecond);
    EXPECT_NEAR(strip->getContentOffset().x, gallery->getBaseOffset() - 610, kTol);
    EXPECT_EQ(gallery->getDeleteButton()->tag(), FavoriteLayer::kDeleteTag + 1);
    EXPECT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 1);
    // Of two pages the one that reached the middle is on top, with order 1, as the top page of
    // three has order 2.
    EXPECT_EQ(gallery->getPages()[1].sprite->zOrder(), 1);
    lark::Vec2 centre = strip->getContainer()->convertToWorldSpace(gallery->getPages()[1].sprite->position());
    EXPECT_NEAR(centre.x, 512, kTol);
}

struct PastEndCase {
    const char* what;
    // Each of these is a plain flick forward, so the number is also the page from which the tested
    // fling starts.
    int flingsBefore;   // to the next page each
    float fromX, toX;
    int page;
};

// The first case pulls the strip 600 points the wrong way from page 0. The second starts on page 1
// and drags 900 points, with only one page left to go to. Neither may come to rest beyond the
// strip's ends.
TEST_F(FavoriteGallery, AFlingPastEitherEndSnapsToTheEndPage) {
    const PastEndCase cases[] = {
        {"pulled past the first page", 0, 300, 900, 0},
        {"flung past the last page", 1, 1000, 100, 2},
    };
    for (const PastEndCase& c : cases) {
        keep({{}, {}, {}});
        FavoriteLayer* gallery = open();
        for (int i = 0; i < c.flingsBefore; ++i) {
            fling(700, 400);
            frames(2 * kSecond);   // until its glide is over
        }
        fling(c.fromX, c.toX);
        frames(kSecond);
        EXPECT_NEAR(gallery->getScrollView()->getContentOffset().x,
                    gallery->getBaseOffset() - 610 * c.page, kTol)
            << c.what;
        EXPECT_EQ(gallery->getDeleteButton()->tag(), FavoriteLayer::kDeleteTag + c.page) << c.what;
        lark::Director::instance()->reset();
    }
}

struct DeleteCase {
    const char* what;
    int favorites;
    int flings;            // to the right page first
    int answer;            // 1 yes, 0 no
    // The files that must remain, in the order of the index; any other photo of the case must be
    // gone from the folder.
    std::vector<std::string> photosLeft;
    int pagesLeft;
};

TEST_F(FavoriteGallery, DeletingAsksAndRemovesThePhotoOfTheMiddlePageOnYes) {
    const DeleteCase cases[] = {
        {"yes on the second page", 2, 1, 1, {"fav_0.png"}, 1},
        {"yes on the first page", 2, 0, 1, {"fav_1.png"}, 1},
        {"no on the second page", 2, 1, 0, {"fav_0.png", "fav_1.png"}, 2},
        {"yes on the only page", 1, 0, 1, {}, 0},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The trace goes on from case to case, and the check below wants exactly one dialog in it.
        trace_.clear();
        std::vector<Kept> photos(size_t(c.favorites));
        keep(photos);
        FavoriteLayer* gallery = open();
        for (int i = 0; i < c.flings; ++i) {
            fling(700, 400);
            frames(kSecond);
        }
        pressButton(gallery->getDeleteButton());
        MyDialog* dialog = openDialog(gallery);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(traced("dialog"), std::vector<std::string>{FavoriteLayer::kDeleteText});
        frames(kFramesPerClose);
        press(dialog, c.answer == 1 ? MyDialog::kYesButton : MyDialog::kNoButton);
        // After a yes the gallery is built anew from its first page, so it needs the same ninety
        // frames as after opening before its button is back.
        frames(kSecond + kSecond / 2);

        for (int i = 0; i < c.favorites; ++i) {
            std::string name = "fav_" + std::to_string(i) + ".png";
            bool left = std::find(c.photosLeft.begin(), c.photosLeft.end(), name) != c.photosLeft.end();
            // Checked in both directions: the deleted file must be gone and every other file must
            // still be there, so removing the wrong photo fails too.
            EXPECT_EQ(fs::exists(folder_ + name), left) << name;
        }
        EXPECT_EQ(gallery->getPages().size(), size_t(c.pagesLeft));
        if (c.answer == 1) {
            std::vector<std::pair<std::string, std::string>> index = indexOnDisk();
            ASSERT_EQ(index.size(), c.photosLeft.size());
            // Only the names are compared, not the keys, so the check does not depend on how the
            // remaining entries are numbered.
            for (size_t i = 0; i < index.size(); ++i) EXPECT_EQ(index[i].second, c.photosLeft[i]);
        }
        // When the last photo goes, the strip itself goes with it: the getter returns null, so the
        // checks on the offset may not run.
        if (c.pagesLeft == 0) {
            EXPECT_EQ(gallery->getScrollView(), nullptr);
            EXPECT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 0);
        } else if (c.answer == 1) {
            // Rebuilt from the first page.
            EXPECT_NEAR(gallery->getScrollView()->getContentOffset().x, gallery->getBaseOffset(), kTol);
            EXPECT_EQ(gallery->getDeleteButton()->tag(), FavoriteLayer::kDeleteTag);
            EXPECT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 1);
        }
        lark::Director::instance()->reset();
    }
}

TEST_F(FavoriteGallery, APhotoThatCannotBeReadLeavesAnEmptyPageThatStillCounts) {
    // The photos are an ordinary one, one whose file is no picture, and one twice as wide as a
    // page but just as high.
    keep({{true}, {false}, {true, 1060, 378}});
    FavoriteLayer* gallery = open();
    const auto& pages = gallery->getPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].sprite->childrenCount(), 1u);
    // The picture is a child of the page's sprite, so no children means nothing could be shown.
    // The page itself keeps its place and its width in the strip.
    EXPECT_EQ(pages[1].sprite->childrenCount(), 0u);
    ASSERT_EQ(pages[2].sprite->childrenCount(), 1u);
    // A photo larger than its page is shown within it.
    lark::Node* wide = pages[2].sprite->children().front();
    // The tighter side decides: 530 / 1060 = 0.5 across against 378 / 378 = 1 upward. The photo is
    // centred in its page, at half of 530 x 378.
    EXPECT_FLOAT_EQ(wide->scale(), 0.5f);
    EXPECT_NEAR(wide->positionX(), 265, kTol);
    EXPECT_NEAR(wide->positionY(), 189, kTol);
    EXPECT_NEAR(gallery->getScrollView()->getContentSize().width, 3 * 610 - 80, kTol);
    fling(700, 400);
    frames(2 * kSecond);   // a long glide: no bound stops it
    // The button stops at the empty page as well, so an unreadable photo can still be chosen for
    // deletion.
    EXPECT_EQ(gallery->getDeleteButton()->tag(), FavoriteLayer::kDeleteTag + 1);
}

TEST_F(FavoriteGallery, AnEmptyGalleryHasNoPagesAndNoDeleteButton) {
    keep({});
    FavoriteLayer* gallery = open();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->getScrollView(), nullptr);
    EXPECT_TRUE(gallery->getPages().empty());
    frames(2 * kSecond);
    EXPECT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 0);
    // The handler is called directly instead of tapping, as the button is scaled to 0 here.
    gallery->onBtnClicked(gallery->getDeleteButton());   // even a stray press deletes nothing
    frames(1);
    EXPECT_EQ(openDialog(gallery), nullptr);
}

// The sprites of the "no photos yet" picture showing `image`, in the order they were added.
std::vector<lark::Sprite*> spritesOf(lark::Node* picture, const std::string& image) {
    std::vector<lark::Sprite*> out;
    for (lark::Node* child : picture->children()) {
        auto* sprite = dynamic_cast<lark::Sprite*>(child);
        // Sprites are matched by the identity of their texture in the cache. Asking for a texture
        // first keeps a sprite without one from matching an image that the cache does not hold,
        // where both sides could be null.
        if (sprite && sprite->texture() &&
            sprite->texture() == lark::TextureCache::instance()->textureForKey(image))
            out.push_back(sprite);
    }
    return out;
}

TEST_F(FavoriteGallery, WithNoPhotosAPictureShowsAnEmptyFrameAndTheButtonThatFillsIt) {
    // The picture must come up on both ways to an empty gallery: when it is opened without photos,
    // and when the last one is deleted while it is open.
    for (bool afterDeletingTheLast : {false, true}) {
        SCOPED_TRACE(afterDeletingTheLast ? "after deleting the last photo" : "opened empty");
        keep(afterDeletingTheLast ? std::vector<Kept>{{}} : std::vector<Kept>{});
        FavoriteLayer* gallery = open();
        if (afterDeletingTheLast) {
            EXPECT_EQ(gallery->getEmptyPicture(), nullptr) << "no such picture over photos";
            pressButton(gallery->getDeleteButton());
            frames(kFramesPerClose);
            press(openDialog(gallery), MyDialog::kYesButton);
            frames(kSecond);
        }
        lark::Node* picture = gallery->getEmptyPicture();
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->isVisible());
        // The frame stands where the first photo would, the favorite button inside it.
        std::vector<lark::Sprite*> frame = spritesOf(picture, "myfav/myfav_box.png");
        ASSERT_EQ(frame.size(), 1u);
        // This is the centre of the first page in a filled gallery, 40 points below the middle of
        // the screen.
        lark::Vec2 middle = KelVisibleRect::getCenterOfScene() - lark::Vec2(0, 40);
        EXPECT_NEAR(frame[0]->positionX(), middle.x, kTol);
        EXPECT_NEAR(frame[0]->positionY(), middle.y, kTol);
        std::vector<lark::Sprite*> favorite = spritesOf(picture, "ui/btn_favorite.png");
        // The list follows the order of adding, and the checks below rely on it: the first button
        // is the one inside the frame, the second the one on the bar.
        ASSERT_EQ(favorite.size(), 2u) << "in the frame and on the bar";
        EXPECT_TRUE(frame[0]->boundingBox().containsPoint(favorite[0]->position()));
        // On a share bar where the dish scenes have it: home in the corner, then favorite.
        std::vector<lark::Sprite*> home = spritesOf(picture, "ui/btn_home.png");
        ASSERT_EQ(home.size(), 1u);
        // The top right corner of the visible area. The origin has to be added because on some
        // frames the visible area does not begin at zero.
        lark::Vec2 corner = lark::Director::instance()->visibleOrigin() +
                            lark::Vec2(lark::Director::instance()->visibleSize().width,
                                       lark::Director::instance()->visibleSize().height);
        EXPECT_NEAR(home[0]->positionX(), corner.x - 60, kTol);
        EXPECT_NEAR(home[0]->positionY(), corner.y - 60, kTol);
        EXPECT_NEAR(favorite[1]->positionX(), corner.x - 160, kTol);
        // The arrows lead from the frame's button to the bar's, each pointing along the way.
        std::vector<lark::Sprite*> arrows = spritesOf(picture, "3select_sence/btn_next.png");
        ASSERT_EQ(arrows.size(), 3u);
        lark::Vec2 way = favorite[1]->position() - favorite[0]->position();
        float last = 0;
        for (lark::Sprite* arrow : arrows) {
            lark::Vec2 from = arrow->position() - favorite[0]->position();
            // The projection of the arrow onto the line between the two buttons, in points from
            // the first. It has to grow from arrow to arrow and stay below the whole length, so
            // the arrows are in order and none lies beyond a button.
            float along = (from.x * way.x + from.y * way.y) / way.length();
            EXPECT_GT(along, last);
            EXPECT_LT(along, way.length());
            // The cross product divided by the length is the distance from that line; half a point
            // is allowed.
            EXPECT_NEAR(std::fabs(from.x * way.y - from.y * way.x) / way.length(), 0, 0.5f) << "off the way";
            // A node's rotation is in degrees and clockwise, so the sign is turned for cos and
            // sin. An arrow pointing straight up has rotation -90, which gives cos 0 and sin 1.
            // Comparing both fixes the direction without any trouble from angles a full turn
            // apart.
            float pointing = -arrow->rotation() * float(M_PI) / 180;
            EXPECT_NEAR(std::cos(pointing), way.x / way.length(), 1e-3);
            EXPECT_NEAR(std::sin(pointing), way.y / way.length(), 1e-3);
            last = along;
        }
        lark::Director::instance()->reset();
    }
}

enum class Way { PreviousButton, BackKey };

TEST_F(FavoriteGallery, PreviousAndTheBackKeyPopBackToTheSceneBeneath) {
    for (bool withFavorites : {false, true})
        for (Way way : {Way::PreviousButton, Way::BackKey}) {
            SCOPED_TRACE(std::string(withFavorites ? "with" : "without") + " favorites, " +
                         (way == Way::BackKey ? "back key" : "previous"));
            trace_.clear();
            keep(withFavorites ? std::vector<Kept>{{}, {}} : std::vector<Kept>{});
            FavoriteLayer* gallery = open();
            ASSERT_EQ(runningLayer(), "FavoriteLayer");
            if (way == Way::BackKey)
                back();
            else
                pressButton(gallery->getPreviousButton());
            frames(1);
            EXPECT_EQ(runningLayer(), "PlainScene");
            EXPECT_EQ(lark::Director::instance()->sceneCount(), 1u);
            // Leaving must not ask anything, and the key must not reach the scene beneath as well,
            // which would put up its own question.
            EXPECT_TRUE(traced("dialog").empty());
            // The scene beneath answers the back key again.
            back();
            frames(1);
            EXPECT_EQ(traced("dialog"), std::vector<std::string>{GameLayerBase::kBackToStartText});
            lark::Director::instance()->reset();
        }
}

TEST_F(FavoriteGallery, TheMainMenusFavoritesButtonOpensTheGalleryAndTheMenuWorksAgainAfter) {
    keep({{}, {}});
    GameController::getInstance()->runMainScene(false);
    frames(1);
    auto* menu = runningAs<MainMenu>();
    ASSERT_NE(menu, nullptr);
    frames(kSecond / 2);
    // Drops what the menu traced while it was coming up, so that the sounds and scenes below are
    // only those caused by the press.
    trace_.clear();
    pressButton(menu->getButton(MainMenu::kFavoritesTag));
    // Both menus are switched off by the press itself, before the gallery is running, so a second
    // tap cannot start another change of scene.
    EXPECT_FALSE(menu->getCornerMenu()->isEnabled());
    EXPECT_FALSE(menu->getPlayMenu()->isEnabled());
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/select.mp3"});
    frames(1);
    ASSERT_EQ(runningLayer(), "FavoriteLayer");
    EXPECT_EQ(lark::Director::instance()->sceneCount(), 2u);
    frames(kSecond + kSecond / 2);

    pressButton(runningAs<FavoriteLayer>()->getPreviousButton());
    frames(1);
    // The same object as before, not a new menu: the gallery was pushed on top of it and popped
    // off again. Its menus therefore have to be switched on again when it returns.
    EXPECT_EQ(runningAs<MainMenu>(), menu);
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"FavoriteLayer", "MainMenu"}));
    EXPECT_TRUE(menu->getCornerMenu()->isEnabled());
    EXPECT_TRUE(menu->getPlayMenu()->isEnabled());
    // The play button pops up again (1.0 after 0.3 s) and pulses (0.8 half a second later).
    lark::Node* play = menu->getButton(MainMenu::kPlayTag);
    frames(18);
    EXPECT_NEAR(play->scale(), 1.0f, 0.02f);
    frames(30);
    EXPECT_NEAR(play->scale(), 0.8f, 0.02f);
    pressButton(menu->getButton(MainMenu::kPlayTag));
    frames(1);
    EXPECT_EQ(runningLayer(), "WelcomeLayer");
}

struct TurnCase {
    const char* what;
    // Negative means moved towards the next page, and the release speed has the same sign. The
    // rest page is the one where the gesture began.
    float fromRest;   // content offset − the rest page's offset
    int restPage;
    float releaseSpeed;
    int pages;
    int endsOn;
};

// The answer depends on where the gesture began, not just on the nearest page. With base 8845 and
// rest page 9, a glide of -5000 ends at 8845 - 5490 - 5000 = -1645, nearest to page 17, yet it
// turns only to page 10. At slow speed -200 returns and -266 turns. A fast release turns after as
// little as 40 points, and one against the drag returns to the rest page.
TEST(FavoriteTurn, AGestureTurnsOnePageAtMost) {
    const TurnCase cases[] = {
        {"a slow drag short of half a page returns", -200, 0, -3, 3, 0},
        {"a slow drag past half a page turns", -266, 0, -3, 3, 1},
        {"a slow drag back past half a page turns back", 266, 2, 3, 3, 1},
        {"a long glide still turns one page", -5000, 9, -0.5f, 30, 10},
        {"a long glide back turns one page", 5000, 9, 0.5f, 30, 8},
        {"a short flick turns", -40, 4, -12, 30, 5},
        {"a short flick back turns back", 40, 4, 12, 30, 3},
        {"a flick back from past half a page stays", -300, 4, 12, 30, 4},
        {"nothing before the first page", 400, 0, 20, 3, 0},
        {"nothing after the last page", -400, 2, -20, 3, 2},
        {"one page stays", -900, 0, -30, 1, 0},
    };
    // 247 is the base of a single photo on a screen 1024 wide. 8845 is what a view spanning thirty
    // photos gives: (30 * 610 - 80) / 2 - 265.
    for (float base : {247.f, 8845.f}) {
        for (const TurnCase& c : cases) {
            float offset = base - 610 * c.restPage + c.fromRest;
            EXPECT_EQ(FavoriteLayer::pageToTurnTo(offset, base, c.restPage, c.releaseSpeed, c.pages), c.endsOn)
                << c.what << ", base " << base;
        }
    }
}

struct GlideCase {
    const char* what;
    int photos;
    float fromX, toX, speed;
    int page;
};

// The same rule as in pageToTurnTo, now through real touches. A flick of 900 points is nearly a
// page and a half, but must still end on page 1. At 3 points a frame the distance decides: 300
// points turn the page and 200 do not.
TEST_F(FavoriteGallery, OneFlickOrOneSlowDragPastHalfAPageTurnsOnePage) {
    const GlideCase cases[] = {
        {"a long flick over thirty photos", 30, 1000, 100, 30, 1},
        {"a long flick over three photos", 3, 1000, 100, 45, 1},
        {"a slow drag of three hundred points", 3, 800, 500, 3, 1},
        {"a slow drag of two hundred points", 3, 800, 600, 3, 0},
    };
    for (const GlideCase& c : cases) {
        SCOPED_TRACE(c.what);
        keep(std::vector<Kept>(size_t(c.photos)));
        FavoriteLayer* gallery = open();
        fling(c.fromX, c.toX, 344, c.speed);
        frames(2 * kSecond);
        EXPECT_NEAR(gallery->getScrollView()->getContentOffset().x,
                    gallery->getBaseOffset() - 610 * c.page, kTol);
        EXPECT_EQ(gallery->getDeleteButton()->tag(), FavoriteLayer::kDeleteTag + c.page);
        EXPECT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 1);
        lark::Director::instance()->reset();
    }
}

struct SnapTouchCase {
    const char* what;
    int held;       // frames the finger rests
    float dragTo;   // where it drags while the strip snaps; 0: it only rests
    int turn;       // pages from the one flicked to
};

TEST_F(FavoriteGallery, AFingerDuringTheSnapStillLeavesTheStripOnAPageWithItsDeleteButton) {
    const SnapTouchCase cases[] = {
        {"a finger that rests a frame", 1, 0, 0},
        {"a finger that rests a while", 12, 0, 0},
        {"a finger that drags a little", 3, 540, 0},
        {"a finger that drags back past half a page", 3, 512 + 320, -1},
    };
    // One gallery serves all the cases, so each starts on the page where the one before ended.
    // From page 12 they end on 13, 14, 15 and, after the drag back, on 15 again.
    keep(std::vector<Kept>(30));
    FavoriteLayer* gallery = open();
    DSScrollView* strip = gallery->getScrollView();
    auto* touches = lark::TouchDispatcher::instance();
    for (int page = 1; page <= 12; ++page) {
        fling(700, 400);
        frames(kSecond);
        // Stops at once if a flick did not turn exactly one page, since every later page number
        // builds on this.
        ASSERT_EQ(gallery->getRestPage(), page);
    }
    for (const SnapTouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int from = gallery->getRestPage();
        fling(700, 550);   // a flick: the strip snaps to the next page as the finger lifts
        frames(2);
        float snapping = strip->getContentOffset().x;
        frames(1);
        // Two offsets a frame apart must differ; otherwise the strip would already be at rest and
        // the finger would not touch it during the snap at all.
        ASSERT_NE(strip->getContentOffset().x, snapping) << "still snapping";
        touches->touchesBegan(0, {512, 344});
        frames(c.held);
        if (c.dragTo != 0) {
            // Moves 20 points a frame and then once exactly to the target, since the steps may not
            // meet it: to 540 the moves are 512, 532 and 540.
            for (float x = 512; x < c.dragTo; x += 20) {
                touches->touchesMoved(0, {x, 344});
                frames(1);
            }
            touches->touchesMoved(0, {c.dragTo, 344});
            frames(1);
        }
        touches->touchesEnded(0, {c.dragTo != 0 ? c.dragTo : 512, 344});
        frames(kSecond);
        // The flick itself turns one page, and the finger may take it back. The drag of 320 points
        // is more than half of 610, so it returns to the page before; the drag of 28 is not
        // enough.
        const int page = from + 1 + c.turn;
        EXPECT_EQ(gallery->getRestPage(), page);
        EXPECT_NEAR(strip->getContentOffset().x, gallery->getBaseOffset() - 610 * page, kTol);
        EXPECT_EQ(gallery->getDeleteButton()->tag(), FavoriteLayer::kDeleteTag + page);
        EXPECT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 1);
    }
}

struct TwoFingerCase {
    const char* what;
    lark::Vec2 rest;      // where the first finger comes down and stays
    // Only the second finger moves. In the last case both are on the middle page, which spans 247
    // to 777, and their distance grows from 110 to 310 points.
    float from, to;       // the second finger's stroke along the strip
    bool restLiftsFirst;
};

// A thumb holding the tablet on the strip while the other hand flings: whatever the strip made
// of it, once the fingers are off it rests on a page and the delete button is there again.
TEST_F(FavoriteGallery, TwoFingersOnTheStripLeaveItOnAPageWithItsDeleteButton) {
    const TwoFingerCase cases[] = {
        {"a thumb rests, a fling, the fling's finger lifts first", {212, 200}, 700, 400, false},
        {"a thumb rests, a fling, the thumb lifts first", {212, 200}, 700, 400, true},
        {"a thumb rests, a slow drag back", {812, 200}, 400, 700, false},
        {"two fingers spread on the middle page", {450, 344}, 560, 760, false},
    };
    for (const TwoFingerCase& c : cases) {
        SCOPED_TRACE(c.what);
        keep({{}, {}, {}});
        FavoriteLayer* gallery = open();
        DSScrollView* strip = gallery->getScrollView();
        // The button has to be out before the fingers come down, so that the check at the end
        // shows it was brought back.
        ASSERT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 1);
        auto* touches = lark::TouchDispatcher::instance();
        // Finger 1 rests and finger 0 makes the stroke; the ids keep the two apart whichever of
        // them lifts first.
        touches->touchesBegan(1, c.rest);
        frames(10);
        touches->touchesBegan(0, {c.from, 344});
        frames(1);
        float step = c.to > c.from ? 20 : -20;
        for (float x = c.from + step; step < 0 ? x >= c.to : x <= c.to; x += step) {
            touches->touchesMoved(0, {x, 344});
            frames(1);
        }
        if (c.restLiftsFirst) {
            touches->touchesEnded(1, c.rest);
            frames(1);
        }
        touches->touchesEnded(0, {c.to, 344});
        // When the stroke's finger lifts first, the other stays down for a full second more, long
        // enough for any glide to run out while the strip is still held.
        frames(kSecond);
        if (!c.restLiftsFirst) {
            touches->touchesEnded(1, c.rest);
            frames(1);
        }
        frames(kSecond);
        // The page itself is left open, as two fingers may fairly turn it or not. What counts is
        // that the offset, the tag and the rest page agree.
        const int page = gallery->getRestPage();
        EXPECT_NEAR(strip->getContentOffset().x, gallery->getBaseOffset() - 610 * page, kTol) << "between pages";
        EXPECT_EQ(gallery->getDeleteButton()->tag(), FavoriteLayer::kDeleteTag + page);
        EXPECT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 1) << "the delete button stays hidden";
        lark::Director::instance()->reset();
    }
}

struct ComeBackCase {
    const char* what;
    int flingsBefore;
    bool forward;
    int page;
};

TEST_F(FavoriteGallery, TheDeleteButtonComesBackAsSoonOnEveryPage) {
    // Three photos: the view spans all of them, and the middle page lies inside its bounds.
    const ComeBackCase cases[] = {
        {"to the middle page", 0, true, 1},
        {"to the last page", 1, true, 2},
        {"back to the middle page", 2, false, 1},
        {"back to the first page", 1, false, 0},
    };
    for (const ComeBackCase& c : cases) {
        SCOPED_TRACE(c.what);
        trace_.clear();
        keep({{}, {}, {}});
        FavoriteLayer* gallery = open();
        for (int i = 0; i < c.flingsBefore; ++i) {
            fling(700, 400);
            frames(kSecond);
        }
        if (c.forward)
            fling(700, 400);
        else
            fling(400, 700);
        frames(kSecond / 2);   // the snap (0.2 s), then the button grows (0.4 s in all)
        EXPECT_EQ(gallery->getRestPage(), c.page);
        EXPECT_FLOAT_EQ(gallery->getDeleteButton()->scale(), 1);
        // The multiplication comes first, giving 420 / 10 = 42 frames; 7 / 10 by itself would be 0
        // in whole numbers. With the 30 frames before, that makes 72.
        frames(kSecond * 7 / 10);   // a tap 1.2 s after the fling deletes that page
        pressButton(gallery->getDeleteButton());
        EXPECT_NE(openDialog(gallery), nullptr);
        EXPECT_EQ(traced("dialog"), std::vector<std::string>{FavoriteLayer::kDeleteText});
        lark::Director::instance()->reset();
    }
}

TEST_F(FavoriteGallery, PhotosAreDecodedOnlyWhereTheStripComesToRest) {
    keep(std::vector<Kept>(30));
    FavoriteLayer* gallery = open();
    // The slide to the first page passes no page of the thirty.
    EXPECT_EQ(gallery->getDecodesAsked(), 3);
    for (int page = 1; page <= 12; ++page) {
        fling(700, 400);
        frames(kSecond);
        int held = 0;
        // A page holds its picture as a child, so this counts the pictures in memory. The limit is
        // the middle page and its neighbours on both sides, however far the strip has travelled.
        for (const SpriteWithTag& p : gallery->getPages()) held += p.sprite->childrenCount() > 0 ? 1 : 0;
        EXPECT_LE(held, 2 * FavoriteLayer::kDecodedNeighbours + 1);
    }
    // Each rest on the next page asks for the one photo that came near.
    EXPECT_EQ(gallery->getDecodesAsked(), 3 + 12);
}

TEST_F(FavoriteGallery, OnlyThePagesNearTheMiddleHoldTheirPhoto) {
    keep(std::vector<Kept>(12));
    FavoriteLayer* gallery = open();
    auto decoded = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < gallery->getPages().size(); ++i)
            if (gallery->getPages()[i].sprite->childrenCount() > 0) out.push_back(int(i));
        return out;
    };
    // At the first page the range is cut off on the left; on page 5 of twelve it is complete, two
    // pages on either side.
    EXPECT_EQ(decoded(), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 5; ++i) {
        fling(700, 400);
        frames(2 * kSecond);
    }
    ASSERT_EQ(gallery->getRestPage(), 5);
    EXPECT_EQ(decoded(), (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST_F(FavoriteGallery, APhotoMuchLargerThanAPageIsReadAtPageSize) {
    // 2120 x 1512 is four times the page in both directions, so the picture can be reduced while
    // it is read. The second photo only holds a place in the index until its file is replaced
    // below.
    keep({{true, 2120, 1512}, {false}});
    // Over 268 million pixels, though at one bit each the file stays small: the limit has to act
    // on the picture's dimensions, not on the size of the file.
    std::vector<uint8_t> huge = lark_test::bilevelPng(16384, 16384);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the gallery opens and reads it.
    std::ofstream(folder_ + "fav_1.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(huge.data()), std::streamsize(huge.size()));
    FavoriteLayer* gallery = open();
    const auto& pages = gallery->getPages();
    ASSERT_EQ(pages[0].sprite->childrenCount(), 1u);
    auto* photo = static_cast<lark::Sprite*>(pages[0].sprite->children().front());
    EXPECT_EQ(photo->contentSize(), lark::Size(530, 378)) << "read at a quarter";
    // The sprite is already page-sized and needs no scaling, unlike the photo 1060 wide in the
    // earlier test, which is shown at half scale.
    EXPECT_FLOAT_EQ(photo->scale(), 1.0f);
    EXPECT_EQ(pages[1].sprite->childrenCount(), 0u) << "over the pixel budget: an empty page";
}

TEST_F(FavoriteGallery, ADeletionThatCannotBeSavedKeepsThePhotoAndSaysSo) {
    keep({{}, {}});
    FavoriteLayer* gallery = open();
    const std::string before = readWhole(indexPath());
    // A directory now stands where the index's temporary file would go, so that file cannot be
    // opened for writing and the save fails.
    fs::create_directories(indexPath() + ".tmp");
    pressButton(gallery->getDeleteButton());
    MyDialog* question = openDialog(gallery);
    ASSERT_NE(question, nullptr);
    frames(kFramesPerClose);
    // Cleared after the question has appeared, so only the message that follows the yes is left in
    // the trace.
    trace_.clear();
    press(question, MyDialog::kYesButton);
    frames(kSecond);
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{FavoriteLayer::kDeleteFailedText});
    EXPECT_TRUE(fs::exists(folder_ + "fav_0.png"));
    // The old index must survive byte for byte, and the photo's file, the page and the store's
    // entry must remain too, so that disk and memory still agree.
    EXPECT_EQ(readWhole(indexPath()), before);
    EXPECT_EQ(gallery->getPages().size(), 2u);
    EXPECT_EQ(FavManager::getInstance()->getAllFavs()->count(), 2u);
    // The directory is empty, so a plain remove takes it away and later saves work again.
    fs::remove(indexPath() + ".tmp");
}

TEST_F(FavoriteGallery, ADamagedIndexStillShowsThePhotosItCanProve) {
    keep({{}, {}, {}});
    std::string index = readWhole(indexPath());
    // The second entry's value is garbage; the file is also cut short after the third.
    size_t second = index.find("<string>fav_1.png</string>");
    ASSERT_NE(second, std::string::npos);
    // The entry stays well-formed markup, but its value is neither a name nor a number, so nothing
    // in it leads to the photo any more.
    index.replace(second, std::string("<string>fav_1.png</string>").size(), "<integer>abc</integer>");
    index.resize(index.find("</dict>"));
    fs::remove(indexPath());
    std::ofstream(indexPath(), std::ios::binary) << index;
    // The store had already read the sound index inside keep, so it has to load again to meet the
    // damaged one.
    FavManager::getInstance()->loadFavdata();
    FavoriteLayer* gallery = open();
    const auto& pages = gallery->getPages();
    ASSERT_EQ(pages.size(), 3u) << "the photo its entry lost is taken back";
    EXPECT_EQ(pages[0].tag, 1);
    // The second entry is lost, so tag 2 is missing. Its photo is found in the folder and added at
    // the end under the next free tag, 3 + 1 = 4, which is why fav_1.png is now the last item.
    EXPECT_EQ(pages[1].tag, 3);
    EXPECT_EQ(pages[2].tag, 4);
    for (const SpriteWithTag& page : pages) EXPECT_EQ(page.sprite->childrenCount(), 1u);
    EXPECT_EQ(static_cast<FavItem*>(FavManager::getInstance()->getAllFavs()->lastObject())->getName(), "fav_1.png");
    // The damaged index is set aside under another name rather than thrown away.
    EXPECT_TRUE(fs::exists(indexPath() + ".broken-1"));
}

}  // namespace
