#pragma once
// The share bar that ends a finished dish or picnic: home, favorite and share, in the
// top-right corner, and the photos they take.
//
// - Home asks "Are you sure you want to start over?" (the house says it without words); yes
//   returns to the main menu.
// - Favorite takes a framed photo (the scene shrunk into the window of the favorites box),
//   keeps it in the favorites store and says so: the notice shows the photo, and a small copy
//   of it flies into the favorite button. A photo that cannot be written is not kept, and the
//   player is told it could not be saved.
// - Share opens the device's share sheet: "Save to Photos" puts a photo of the screen into the
//   album (AlumnAdapter); "Send via E-mail" leaves the game (with a store link), so it opens the
//   grown-ups' gate (ParentalGate) first, and only its right answer writes the photo as
//   "temp.png" (no alpha) on the storage and hands it to the device's mail with the scene's
//   subject and body.
//
// The photos are drawn and read back at the press, on the rendering thread; encoding and
// writing them runs on the engine's Worker, and what follows a photo (the notice, the entry
// in the favorites store, the album alert, the mail) comes when its write has finished, at a
// later frame. A scene that leaves meanwhile loses only its notice, alert or mail: the photo
// is still written and a favorite still kept. One favorite is kept at a time; a press while
// one is being written keeps none (as the notice would have covered the button).
//
// Photos never show the bar itself nor the nodes the scene names (its next button, say), nor
// what only lies over the scene for a moment (dialogs, the grown-ups' gate, the idle hint's
// hand, a celebration): they are hidden for the capture and shown again right after, each only
// if it was showing.
//
// One bar serves every scene that ends with one, through ShareScene: the scene says what differs
// in a Config, and ShareScene holds the bar, forwards the share presses and the two delegate
// answers to it, and calls `sceneLeft()` when the scene leaves the stage, so that a late sheet
// answer reaches nobody.
//
// Ownership: the menu and its buttons are children of the scene. The bar points to the scene
// and the two delegates and to the device services it uses.
//
//     ShareBar::Config bar;
//     bar.hiddenInPhotos = [this] { return std::vector<lark::Node*>{m_pNext}; };
//     addShareBar(bar, kBarWait);               // ShareScene: the bar, its drop-in
//     shareBar().takePhotoForFav();
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "jni/utils/Kel_SystemFunction_Android.h"
#include "keepsakes/UIActionSheetAdapter.h"
#include "ui/MenuItem.h"

class AlertViewDelegate;
class SMMenu;
namespace lark {
class Image;
class Layer;
class Node;
class RenderTexture;
class Texture2D;
}  // namespace lark

class ShareBar {
public:
    // Buttons, from right to left.
    static constexpr int kHomeTag = 15987;
    static constexpr int kFavoriteTag = 456987;
    static constexpr int kShareTag = 35789;
    static constexpr const char* kHomeImage = "ui/btn_home.png";
    static constexpr const char* kFavoriteImage = "ui/btn_favorite.png";
    static constexpr const char* kShareImage = "ui/btn_share.png";
    /// From the visible top-right corner to the home button's centre, on both axes.
    static constexpr float kCornerInset = 15 + 45;
    static constexpr float kButtonSpacing = 100;

    // Dialogs.
    static constexpr const char* kStartOverTitle = "Start Over";
    static constexpr const char* kStartOverText = "Are you sure you want to start over?";
    static constexpr const char* kNoticeTitle = "notitle";
    static constexpr const char* kFavoriteAddedText = "Your image has been added to your favorites.";
    static constexpr int kNoYesDialog = 2;
    static constexpr int kOkDialog = 1;
    static constexpr int kYesButton = 1;

    // The framed favorites photo.
    static constexpr const char* kMaskImage = "myfav/mask.png";
    static constexpr const char* kBoxImage = "myfav/myfav_box.png";
    /// Its buttons' and its framed photo's pictures, for the scenes' lists of pictures kept
    /// ahead; those of the dialogs its buttons open (4.5 MiB at twice the size) are decoded at
    /// the tap.
    static std::vector<std::string> pictures();
    static constexpr float kFavoritePhotoSpan = 502;

    // E-mail.
    static constexpr const char* kMailPhotoName = "temp.png";
    static constexpr const char* kPicnicFoodSubject = "I just made this picnic food in the application!";
    static constexpr const char* kPlayOutsideSubject =
        "I just made this yummy zimbly food in the application!";
    static constexpr const char* kPlayOutsideBody = "let's play together! \n";
    /// The engine setting that holds the store-page address of the e-mail link.
    static constexpr const char* kStorePageKey = "storePageAddress";
    static constexpr const char* kDefaultStorePage =
        "https://play.google.com/store/apps/details?id=com.picnic.kitchen";

    /// Frames from a screen photo (album, mail) to its outcome where frames are fixed steps
    /// (headless runs): a full-screen encode takes several times a framed favorite's.
    static constexpr int kScreenPhotoSettleFrames = 60;
    /// The kept photo's copy leaves the notice this long after it opens, and flies this long.
    static constexpr float kFlightWait = 0.5f;
    static constexpr float kFlight = 0.7f;

    /// What a scene's bar does differently.
    struct Config {
        enum class PhotoFit { Height, Width };

        int menuZOrder = 100;
        /// The nodes (besides the bar) kept out of photos, asked for at each capture; null
        /// entries are skipped.
        std::function<std::vector<lark::Node*>()> hiddenInPhotos;
        /// Which side of the scene's photo is shrunk to kFavoritePhotoSpan in the frame.
        PhotoFit photoFit = PhotoFit::Height;
        /// The framed photo's size; zero: the mask's size.
        lark::Size frameSize;
        std::string mailSubject = kPicnicFoodSubject;
        /// Empty: a link to the store page (see storeLinkBody).
        std::string mailBody;
    };

    ShareBar(lark::Layer* scene, AlertViewDelegate* dialogDelegate,
             UIActionSheetAdapterDelegate* sheetDelegate);
    ~ShareBar();
    ShareBar(const ShareBar&) = delete;
    ShareBar& operator=(const ShareBar&) = delete;

    void setConfig(Config config) { config_ = std::move(config); }
    const Config& config() const { return config_; }

    /// Makes the three buttons (each calling `onPress` with itself) in a menu added to the
    /// scene at the configured z-order; returns the menu.
    SMMenu* addShareButtons(lark::MenuItem::Callback onPress);

    void onShareBtnClicked(lark::Ref* sender);
    /// What the screen shows, without the hidden nodes, in a render texture of the screen's
    /// size in design points (autoreleased; take its image upright). Null (logged) when no
    /// render texture can be made.
    lark::RenderTexture* takePhotoForAlumb();
    /// Makes the framed photo and starts keeping it among the favorites: once written it is
    /// added to the store, then `kept` (when given, and only if the bar is still on its
    /// scene) learns whether it was kept. False, with nothing kept and `kept` never called,
    /// when it could not be made or another favorite is still being written.
    bool takePhotoForFav(std::function<void(bool kept)> kept = {});
    /// True while a favorite taken by any bar waits for its write.
    static bool isKeepingFavorite() { return favoritesBeingKept_ > 0; }
    void clickedButtonAtIndex(SHEETACTIONS action);
    /// What the e-mail answer leads to once the gate has let it through: the screen's photo
    /// written as kMailPhotoName and handed to the mail.
    void sendPhotoByMail();
    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex);
    /// The scene is leaving the stage: a sheet answer still to come reaches nobody, nor does
    /// the outcome of a photo still being written.
    void sceneLeft();

    SMMenu* getMenu() const { return menu_; }
    int getLastShareTag() const { return lastShareTag_; }
    /// Where mail and alerts go; null: the device services bridge. Only pointed to.
    void setDeviceServices(KelSystemFunction* device) { device_ = device ? device : &bridge_; }

    /// The setting kStorePageKey, or kDefaultStorePage when it is not set.
    static std::string storePageAddress();
    /// " <p><a href="ADDRESS">ADDRESS</a></p>", the address escaped for HTML.
    static std::string storeLinkBody(const std::string& address);

private:
    class PhotoHiding;

    /// The running scene drawn into a new render texture of w x h whose lower-left pixel shows
    /// the world point `corner`.
    static lark::RenderTexture* photographScene(int width, int height, lark::Vec2 corner);
    lark::Image* makeFramedPhoto();
    void savePhotoToAlbum();

    void showNotice(const char* text);
    /// The notice that the photo was kept, with the photo; its copy flies into the button.
    void showFavoriteNotice();
    void flyIntoFavorites(lark::Node* dialog);

    static int favoritesBeingKept_;
    lark::Layer* scene_;                          // not owned
    AlertViewDelegate* dialogDelegate_;           // not owned
    UIActionSheetAdapterDelegate* sheetDelegate_; // not owned
    SMMenu* menu_ = nullptr;                      // a child of the scene
    int lastShareTag_ = 0;
    Config config_;
    KelSystemFunction bridge_;
    lark::Texture2D* keptPhoto_ = nullptr;        // the last favorite's picture, retained
    KelSystemFunction* device_ = &bridge_;        // not owned unless it is bridge_
    // What a photo's completion holds to find out whether the bar is still on its scene;
    // renewed when the scene leaves.
    std::shared_ptr<ShareBar*> onScene_ = std::make_shared<ShareBar*>(this);
};
