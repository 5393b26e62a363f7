// The photos of the burger presentation, drawn for real: what a child would see in them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "keepsakes/ShareBar.h"
#include "kitchen/burger/HamburgerShare.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/Image.h"
#include "utils/SMMenu.h"

namespace {

// Channels are means on the 0 to 255 scale, kept as doubles so that averaging loses no fractions.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// The mean colour of the (2 * radius + 1)² pixels around (x, y), y from the top.
Rgba patch(const lark::Image& image, double x, double y, int radius = 1) {
    Rgba sum;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // The centre is rounded to a whole pixel first. Callers keep the whole square inside
            // the image: at (0, 0) only radius 0 does, since radius 1 would ask for pixel -1.
            lark::Color4B c = image.pixelAt(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy);
            sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += c.a;
            ++n;
        }
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

::testing::AssertionResult sameColour(const Rgba& got, const Rgba& want, double tolerance) {
    // The tolerance is inclusive and applies to each channel separately. Alpha is left out, so
    // callers check it themselves where it matters.
    if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
        std::fabs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ") is not about ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// Records whether any watched node showed while the scene was being drawn.
class VisibilityProbe : public lark::Node {
public:
    void visit(lark::Renderer& renderer, const lark::AffineTransform& toWorld, bool dirty) override {
        // The probe sits in the scene's tree, so it is visited as part of each drawing of the
        // scene. The count proves that a drawing took place at all.
        ++visits;
        for (lark::Node* node : watched)
            if (node->isVisible()) ++sawWatched;
        Node::visit(renderer, toWorld, dirty);
    }
    std::vector<lark::Node*> watched;
    int visits = 0;
    int sawWatched = 0;
};

// Scene points count y from the bottom and image rows count from the top, so the tests on the 1024
// x 768 screen turn a point into a row with 768 - y: y 708 is row 60.
class ShareBarPhotoTest : public sharetest::DrawingShareStage {
protected:
    /// The running scene as it is now, upright; the caller releases it.
    static lark::Image* drawNow() {
        // The size is that of the design screen, so only tests that keep the default fit can use
        // this picture.
        lark::RenderTexture* rt = lark::RenderTexture::create(1024, 768);
        rt->begin();
        rt->drawNode(running());
        rt->end();
        return rt->newImage(true);
    }
    /// The screen photo, upright; the caller releases it.
    lark::Image* screenPhoto() { return scene_->takePhotoForAlumb()->newImage(true); }
    static lark::Image* asset(const std::string& name) {
        auto* image = new lark::Image();
        // A picture that fails to load is reported here, but the image is returned all the same
        // and still has to be released.
        EXPECT_TRUE(image->initWithFile(std::string(PICNIC_SOURCE_DIR) + "/assets/" + name)) << name;
        return image;
    }
    /// The colour a sprite's picture has at a world point (3 x 3 mean).
    static Rgba pictureAt(const lark::Node* sprite, const lark::Image& picture, lark::Vec2 world) {
        // Going through node space undoes the sprite's position and scale, so the point can be
        // looked up in the unscaled picture. Rows are then flipped: with a picture 300 high, local
        // y 100 is row 200.
        lark::Vec2 local = sprite->convertToNodeSpace(world);
        return patch(picture, local.x, sprite->contentSize().height - local.y);
    }
};

TEST_F(ShareBarPhotoTest, TheNextButtonAndTheBarNeverAppearInAnyPhotoAndShowRightAfter) {
    present();
    auto* probe = new VisibilityProbe();
    probe->watched = {scene_->getNextButton(), scene_->getShareMenu()};
    scene_->addChild(probe, 50);
    // The scene holds its own reference after `addChild`, so the one from `new` is dropped here
    // and the pointer stays usable while the scene keeps the probe.
    probe->release();

    const struct {
        const char* photo;
        std::function<void()> take;
    } photos[] = {
        {"screen", [this] { scene_->takePhotoForAlumb(); }},
        {"favorites", [this] { scene_->takePhotoForFav(); }},
        {"album", [this] { scene_->clickedButtonAtIndex(SHEET_SAVE_TO_ALBUM); }},
        {"e-mail", [this] { scene_->getShareBar().sendPhotoByMail(); }},
    };
    for (const auto& p : photos) {
        probe->visits = probe->sawWatched = 0;
        p.take();
        // Without this check a photo that drew nothing would pass the next one, as a probe never
        // visited sees nothing.
        EXPECT_GT(probe->visits, 0) << "the " << p.photo << " photo drew the scene";
        EXPECT_EQ(probe->sawWatched, 0) << "something showed in the " << p.photo << " photo";
        EXPECT_TRUE(scene_->getNextButton()->isVisible()) << "after the " << p.photo << " photo";
        EXPECT_TRUE(scene_->getShareMenu()->isVisible()) << "after the " << p.photo << " photo";
    }

    // Where the buttons stand, the photo shows what lies beneath them.
    lark::Image* photo = screenPhoto();
    // This must be drawn before the buttons are hidden, and `beneath` after, or the comparison
    // below would have nothing to tell apart.
    lark::Image* withButtons = drawNow();
    scene_->getNextButton()->setVisible(false);
    scene_->getShareMenu()->setVisible(false);
    lark::Image* beneath = drawNow();
    int differs = 0;
    for (lark::Vec2 at : {lark::Vec2(964, 708), lark::Vec2(864, 708), lark::Vec2(764, 708), lark::Vec2(969, 384)}) {
        EXPECT_TRUE(sameColour(patch(*photo, at.x, 768 - at.y), patch(*beneath, at.x, 768 - at.y), 2))
            << at.x << ", " << at.y;
        if (!sameColour(patch(*withButtons, at.x, 768 - at.y), patch(*beneath, at.x, 768 - at.y), 20)) ++differs;
    }
    // This guards the choice of points: spots beside the buttons would match in the photo anyway.
    // One of the four may miss, for a button can resemble what lies behind it.
    EXPECT_GE(differs, 3) << "the buttons should show on the screen itself";
    photo->release();
    withButtons->release();
    beneath->release();
}

TEST_F(ShareBarPhotoTest, TheScreenPhotoShowsTheBurgerThePlateAndTheBackground) {
    present();
    lark::Image* photo = screenPhoto();
    lark::Image* burger = asset("hamburger_images/Hamburg.png");
    lark::Image* plate = asset("hamburger_images/panzi.png");
    lark::Image* background = asset("hotdog_image/bg_hotdog1.jpg");
    const struct {
        const char* what;
        const lark::Node* sprite;
        const lark::Image* picture;
        lark::Vec2 at;
    } probes[] = {
        {"burger", scene_->getBurger(), burger, {505, 340}},
        {"plate", scene_->getPlate(), plate, {250, 225}},
        {"background", scene_->getBgSprite(), background, {80, 600}},
    };
    for (const auto& p : probes) {
        Rgba want = pictureAt(p.sprite, *p.picture, p.at);
        // A translucent spot would blend with whatever lies under the sprite, and the photo could
        // then not be compared with the picture alone.
        ASSERT_GT(want.a, 250) << p.what << " is not opaque at the probe";
        EXPECT_TRUE(sameColour(patch(*photo, p.at.x, 768 - p.at.y), want, 10)) << p.what;
    }
    for (lark::Image* image : {photo, burger, plate, background}) image->release();
}

TEST_F(ShareBarPhotoTest, OnAScreenOfAnotherShapeTheScreenPhotoShowsWhatTheScreenShows) {
    const struct {
        float width, height;
    } screens[] = {{1280, 720}, {768, 1024}};
    for (const auto& screen : screens) {
        // The fit comes before the scene is started, because the layout is made for the visible
        // area of that moment.
        fit(screen.width, screen.height);
        present();
        lark::Image* photo = screenPhoto();
        lark::Image* burger = asset("hamburger_images/Hamburg.png");
        lark::Image* background = asset("hotdog_image/bg_hotdog1.jpg");
        // The visible area need not start at (0, 0), so probes near the screen's edges are placed
        // from its origin rather than from world zero.
        lark::Vec2 origin = namespaceKel::KelVisibleRect::getOriginalPoint();
        lark::Size visible = namespaceKel::KelVisibleRect::getGlvisibleSize();
        const struct {
            const lark::Node* sprite;
            const lark::Image* picture;
            lark::Vec2 world;
        } probes[] = {
            {scene_->getBurger(), burger, scene_->getBurger()->position()},
            {scene_->getBurger(), burger, scene_->getBurger()->position() + lark::Vec2(0, 100)},
            {scene_->getBgSprite(), background, origin + lark::Vec2(12, visible.height - 12)},
            {scene_->getBgSprite(), background, origin + lark::Vec2(12, 12)},
        };
        for (const auto& p : probes) {
            // Rows of the photo count from the top of the screen.
            double x = p.world.x - origin.x, y = origin.y + visible.height - p.world.y;
            // The lower corner probe, 12 points above the origin, is found at row height - 12, and
            // the upper one at row 12.
            EXPECT_TRUE(sameColour(patch(*photo, x, y), pictureAt(p.sprite, *p.picture, p.world), 10))
                << screen.width << "x" << screen.height << " at world " << p.world.x << ", " << p.world.y;
        }
        for (lark::Image* image : {photo, burger, background}) image->release();
    }
}

TEST_F(ShareBarPhotoTest, TheFavoritesPhotoShowsTheShrunkSceneInTheBoxWindowAndTheFrameAround) {
    present();
    ASSERT_TRUE(scene_->takePhotoForFav());
    photosWritten();
    lark::Image framed;
    ASSERT_TRUE(framed.initWithFile(favoritesFolder() + "fav_0.png"));
    lark::Image* photo = screenPhoto();
    lark::Image* box = asset("myfav/myfav_box.png");

    // Inside the window: the scene, shrunk so its height is 502, centred.
    const double shrink = ShareBar::kFavoritePhotoSpan / 768.0;
    const double cx = framed.width() / 2.0, cy = framed.height() / 2.0;
    for (lark::Vec2 at : {lark::Vec2(265, 189), lark::Vec2(60, 60), lark::Vec2(470, 320), lark::Vec2(150, 250)}) {
        double sx = 512 + (at.x - cx) / shrink, sy = 384 + (at.y - cy) / shrink;
        // One framed pixel covers about 1.5 photo pixels, so the 3 x 3 patch on the left is
        // matched by a 5 x 5 patch of the photo.
        EXPECT_TRUE(sameColour(patch(framed, at.x, at.y), patch(*photo, sx, sy, 2), 25))
            << "framed " << at.x << ", " << at.y << " against the scene at " << sx << ", " << sy;
        EXPECT_GT(patch(framed, at.x, at.y).a, 250);
    }
    // Outside it: the box itself, transparent where the box is.
    for (lark::Vec2 at : {lark::Vec2(10, 189), lark::Vec2(265, 8), lark::Vec2(15, 15), lark::Vec2(520, 370),
                          lark::Vec2(0, 0), lark::Vec2(529, 0)}) {
        // Single pixels are read here because two of the points are corners of the image, where a
        // wider patch would leave it.
        Rgba want = patch(*box, at.x, at.y, 0), got = patch(framed, at.x, at.y, 0);
        EXPECT_NEAR(got.a, want.a, 3) << at.x << ", " << at.y;
        // Where the box is not opaque its colour is no measure of the result, so only alpha is
        // compared there.
        if (want.a > 250) {
            EXPECT_TRUE(sameColour(got, want, 6)) << at.x << ", " << at.y;
        }
    }
    photo->release();
    box->release();
}

TEST_F(ShareBarPhotoTest, ADialogOpenedWhileThePhotoWaitsNeverShowsInIt) {
    present();
    tapOn(scene_->getShareMenu()->getChildByTag(ShareBar::kShareTag));
    frames(1);
    sheetAnswer(SHEET_SAVE_TO_ALBUM);
    frames(6);   // the photo is taken half a second after the answer
    tapOn(scene_->getShareMenu()->getChildByTag(ShareBar::kHomeTag));
    MyDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Together with the frames above this passes the half second, so the photo is taken while the
    // dialog is open.
    seconds(0.6);
    photosWritten();
    std::vector<std::string> album = sharetest::filesIn(albumFolder());
    ASSERT_EQ(album.size(), 1u) << "the album photo was taken";
    EXPECT_TRUE(dialog->isVisible()) << "the dialog is back right after the photo";

    lark::Image photo;
    ASSERT_TRUE(photo.initWithFile(albumFolder() + "/" + album.front()));
    lark::Image* withDialog = drawNow();
    // The dialog, the bar and the next button are all hidden to draw what the photo should hold.
    // This comes after the visibility check above and after `withDialog` was drawn.
    dialog->setVisible(false);
    scene_->getShareMenu()->setVisible(false);
    scene_->getNextButton()->setVisible(false);
    lark::Image* beneath = drawNow();
    int differs = 0;
    for (lark::Vec2 at : {lark::Vec2(512, 384), lark::Vec2(422, 249), lark::Vec2(602, 249), lark::Vec2(100, 100)}) {
        EXPECT_TRUE(sameColour(patch(photo, at.x, 768 - at.y, 2), patch(*beneath, at.x, 768 - at.y, 2), 12))
            << at.x << ", " << at.y;
        if (!sameColour(patch(*withDialog, at.x, 768 - at.y, 2), patch(*beneath, at.x, 768 - at.y, 2), 20)) ++differs;
    }
    EXPECT_GE(differs, 3) << "the dialog should show on the screen itself";
    withDialog->release();
    beneath->release();
}

}  // namespace
