// The share bar at the end of the burger chain: its buttons, the photos it takes and where
// they go, and what the player is told.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "keepsakes/AlumnAdapter.h"
#include "keepsakes/ShareBar.h"
#include "keepsakes/UIActionSheetAdapter.h"
#include "kitchen/burger/HamburgerShare.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "support/FileUtils.h"
#include "support/Settings.h"
#include "utils/SMMenu.h"

namespace {

using sharetest::RecordingDevice;

// The presentation with everything in place and the bar reporting to a recording device.
class ShareBarTest : public sharetest::ShareStage {
protected:
    lark::Node* button(int tag) const { return scene_->getShareMenu()->getChildByTag(tag); }
    void press(int tag) { tapOn(button(tag)); }
    std::string mailPhoto() const { return storage() + "/temp.png"; }
    // Matches the whole details text of a recorded line of that kind, not a part of it. The base
    // class's one-argument version would be hidden by this overload, hence the using-declaration
    // below.
    bool traced(const std::string& kind, const std::string& details) const {
        std::vector<std::string> lines = GameStage::traced(kind);
        return std::find(lines.begin(), lines.end(), details) != lines.end();
    }
    using GameStage::traced;
};

// The bar is anchored to the visible area's top right corner, so it is checked on a wide and on a
// tall screen besides the design one.
TEST_F(ShareBarTest, HomeFavoriteAndShareStandInTheTopRightCornerFromRightToLeft) {
    const struct {
        float width, height;
    } screens[] = {{1024, 768}, {1280, 720}, {768, 1024}};
    for (const auto& screen : screens) {
        fit(screen.width, screen.height);
        present();
        using namespaceKel::KelVisibleRect;
        lark::Vec2 o = KelVisibleRect::getOriginalPoint();
        lark::Size v = KelVisibleRect::getGlvisibleSize();
        // Home stands 60 points in from both edges. With the origin at (0, 0) and a 1024 x 768
        // area that is (964, 708), and each further button stands 100 points to the left.
        lark::Vec2 home(o.x + v.width - 60, o.y + v.height - 60);
        const struct {
            int tag;
            const char* image;
            float dx;
        } buttons[] = {{ShareBar::kHomeTag, "ui/btn_home.png", 0},
                       {ShareBar::kFavoriteTag, "ui/btn_favorite.png", -100},
                       {ShareBar::kShareTag, "ui/btn_share.png", -200}};
        for (const auto& b : buttons) {
            auto* item = dynamic_cast<lark::MenuItemSprite*>(button(b.tag));
            ASSERT_NE(item, nullptr) << b.tag;
            auto* picture = dynamic_cast<lark::Sprite*>(item->normalImage());
            ASSERT_NE(picture, nullptr);
            // Comparing pointers is enough, as the texture cache hands out the same texture for
            // the same file.
            EXPECT_EQ(picture->texture(), lark::TextureCache::instance()->addImage(b.image)) << b.image;
            EXPECT_NEAR(item->convertToWorldSpaceAR({0, 0}).x, home.x + b.dx, 0.01f)
                << b.image << " on " << screen.width << "x" << screen.height;
            EXPECT_NEAR(item->convertToWorldSpaceAR({0, 0}).y, home.y, 0.01f) << b.image;
        }
    }
    // On the design screen itself, the numbers the layout names.
    fit(1024, 768);
    present();
    EXPECT_NEAR(button(ShareBar::kHomeTag)->position().x, 964, 0.01f);
    EXPECT_NEAR(button(ShareBar::kShareTag)->position().x, 764, 0.01f);
    EXPECT_NEAR(button(ShareBar::kHomeTag)->position().y, 708, 0.01f);
    // The order of the children differs from the order on screen: share comes before favorite in
    // the list, yet favorite stands between home and share, at x 864.
    const auto& items = scene_->getShareMenu()->children();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->tag(), ShareBar::kHomeTag);
    EXPECT_EQ(items[1]->tag(), ShareBar::kShareTag);
    EXPECT_EQ(items[2]->tag(), ShareBar::kFavoriteTag);
}

TEST_F(ShareBarTest, HomeAsksBeforeStartingOverAndOnlyYesLeaves) {
    present();
    press(ShareBar::kHomeTag);
    EXPECT_EQ(scene_->getLastShareTag(), ShareBar::kHomeTag);
    EXPECT_TRUE(traced("dialog", "Are you sure you want to start over?"));
    pressDialogButton(MyDialog::kNoButton);
    // The frames give a scene change time to happen, so a wrong switch after No would show in the
    // next check.
    frames(2);
    EXPECT_EQ(runningName(), "HamburgerShare");
    EXPECT_EQ(openDialog(), nullptr);

    press(ShareBar::kHomeTag);
    pressDialogButton(MyDialog::kYesButton);
    frames(2);
    EXPECT_EQ(runningName(), "MainMenu");
}

TEST_F(ShareBarTest, FavoriteKeepsAFramedPhotoOfTheMasksSizeAndSaysSo) {
    present();
    // The press only takes the photo. Until `photosWritten` has run there is no entry in the store
    // and no notice, which the next checks hold fast.
    press(ShareBar::kFavoriteTag);
    std::string photo = favoritesFolder() + "fav_0.png";
    EXPECT_EQ(openDialog(), nullptr) << "the notice waits for the photo to be written";
    EXPECT_EQ(favoriteCount(), 0u);
    EXPECT_GT(photosWritten(), 0);
    ASSERT_TRUE(sharetest::isFile(photo));
    lark::Image framed;
    ASSERT_TRUE(framed.initWithFile(photo));
    // The frame's size comes from the mask picture, so the expectation follows the asset instead
    // of repeating its numbers.
    lark::Sprite* mask = lark::Sprite::create("myfav/mask.png");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(framed.width(), static_cast<int>(mask->contentSize().width));
    EXPECT_EQ(framed.height(), static_cast<int>(mask->contentSize().height));
    EXPECT_TRUE(framed.hasAlpha());

    ASSERT_EQ(favoriteCount(), 1u);
    EXPECT_TRUE(traced("file", photo));
    EXPECT_TRUE(traced("dialog", "Your image has been added to your favorites."));
    const std::vector<std::string>& lines = trace_;
    auto written = std::find(lines.begin(), lines.end(), "file " + photo);
    // Both lines were found by the checks above, so neither search runs to the end of the trace
    // and the two positions can be compared.
    EXPECT_LT(written - lines.begin(),
              std::find(lines.begin(), lines.end(), "dialog Your image has been added to your favorites.") -
                  lines.begin())
        << "the notice follows the write";

    pressDialogButton(MyDialog::kNoButton);   // the notice's OK
    frames(2);
    EXPECT_EQ(runningName(), "HamburgerShare") << "closing the notice does nothing";
}

TEST_F(ShareBarTest, AFavoriteThatCannotBeWrittenIsNotKeptAndThePlayerIsTold) {
    present();
    const std::string index = lark::FileUtils::instance()->writablePath() + "favadata.plist";
    // A folder where a temporary file should go makes its write fail: the photo's, or the
    // index's (the favorite would be gone at the next start). The store never names a photo
    // after a path that exists, so the photo's own name cannot be blocked.
    for (const std::string& blocker : {favoritesFolder() + "fav_0.png.tmp", index + ".tmp"}) {
        SCOPED_TRACE(blocker);
        std::filesystem::create_directories(blocker);
        // The failure notice of the first round would otherwise satisfy the check in the second.
        trace_.clear();
        press(ShareBar::kFavoriteTag);
        photosWritten();
        // A favorite counts only when both its photo and the index are on disk, so a failure of
        // either leaves the store empty.
        EXPECT_EQ(favoriteCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(index));
        EXPECT_TRUE(traced("dialog", AlumnAdapter::kFailedText));
        EXPECT_FALSE(traced("dialog", "Your image has been added to your favorites."));
        pressDialogButton(MyDialog::kNoButton);
        frames(2);
        // The blocking folder is removed so that the next round fails for its own reason alone.
        std::filesystem::remove(blocker);
    }
}

TEST_F(ShareBarTest, SaveToPhotosPutsAScreenPhotoInTheAlbumAndSaysSo) {
    present();
    press(ShareBar::kShareTag);
    // The sheet's answer reaches the scene through this adapter, so the scene must be its delegate
    // before the host answers.
    EXPECT_EQ(UIActionSheetAdapter::getInstance()->getDelegate(), scene_);
    sheetAnswer(SHEET_SAVE_TO_ALBUM);
    // The photo is taken half a second after the answer. Only then is there something for
    // `photosWritten` to wait for.
    seconds(0.6);
    photosWritten();
    std::vector<std::string> album = sharetest::filesIn(albumFolder());
    ASSERT_EQ(album.size(), 1u);
    lark::Image saved;
    ASSERT_TRUE(saved.initWithFile(albumFolder() + "/" + album[0]));
    EXPECT_EQ(saved.width(), 1024);
    EXPECT_EQ(saved.height(), 768);
    // Comparing the whole list also proves that the player is told once and not twice.
    EXPECT_EQ(device_.alerts, std::vector<std::string>{AlumnAdapter::kSavedText});
    EXPECT_TRUE(traced("file", albumFolder() + "/" + album[0]));
}

TEST_F(ShareBarTest, SendByMailWritesAnOpaqueTempPngAndHandsItToTheMailWithTheLink) {
    present();
    press(ShareBar::kShareTag);
    sheetAnswer(SHEET_SEND_EMAIL);
    // E-mail leads out of the game, so the grown-ups' gate stands between the answer and the
    // photo. Saving to the album, tested above, needs no gate.
    passGate();
    seconds(0.6);
    photosWritten();
    lark::Image saved;
    ASSERT_TRUE(saved.initWithFile(mailPhoto()));
    EXPECT_EQ(saved.width(), 1024);
    EXPECT_EQ(saved.height(), 768);
    // The favorites photo keeps its alpha for the box around it, while the mailed one has to be
    // opaque.
    EXPECT_FALSE(saved.hasAlpha());
    EXPECT_TRUE(traced("file", mailPhoto()));

    ASSERT_EQ(device_.mails.size(), 1u);
    const std::string store = "https://play.google.com/store/apps/details?id=com.picnic.kitchen";
    EXPECT_EQ(device_.mails[0].subject, "I just made this picnic food in the application!");
    EXPECT_EQ(device_.mails[0].body, " <p><a href=\"" + store + "\">" + store + "</a></p>");
    EXPECT_EQ(device_.mails[0].path, mailPhoto());
    EXPECT_TRUE(device_.alerts.empty());
}

TEST_F(ShareBarTest, TheStorePageInTheMailIsASetting) {
    // The setting is stored before the scene starts and must replace the built-in address in both
    // places of the link, the href and the visible text.
    lark::Settings::instance()->setString(ShareBar::kStorePageKey, "https://example.org/picnic");
    present();
    press(ShareBar::kShareTag);
    sheetAnswer(SHEET_SEND_EMAIL);
    passGate();
    seconds(0.6);
    photosWritten();
    ASSERT_EQ(device_.mails.size(), 1u);
    EXPECT_EQ(device_.mails[0].body,
              " <p><a href=\"https://example.org/picnic\">https://example.org/picnic</a></p>");
}

// The address is the settings file's: in the mail's HTML it stays text inside its attribute.
TEST(ShareBarStoreLink, TheAddressIsQuotedAndEscaped) {
    // `storeLinkBody` is static and needs no scene, so these cases run without the stage. Each
    // address appears twice in the body and has to be escaped in both: `it's` becomes `it&#39;s`
    // in the attribute and in the text.
    struct Case {
        const char* address;
        const char* body;
    };
    const Case cases[] = {
        {"https://example.org/a?x=1&y=2", " <p><a href=\"https://example.org/a?x=1&amp;y=2\">https://example.org/a?x=1&amp;y=2</a></p>"},
        {"https://e.org/\"><script>", " <p><a href=\"https://e.org/&quot;&gt;&lt;script&gt;\">https://e.org/&quot;&gt;&lt;script&gt;</a></p>"},
        {"it's", " <p><a href=\"it&#39;s\">it&#39;s</a></p>"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShareBar::storeLinkBody(c.address), c.body) << c.address;
}

TEST_F(ShareBarTest, ACancelledSheetDoesNothing) {
    present();
    press(ShareBar::kShareTag);
    // Opening the sheet may leave lines of its own in the trace. They are dropped so that what
    // remains could only come from the cancel.
    trace_.clear();
    sheetAnswer(SHEET_CANCEL);
    // A full second is longer than the half second a photo waits, so one wrongly scheduled would
    // be taken by now.
    seconds(1);
    EXPECT_TRUE(sharetest::filesIn(albumFolder()).empty());
    EXPECT_FALSE(sharetest::isFile(mailPhoto()));
    EXPECT_TRUE(device_.mails.empty());
    EXPECT_TRUE(device_.alerts.empty());
    // The message is built only when the check fails, so `front()` is not called on an empty
    // trace.
    EXPECT_TRUE(trace_.empty()) << trace_.front();
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(runningName(), "HamburgerShare");
}

TEST_F(ShareBarTest, ASheetAnswerAfterTheSceneLeftDoesNothing) {
    present();
    press(ShareBar::kShareTag);
    // The next button replaces the scene, so `scene_` must not be used from here on.
    tapOn(scene_->getNextButton());
    frames(2);
    ASSERT_EQ(runningName(), "ChooseFood");
    // Leaving has to take the scene out of the adapter, or a late answer would reach a scene that
    // is gone.
    EXPECT_EQ(UIActionSheetAdapter::getInstance()->getDelegate(), nullptr);
    sheetAnswer(SHEET_SAVE_TO_ALBUM);
    seconds(1);
    sheetAnswer(SHEET_SEND_EMAIL);
    seconds(1);
    EXPECT_TRUE(sharetest::filesIn(albumFolder()).empty());
    EXPECT_FALSE(sharetest::isFile(mailPhoto()));
    EXPECT_TRUE(device_.alerts.empty());
    EXPECT_TRUE(device_.mails.empty());
}

TEST_F(ShareBarTest, TheScreenPhotoHasTheScreensSizeInDesignPoints) {
    const struct {
        float width, height;
    } screens[] = {{1024, 768}, {512, 384}, {1280, 720}};
    for (const auto& screen : screens) {
        fit(screen.width, screen.height);
        present();
        lark::RenderTexture* photo = scene_->takePhotoForAlumb();
        ASSERT_NE(photo, nullptr);
        lark::Size visible = namespaceKel::KelVisibleRect::getGlvisibleSize();
        // A picture has whole pixels, so a fractional size is cut off: a visible width of 1365.33
        // would give 1365.
        EXPECT_EQ(photo->contentSize().width, std::floor(visible.width)) << screen.width;
        EXPECT_EQ(photo->contentSize().height, std::floor(visible.height)) << screen.width;
    }
}

// The three ways to a photo are run one after another, because each has to bring back what it hid
// before the next begins.
TEST_F(ShareBarTest, AfterAnyPhotoTheBarAndTheNextButtonShowAgain) {
    present();
    lark::Node* next = scene_->getNextButton();
    lark::Node* bar = scene_->getShareMenu();
    scene_->takePhotoForAlumb();
    EXPECT_TRUE(next->isVisible() && bar->isVisible()) << "after the screen photo";
    scene_->takePhotoForFav();
    EXPECT_TRUE(next->isVisible() && bar->isVisible()) << "after the favorites photo";
    press(ShareBar::kShareTag);
    sheetAnswer(SHEET_SEND_EMAIL);
    passGate();
    seconds(0.6);
    EXPECT_TRUE(next->isVisible() && bar->isVisible()) << "after the e-mail photo";
}

// A scene whose bar is configured differently: the photo fitted by width into a fixed frame.
class WideFrameScene : public GameLayerBase, public AlertViewDelegate, public UIActionSheetAdapterDelegate {
public:
    // The scene fills all three roles the bar asks for: the layer it stands on, the delegate of
    // its dialogs and the delegate of its sheet.
    WideFrameScene() : bar_(this, this, this) {}
    bool init() override {
        if (!initWithBgFileName("hotdog_image/bg_hotdog1.jpg", false)) return false;
        ShareBar::Config config;
        config.menuZOrder = 9;
        config.photoFit = ShareBar::Config::PhotoFit::Width;
        config.frameSize = lark::Size(400, 300);
        shown_ = lark::Node::create();
        hidden_ = lark::Node::create();
        // This node is hidden from the start, so the test can tell restoring the former state from
        // simply showing everything again.
        hidden_->setVisible(false);
        addChild(shown_);
        addChild(hidden_);
        // The list is handed over as a function, and it holds a null on purpose: a scene may name
        // a node it does not have, and the photo must cope with it.
        config.hiddenInPhotos = [this] { return std::vector<lark::Node*>{shown_, nullptr, hidden_}; };
        // The configuration is set before the buttons are added, so that the menu they create
        // already gets depth 9.
        bar_.setConfig(config);
        bar_.addShareButtons([this](lark::Ref* sender) { bar_.onShareBtnClicked(sender); });
        return true;
    }
    void onExit() override {
        // The bar is told first, while the layer has not yet gone through its own exit.
        bar_.sceneLeft();
        GameLayerBase::onExit();
    }
    void alertViewDidDismissWithButtonIndex(int tag, int index) override {
        bar_.alertViewDidDismissWithButtonIndex(tag, index);
    }
    // The host's answer arrives at the scene, as it is the delegate, and has to be passed on or
    // the bar would never act on it.
    void clickedButtonAtIndex(SHEETACTIONS action) override { bar_.clickedButtonAtIndex(action); }
    ShareBar bar_;
    lark::Node* shown_ = nullptr;
    lark::Node* hidden_ = nullptr;
};

TEST_F(ShareBarTest, EachSceneConfiguresItsBarsDepthFavoritesFrameAndHiddenNodes) {
    auto* scene = lark::createAutoreleased<WideFrameScene>();
    ASSERT_NE(scene, nullptr);
    auto* holder = lark::Scene::create();
    holder->addChild(scene);
    start(holder);
    EXPECT_EQ(scene->bar_.getMenu()->zOrder(), 9);
    ASSERT_TRUE(scene->bar_.takePhotoForFav());
    photosWritten();
    lark::Image framed;
    ASSERT_TRUE(framed.initWithFile(favoritesFolder() + "fav_0.png"));
    // The size is the configured 400 x 300 and not that of the mask picture used by the burger
    // scene.
    EXPECT_EQ(framed.width(), 400);
    EXPECT_EQ(framed.height(), 300);
    EXPECT_TRUE(scene->shown_->isVisible());
    EXPECT_FALSE(scene->hidden_->isVisible()) << "a node hidden before the photo stays hidden";
    EXPECT_TRUE(scene->bar_.getMenu()->isVisible());
}

}  // namespace
