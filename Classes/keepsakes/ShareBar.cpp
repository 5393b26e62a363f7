/*
 * Turns presses on three corner buttons into dialogs, a share sheet or a photo, and carries each
 * photo from capture to its outcome. Capture is synchronous: overlays are hidden, the scene is
 * drawn into a render texture, and its pixels are read back into an image. The worker then encodes
 * and writes that image, and a completion callback releases it and reports the result. Callbacks
 * hold a weak reference to a token owned by the bar and check it before touching the bar, since
 * the scene may have left in between. A counter shared by all bars keeps two favorites from being
 * written at once.
 */
#include "keepsakes/ShareBar.h"

#include <cstdio>

#include "actions/Actions.h"
#include "base/Log.h"
#include "keepsakes/AlumnAdapter.h"
#include "keepsakes/FavManager.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/BlendFunc.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "shell/AlertViewDelegate.h"
#include "shell/Celebration.h"
#include "shell/GameController.h"
#include "shell/MyDialog.h"
#include "shell/NoticePictures.h"
#include "shell/ParentalGate.h"
#include "shell/ShowDialog.h"
#include "shell/SoundPlayer.h"
#include "support/Settings.h"
#include "support/Worker.h"
#include "utils/FileUtility.h"
#include "utils/IdleHint.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

// Static because every bar draws its file names from the same store: a bar on the next scene must
// also see a write begun by the previous one. It goes up just before the job is posted and down in
// the completion, not in the worker's write.
int ShareBar::favoritesBeingKept_ = 0;

// Hides the bar and the scene's named nodes for as long as it lives, then shows again exactly
// those it hid.
class ShareBar::PhotoHiding {
public:
    // The menu is null until addShareButtons has run, and a scene's list may hold null entries;
    // hide() accepts both.
    explicit PhotoHiding(const ShareBar& bar) {
        hide(bar.menu_);
        if (bar.config_.hiddenInPhotos)
            for (lark::Node* node : bar.config_.hiddenInPhotos()) hide(node);
        // Nor is what lies over the scene for the moment: a dialog opened while a photo waits
        // (home tapped in the half second after the sheet's answer), the grown-ups' gate, the
        // idle hint's hand, a celebration's dark layer and sparkles.
        hideOverlays(lark::Director::instance()->runningScene());
    }
    // Runs at the end of the block that holds the object, so the capture has to be finished inside
    // that block.
    ~PhotoHiding() {
        for (lark::Node* node : hidden_) node->setVisible(true);
    }
    // A copy would show the nodes again when it died, while the first object still needs them
    // hidden.
    PhotoHiding(const PhotoHiding&) = delete;
    PhotoHiding& operator=(const PhotoHiding&) = delete;

private:
    // Records only nodes that were showing, so one the scene had already hidden stays hidden
    // afterwards. A node met twice, say as a named node and again as an overlay, is already
    // invisible the second time and is recorded once.
    void hide(lark::Node* node) {
        if (!node || !node->isVisible()) return;
        node->setVisible(false);
        hidden_.push_back(node);
    }
    // Walks the tree from the given node and stops descending at the first overlay on each branch,
    // because hiding a node takes its children out of the picture too.
    void hideOverlays(lark::Node* node) {
        if (!node) return;
        if (dynamic_cast<MyDialog*>(node) || dynamic_cast<ParentalGate*>(node) || dynamic_cast<IdleHint*>(node) ||
            Celebration::isPart(node))
            return hide(node);
        for (lark::Node* child : node->children()) hideOverlays(child);
    }

    // Plain pointers, not retained: the nodes must outlive this object, which holds as long as it
    // spans one synchronous capture.
    std::vector<lark::Node*> hidden_;
};

std::vector<std::string> ShareBar::pictures() { return {kHomeImage, kFavoriteImage, kShareImage, kMaskImage, kBoxImage}; }

// Adds nothing to the scene. The menu comes with addShareButtons, which reads the z-order from the
// config, so setConfig has to come before it.
ShareBar::ShareBar(lark::Layer* scene, AlertViewDelegate* dialogDelegate,
                   UIActionSheetAdapterDelegate* sheetDelegate)
    : scene_(scene), dialogDelegate_(dialogDelegate), sheetDelegate_(sheetDelegate) {}

// Calling sceneLeft() here covers a bar destroyed without its scene having announced that it
// leaves: the sheet forgets the delegate, and pending completions find their token expired. The
// kept photo's reference belongs to the bar and is given up last.
ShareBar::~ShareBar() {
    sceneLeft();
    if (keptPhoto_) keptPhoto_->release();
}

// --- the buttons ------------------------------------------------------------------------------

SMMenu* ShareBar::addShareButtons(lark::MenuItem::Callback onPress) {
    lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    // For a visible area of 1024 x 768 at origin (0, 0), home stands at (964, 708), favorite at
    // (864, 708) and share at (764, 708).
    lark::Vec2 home(origin.x + visible.width - kCornerInset, origin.y + visible.height - kCornerInset);
    lark::Vec2 favorite = home + lark::Vec2(-kButtonSpacing, 0);
    lark::Vec2 share = favorite + lark::Vec2(-kButtonSpacing, 0);

    // Holds onPress by reference, which is enough because the lambda is used only within this
    // call.
    auto button = [&onPress](const char* image, int tag, lark::Vec2 at) {
        lark::MenuItemSprite* item = NodeHelper::menuItemSprite(image);
        item->setCallback(onPress);
        item->setTag(tag);
        item->setPosition(at);
        return item;
    };
    lark::MenuItemSprite* homeItem = button(kHomeImage, kHomeTag, home);
    lark::MenuItemSprite* shareItem = button(kShareImage, kShareTag, share);
    lark::MenuItemSprite* favoriteItem = button(kFavoriteImage, kFavoriteTag, favorite);

    // The closing nullptr ends the variable argument list; without it the call would read past the
    // last item.
    menu_ = SMMenu::create(homeItem, shareItem, favoriteItem, nullptr);
    // With anchor and position at zero, the item positions worked out from the visible area hold
    // as they are.
    menu_->setAnchorPoint(lark::Vec2(0, 0));
    menu_->setPosition(0, 0);
    scene_->addChild(menu_, config_.menuZOrder);
    return menu_;
}

// The sender's tag chooses the action, and is remembered even when no case matches it. A sender
// that is not a node gets the music call and nothing more.
void ShareBar::onShareBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->selectGroundMusic();
    auto* node = dynamic_cast<lark::Node*>(sender);
    if (!node) return;
    lastShareTag_ = node->tag();
    lark::Size window = lark::Director::instance()->winSize();
    lark::log("the windowSize is %.2f, %.2f", window.width, window.height);

    switch (lastShareTag_) {
        case kHomeTag:
            // The button's tag doubles as the dialog's tag, by which
            // alertViewDidDismissWithButtonIndex recognises the answer.
            ShowDialog::getInstance()->showDilog(kStartOverTitle, kStartOverText, nullptr, kNoYesDialog,
                                                 kHomeTag, dialogDelegate_, scene_, NoticePictures::house());
            break;
        case kShareTag:
            UIActionSheetAdapter::getInstance()->showActionSheet("1", "2", sheetDelegate_);
            break;
        case kFavoriteTag: {
            // A photo that could not be kept must not be announced as kept.
            bool busy = isKeepingFavorite();
            bool started = takePhotoForFav([this](bool kept) {
                if (kept)
                    showFavoriteNotice();
                else
                    showNotice(AlumnAdapter::kFailedText);
            });
            // False has two causes, and busy tells them apart: a press during another write passes
            // silently, while a photo that could not be framed is reported at once. Failures after
            // the start arrive through the callback instead.
            if (!started && !busy) showNotice(AlumnAdapter::kFailedText);
            break;
        }
        default: break;
    }
}

void ShareBar::showNotice(const char* text) {
    // Carries the favorite tag, which the dismissal handler does not act on, so closing the notice
    // leads nowhere.
    ShowDialog::getInstance()->showDilog(kNoticeTitle, text, nullptr, kOkDialog, kFavoriteTag, dialogDelegate_,
                                         scene_);
}

void ShareBar::showFavoriteNotice() {
    MyDialog* dialog = ShowDialog::getInstance()->showDilog(kNoticeTitle, kFavoriteAddedText, nullptr, kOkDialog,
                                                            kFavoriteTag, dialogDelegate_, scene_,
                                                            NoticePictures::photo(keptPhoto_));
    if (!dialog || !dialog->getPicture()) return;
    // Runs on the dialog, which the callback gets back as its argument, so the bar keeps no
    // pointer to it. The wait covers the opening animation plus half a second to look at the
    // photo.
    dialog->runAction(lark::Sequence::create({
        lark::DelayTime::create(MyDialog::kOpenDuration + kFlightWait),
        lark::CallFuncN::create([this](lark::Node* d) { flyIntoFavorites(d); }),
    }));
}

// The button is looked up again at take-off. Both ends of the flight go through world coordinates
// into the dialog's space, because the copy becomes the dialog's child while the button belongs to
// the scene's menu.
void ShareBar::flyIntoFavorites(lark::Node* dialogNode) {
    auto* dialog = dynamic_cast<MyDialog*>(dialogNode);
    lark::Node* button = menu_ ? menu_->getChildByTag(kFavoriteTag) : nullptr;
    if (!dialog || !button || !keptPhoto_) return;
    lark::Node* picture = dialog->getPicture();
    lark::Size size = picture->contentSize();
    lark::Vec2 from = dialog->convertToNodeSpace(picture->convertToWorldSpace({size.width / 2, size.height / 2}));
    lark::Vec2 to = dialog->convertToNodeSpace(IdleHint::worldCentre(button));
    lark::Sprite* copy = lark::Sprite::createWithTexture(keptPhoto_);
    if (!copy) return;
    // Over the dim and the panel: the copy leaves the panel and flies to the button.
    copy->setPosition(from);
    copy->setScale(picture->scale());
    dialog->addChild(copy, 1);
    // The copy shrinks to 60% of the button's width: a 90-point button and a 300-point picture
    // give 54 / 300 = 0.18. The fixed 0.1 avoids a division by zero.
    float small = size.width > 0 ? button->contentSize().width * 0.6f / size.width : 0.1f;
    copy->runAction(lark::Sequence::create({
        lark::Spawn::create({lark::MoveTo::create(kFlight, to), lark::ScaleTo::create(kFlight, small)}),
        lark::CallFunc::create([button] {
            // The pulse runs on the button itself, so the copy's fade starts with it rather than
            // after it.
            button->runAction(lark::Sequence::create({lark::ScaleTo::create(0.12f, 1.25f), lark::ScaleTo::create(0.12f, 1)}));
        }),
        lark::FadeOut::create(0.15f),
        lark::RemoveSelf::create(),
    }));
}

// Only yes to the start-over question acts; no, and the answers to the notices, fall through.
void ShareBar::alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) {
    if (tag == kHomeTag && buttonIndex == kYesButton) GameController::getInstance()->runMainScene(false);
}

void ShareBar::clickedButtonAtIndex(SHEETACTIONS action) {
    switch (action) {
        case SHEET_SEND_EMAIL:
            // The mail leaves the game: a grown-up answers first.
            ParentalGate::open(scene_, [this] { sendPhotoByMail(); });
            break;
        case SHEET_SAVE_TO_ALBUM: savePhotoToAlbum(); break;
        default: break;
    }
}

void ShareBar::sceneLeft() {
    UIActionSheetAdapter::getInstance()->forgetDelegate(sheetDelegate_);
    // The bar holds the only strong reference to the token, so replacing it expires each weak
    // reference taken by a photo still being written. Photos taken after this get the new token
    // and count as on the scene again.
    onScene_ = std::make_shared<ShareBar*>(this);
}

// --- photos -----------------------------------------------------------------------------------

lark::RenderTexture* ShareBar::photographScene(int width, int height, lark::Vec2 corner) {
    lark::RenderTexture* photo = lark::RenderTexture::create(width, height);
    if (!photo) {
        lark::log("ShareBar: no %dx%d render texture for the photo", width, height);
        return nullptr;
    }
    // The texture's first pixel is world (0, 0); the scene is shifted for the photo so that
    // `corner` lands there instead.
    lark::Scene* scene = lark::Director::instance()->runningScene();
    lark::Vec2 place = scene ? scene->position() : lark::Vec2();
    // With the corner at (100, 0) and the scene at (0, 0), the scene is drawn at (-100, 0), so
    // world x 100 falls in the texture's first column. The old place is restored before returning,
    // so no frame shows the shift.
    if (scene) scene->setPosition(place - corner);
    photo->begin();
    photo->drawNode(scene);
    photo->end();
    if (scene) scene->setPosition(place);
    // Smooth sampling matters for the favorites photo, which makeFramedPhoto draws again at
    // another scale.
    photo->texture()->setAntiAliasTexParameters();
    return photo;
}

lark::RenderTexture* ShareBar::takePhotoForAlumb() {
    lark::View* view = lark::Director::instance()->view();
    if (!view) {
        lark::log("ShareBar: no view, so no photo of the screen");
        return nullptr;
    }
    // The screen in design points: on a screen whose shape differs from the design area's,
    // the visible part of the scene starts at the visible origin, not at (0, 0).
    lark::Size frame = view->frameSize();
    // Screen pixels divided by the view's scale: a 1920 x 1080 frame at scale 2 gives a photo of
    // 960 x 540. Fractions are cut off.
    int width = static_cast<int>(frame.width / view->scaleX());
    int height = static_cast<int>(frame.height / view->scaleY());
    // Stays alive until the return value has been made, so the nodes come back only after the
    // drawing.
    PhotoHiding hiding(*this);
    return photographScene(width, height, view->visibleOrigin());
}

namespace {

// The store may have moved on while the photo was written (a favorite removed in the
// gallery): the photo then takes the name the store gives now, so that its entry names it.
bool keepWrittenFavorite(const std::string& written) {
    // Called from the completion, once the file exists. The rename comes before addFavItem, so an
    // entry is added only for a file already standing under its name.
    FavManager* favorites = FavManager::getInstance();
    std::string path = favorites->getfavItemName();
    if (path != written && std::rename(written.c_str(), path.c_str()) != 0) {
        lark::log("ShareBar: the favorites photo %s could not become %s; it is not kept", written.c_str(),
                  path.c_str());
        return false;
    }
    lark::Trace::line("file", path);
    return favorites->addFavItem(path);
}

}  // namespace

// Framing and the notice's texture are done here, on the calling thread; only the PNG encoding
// goes to the worker. A true result means the write has begun, not that the favorite is kept: that
// is what the callback tells.
bool ShareBar::takePhotoForFav(std::function<void(bool kept)> kept) {
    // Both would be handed the same name.
    if (isKeepingFavorite()) {
        lark::log("ShareBar: a favorite is still being written; this one is not taken");
        return false;
    }
    lark::Image* framed = makeFramedPhoto();
    if (!framed) return false;
    // The notice shows it once it is kept.
    auto* picture = new lark::Texture2D();
    // The new texture carries one reference, which either passes to keptPhoto_ in place of the
    // previous photo's or is dropped at once.
    if (picture->initWithImage(*framed)) {
        if (keptPhoto_) keptPhoto_->release();
        keptPhoto_ = picture;
    } else {
        picture->release();
    }
    std::string path = FavManager::getInstance()->getfavItemName();
    // Shared by both lambdas to carry the worker's result to the completion, which runs after the
    // write has ended.
    auto written = std::make_shared<bool>(false);
    std::weak_ptr<ShareBar*> onScene = onScene_;
    ++favoritesBeingKept_;
    lark::Worker::instance()->post(
        [framed, path, written] { *written = framed->savePng(path, true); },
        [framed, path, written, onScene, kept] {
            // Releasing the image and lowering the counter come before any early return; otherwise
            // a scene that left during the write would block favorites on every later bar.
            framed->release();
            --favoritesBeingKept_;
            bool isKept = false;
            if (*written) isKept = keepWrittenFavorite(path);
            else lark::log("ShareBar: the favorites photo could not be written to %s; it is not kept", path.c_str());
            // The entry has been stored by now. Only the callback is withheld, since it may use a
            // bar that no longer exists.
            if (onScene.expired()) {
                lark::log("ShareBar: the favorites notice is dropped, its scene has gone");
                return;
            }
            if (kept) kept(isKept);
        });
    return true;
}

// The scene shrunk into the window of the favorites box. The mask is opaque outside that
// window: pass 1 erases everything there, leaving the photo in the window only; pass 2 draws
// the box with that result over it, so the frame surrounds the photo.
lark::Image* ShareBar::makeFramedPhoto() {
    lark::Size content = scene_->contentSize();
    lark::RenderTexture* shot;
    {
        // The inner block brings the hidden nodes back as soon as the scene is drawn, before the
        // early returns below.
        PhotoHiding hiding(*this);
        shot = photographScene(static_cast<int>(content.width), static_cast<int>(content.height), lark::Vec2());
    }
    lark::Sprite* mask = lark::Sprite::create(kMaskImage);
    lark::Sprite* box = lark::Sprite::create(kBoxImage);
    if (!shot || !mask || !box) {
        lark::log("ShareBar: the favorites photo cannot be framed");
        return nullptr;
    }
    lark::Sprite* photo = lark::Sprite::createWithTexture(shot->texture());
    // A render texture's rows run bottom to top, so the sprite is flipped to stand upright.
    photo->setFlipY(true);
    float side = config_.photoFit == Config::PhotoFit::Height ? content.height : content.width;
    // Fitting by height, a scene of 1024 x 768 is scaled by 502 / 768, about 0.65, and becomes
    // some 669 wide; the mask cuts what exceeds the window. An empty scene keeps scale 1.
    photo->setScale(side > 0 ? kFavoritePhotoSpan / side : 1);

    lark::Size maskSize = mask->contentSize();
    // A configured size counts only when both sides are positive; a single zero falls back to the
    // mask's size.
    lark::Size size = config_.frameSize.width > 0 && config_.frameSize.height > 0 ? config_.frameSize : maskSize;
    lark::RenderTexture* canvas =
        lark::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas) {
        lark::log("ShareBar: no render texture for the favorites photo");
        return nullptr;
    }
    lark::Vec2 middle(maskSize.width / 2, maskSize.height / 2);
    mask->setBlendFunc(lark::BlendFunc::erase());
    mask->setPosition(middle);
    box->setPosition(middle);
    photo->setPosition(middle);

    canvas->begin();
    canvas->drawNode(box);
    canvas->drawNode(photo);
    // Drawn last, because it erases what is already on the canvas: box and photo both vanish
    // outside the window.
    canvas->drawNode(mask);
    canvas->end();

    // The result is copied into a texture of its own because the canvas is drawn into again below,
    // and a texture cannot be source and target of the same drawing.
    lark::Image* windowed = canvas->newImage(true);
    if (!windowed) return nullptr;
    auto* texture = new lark::Texture2D();
    // The image is in canvas pixels; the scale makes the sprite measure in points again. At scale
    // 2, 1200 pixels count as 600 points.
    texture->setContentScale(canvas->contentScale());
    bool uploaded = texture->initWithImage(*windowed);
    windowed->release();
    lark::Sprite* inner = uploaded ? lark::Sprite::createWithTexture(texture) : nullptr;
    texture->release();
    if (!inner) {
        lark::log("ShareBar: the framed photo's window could not be uploaded");
        return nullptr;
    }
    inner->setPosition(middle);
    // As the box's child, the window picture is drawn over it by the single drawNode(box) below.
    box->addChild(inner);

    canvas->begin();
    canvas->drawNode(box);
    canvas->end();
    // Kept one pixel per point, so the gallery of any run shows it at its size.
    return canvas->newImage(true, lark::RenderTexture::ImageSize::Points);
}

// --- sharing ----------------------------------------------------------------------------------

void ShareBar::sendPhotoByMail() {
    std::string storage = FileUtility::getStoragePath();
    // True for an empty path and for one made of slashes alone, such as "/", where the photo would
    // land at the root of the file system.
    if (storage.find_first_not_of('/') == std::string::npos) {
        lark::log("ShareBar: no storage path for the e-mail photo; nothing is sent");
        return;
    }
    std::string path;
    FileUtility::get_file_path(storage, kMailPhotoName, path);
    lark::RenderTexture* shot = takePhotoForAlumb();
    lark::Image* image = shot ? shot->newImage(true, lark::RenderTexture::ImageSize::Points) : nullptr;
    if (!image) {
        lark::log("ShareBar: the e-mail photo could not be written to %s; nothing is sent", path.c_str());
        return;
    }
    // Subject and body are fixed at the press, so a later setConfig does not change a mail already
    // on its way.
    std::string subject = config_.mailSubject;
    std::string body = config_.mailBody.empty() ? storeLinkBody(storePageAddress()) : config_.mailBody;
    auto written = std::make_shared<bool>(false);
    std::weak_ptr<ShareBar*> onScene = onScene_;
    lark::Worker::instance()->post(
        [image, path, written] { *written = image->savePng(path, false); },
        [this, image, path, written, onScene, subject, body] {
            // Comes first so that each way out of the completion frees the image.
            image->release();
            // An older photo left at the path must not go out in place of this one.
            if (!*written) {
                lark::log("ShareBar: the e-mail photo could not be written to %s; nothing is sent", path.c_str());
                return;
            }
            lark::Trace::line("file", path);
            // This check must precede device_, the first use of the bar here: the captured pointer
            // is good only while the token lives.
            if (onScene.expired()) {
                lark::log("ShareBar: the e-mail is not handed on, its scene has gone");
                return;
            }
            device_->sendEmailAndFilePic(subject, body, path);
        },
        kScreenPhotoSettleFrames);
}

// Unlike the mail, a photo that could not be made does not stop here: the null image goes on to
// writeToAlumn, and the outcome is reported like any other.
void ShareBar::savePhotoToAlbum() {
    lark::RenderTexture* shot = takePhotoForAlumb();
    lark::Image* image = shot ? shot->newImage(true, lark::RenderTexture::ImageSize::Points) : nullptr;
    std::string path = AlumnAdapter::albumPath(FileUtility::getStoragePath());
    auto saved = std::make_shared<bool>(false);
    std::weak_ptr<ShareBar*> onScene = onScene_;
    lark::Worker::instance()->post(
        [image, path, saved] { *saved = AlumnAdapter::writeToAlumn(image, path); },
        [this, image, path, saved, onScene] {
            if (image) image->release();
            // The gallery still hears of the photo; only the alert is the scene's.
            bool onItsScene = !onScene.expired();
            // Serves in place of device_ when the scene has gone, since device_ is a member of a
            // bar that may be destroyed. The conditional reads the member only while the token
            // lives.
            KelSystemFunction bridge;
            AlumnAdapter::reportToAlumn(*saved, path, onItsScene ? *device_ : bridge, onItsScene);
        },
        kScreenPhotoSettleFrames);
}

std::string ShareBar::storePageAddress() {
    std::string address = lark::Settings::instance()->getString(kStorePageKey);
    return address.empty() ? kDefaultStorePage : address;
}

namespace {
// The address comes from the settings file: written into HTML it is text, never markup.
std::string escapedForHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the original characters, so the ampersand that begins an inserted entity is
    // not escaped again. Quotes are included because the result also stands inside a quoted
    // attribute.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}
}  // namespace

std::string ShareBar::storeLinkBody(const std::string& address) {
    // Straight double quotes: mail readers see no link in an attribute quoted otherwise.
    const std::string safe = escapedForHtml(address);
    return " <p><a href=\"" + safe + "\">" + safe + "</a></p>";
}
