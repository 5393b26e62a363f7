// The share bar's photos are written off the rendering thread: what the player is told, and
// what the favorites store holds, when the scene leaves, the app goes to the background, a
// second favorite is asked for or a favorite is removed while a photo is still being written.
#include <algorithm>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "base/Array.h"
#include "keepsakes/AlumnAdapter.h"
#include "keepsakes/FavManager.h"
#include "keepsakes/ShareBar.h"
#include "kitchen/burger/HamburgerShare.h"
#include "shell/AppDelegate.h"
#include "support/Worker.h"
#include "utils/SMMenu.h"

namespace {

// Presses the share bar's buttons, then interrupts the photo writes they queue on the worker and
// checks what was kept and what was shown. Each test calls present(), starts writes through
// press() or a sheet button, and makes its interrupting step while pendingWrites() is still above
// zero. Then photosWritten(), or the move to the background, finishes the queue, and only after
// that are the trace, the favorites list and the folders read.
class ShareBarWriteTest : public sharetest::ShareStage {
protected:
    void press(int tag) { tapOn(scene_->getShareMenu()->getChildByTag(tag)); }
    static size_t pendingWrites() { return lark::Worker::instance()->pending(); }
    // Counts the trace lines of one kind whose details equal the given text exactly; a partial
    // match does not count.
    int count(const std::string& kind, const std::string& details) const {
        std::vector<std::string> lines = traced(kind);
        return static_cast<int>(std::count(lines.begin(), lines.end(), details));
    }
    /// A favorite kept and its notice closed.
    void keepFavorite() {
        press(ShareBar::kFavoriteTag);
        // The notice comes only when the write is over, so the queue has to be finished before the
        // button that closes the notice can be pressed.
        photosWritten();
        pressDialogButton(MyDialog::kNoButton);
    }
    static std::vector<std::string> listedNames() {
        std::vector<std::string> names;
        // The list holds plain Ref pointers and the cast is unchecked, so it relies on each entry
        // being a FavItem.
        for (lark::Ref* ref : *FavManager::getInstance()->getAllFavs())
            names.push_back(static_cast<FavItem*>(ref)->getName());
        return names;
    }
    std::string mailPhoto() const { return storage() + "/temp.png"; }
};

TEST_F(ShareBarWriteTest, ASceneLeftWhileItsPhotosAreWrittenKeepsEveryPhotoAndDropsOnlyWhatItWouldShow) {
    present();
    // A grown-up lets the mail go first (the gate takes a second); its photo is still being
    // written when the others are taken and the scene leaves.
    scene_->clickedButtonAtIndex(SHEET_SEND_EMAIL);
    passGate();
    press(ShareBar::kFavoriteTag);
    scene_->clickedButtonAtIndex(SHEET_SAVE_TO_ALBUM);
    tapOn(scene_->getNextButton());
    frames(2);
    ASSERT_EQ(runningName(), "ChooseFood");
    // One write each for the mail, the favorite and the album.
    ASSERT_EQ(pendingWrites(), 3u) << "the scene left before any write was over";
    // From here the trace holds only what the finishing writes report, so the counts of 1 and the
    // missing dialog below are about them alone.
    trace_.clear();
    photosWritten();

    const std::string favorite = favoritesFolder() + "fav_0.png";
    EXPECT_TRUE(sharetest::isFile(favorite));
    EXPECT_EQ(listedNames(), std::vector<std::string>{"fav_0.png"});
    FavManager::getInstance()->loadFavdata();
    EXPECT_EQ(listedNames(), std::vector<std::string>{"fav_0.png"}) << "the index on disk has it";
    EXPECT_EQ(count("file", favorite), 1);
    // The album photo's name is not known beforehand, so it is read from the folder; the size
    // check comes first because album[0] needs an entry.
    std::vector<std::string> album = sharetest::filesIn(albumFolder());
    ASSERT_EQ(album.size(), 1u);
    EXPECT_EQ(count("file", albumFolder() + "/" + album[0]), 1);
    EXPECT_TRUE(sharetest::isFile(mailPhoto()));

    EXPECT_TRUE(traced("dialog").empty()) << "no notice over the next scene";
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_TRUE(device_.alerts.empty());
    EXPECT_TRUE(device_.mails.empty());
    EXPECT_EQ(runningName(), "ChooseFood");
}

TEST_F(ShareBarWriteTest, GoingToTheBackgroundFinishesThePhotoBeforeTheIndexIsWritten) {
    AppDelegate app;
    present();
    press(ShareBar::kFavoriteTag);
    ASSERT_EQ(pendingWrites(), 1u);
    // photosWritten() is not called in this test, so the queue can be empty afterwards only if
    // entering the background finished it.
    app.applicationDidEnterBackground();
    EXPECT_EQ(pendingWrites(), 0u);
    EXPECT_EQ(count("dialog", ShareBar::kFavoriteAddedText), 1) << "waiting for the player's return";
    FavManager::getInstance()->loadFavdata();
    EXPECT_EQ(listedNames(), std::vector<std::string>{"fav_0.png"});
    EXPECT_TRUE(sharetest::isFile(favoritesFolder() + "fav_0.png"));
    app.applicationWillEnterForeground();
    frames(1);
    EXPECT_NE(openDialog(), nullptr);
}

TEST_F(ShareBarWriteTest, AFavoriteAskedForWhileOneIsWrittenKeepsNoneAndOneNoticeComes) {
    present();
    press(ShareBar::kFavoriteTag);
    // This press comes while the first photo is pending. It must not queue a second write, so the
    // count stays at 1.
    press(ShareBar::kFavoriteTag);
    EXPECT_EQ(pendingWrites(), 1u);
    photosWritten();
    EXPECT_EQ(listedNames(), std::vector<std::string>{"fav_0.png"});
    EXPECT_EQ(count("dialog", ShareBar::kFavoriteAddedText), 1);
    // The refused press is silent: it is not reported as a failure either.
    EXPECT_EQ(count("dialog", AlumnAdapter::kFailedText), 0);
    pressDialogButton(MyDialog::kNoButton);

    keepFavorite();
    std::vector<std::string> names = listedNames();
    ASSERT_EQ(names.size(), 2u) << "the next press keeps one again";
    EXPECT_NE(names[0], names[1]);
    EXPECT_TRUE(sharetest::isFile(favoritesFolder() + names[1]));
    EXPECT_EQ(count("dialog", ShareBar::kFavoriteAddedText), 2);
}

TEST_F(ShareBarWriteTest, AFavoriteRemovedWhileAPhotoIsWrittenLeavesTheNewOneUnderTheNameItsEntryGives) {
    present();
    keepFavorite();
    keepFavorite();
    ASSERT_EQ(listedNames().size(), 2u);
    // The next name as it stood when the pending photo was asked for. The removal has to change
    // it, or the test could not show that file and entry still agree when the two names differ.
    const std::string handed = FavManager::getInstance()->getfavItemName();
    press(ShareBar::kFavoriteTag);
    ASSERT_TRUE(FavManager::getInstance()->removeFavByIndex(1));
    ASSERT_NE(FavManager::getInstance()->getfavItemName(), handed) << "the removal changed the next name";
    photosWritten();

    std::vector<std::string> names = listedNames();
    // Two were kept, one removed and the pending one added: 2 - 1 + 1 = 2.
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) EXPECT_TRUE(sharetest::isFile(favoritesFolder() + name)) << name;
    std::vector<std::string> files = sharetest::filesIn(favoritesFolder());
    // The folder and the list may come in different orders, so both are sorted. Equality then
    // catches a photo without an entry as well as an entry without a photo.
    std::sort(files.begin(), files.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(files, names) << "no photo without its entry";
    // Two notices from keepFavorite() and one for the photo that was pending during the removal.
    EXPECT_EQ(count("dialog", ShareBar::kFavoriteAddedText), 3);
}

}  // namespace
