/*
 * Builds the panel as a frame sprite with the labels, the menu and an optional picture as its
 * children, so scaling the frame alone opens and closes them together. The dialog receives the
 * touches and passes one on to the menu only if the menu claimed its beginning. A button or the
 * back key shrinks the frame first and then runs dismiss, onBack or justDismiss, each of which
 * goes through close() before anyone outside is told. The text and picture setters need a
 * successful init, since they use the labels and the frame unchecked.
 */
#include "shell/MyDialog.h"

#include <algorithm>
#include <cstdint>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "shell/KeypadDispatchCenter.h"
#include "shell/SoundPlayer.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {

const lark::Color4B kDimColour{0, 0, 0, 150};
// Dark brown text: white would vanish on the cream panel.
const lark::Color3B kTextColour{92, 58, 38};
const char* const kFrameImage = "dialog/frame.png";
const char* const kNoImage = "dialog/btn_no.png";
const char* const kYesImage = "dialog/btn_yes.png";
constexpr float kTitleFontSize = 40;
constexpr float kContentFontSize = 38;
// With a picture: the picture's band over the words' band, as shares of the panel, both under
// the frame's heart.
constexpr float kPictureBandMiddle = 0.68f;
// The picture spans 0.545 to 0.815 of the panel's height and the words 0.31 to 0.53, so the two
// bands do not meet.
constexpr float kPictureBandHeight = 0.27f;
constexpr float kWordsBandMiddle = 0.42f;
constexpr float kWordsBandHeight = 0.22f;
constexpr float kBandWidth = 0.85f;

// Packs a small id into the user-data pointer; onClick casts it back to a number and never
// dereferences it.
void* identity(int id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

}  // namespace

MyDialog* MyDialog::create(lark::Size size, void* userData, int mode) {
    auto* dialog = new MyDialog();
    // These are set before init(), which reads the mode to choose the buttons.
    dialog->m_size = size;
    dialog->m_pUserData = userData;
    dialog->m_mode = mode;
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool MyDialog::init() {
    if (!lark::LayerColor::initWithColor(kDimColour)) return false;

    m_pFrame = NodeHelper::AddSprite(kFrameImage, this, 0, lark::Node::kInvalidTag);
    m_pFrame->setPosition(KelVisibleRect::getCenterOfScene());
    lark::log("the position is %.2f, %.2f", m_pFrame->positionX(), m_pFrame->positionY());
    const lark::Size frame = m_pFrame->contentSize();

    m_pTitle = lark::Label::create("", kFont, kTitleFontSize, lark::Size(),
                                   lark::TextAlignment::Center,
                                   lark::VerticalTextAlignment::Center);
    if (!m_pTitle) return false;
    m_pTitle->setPosition({frame.width * 0.5f, frame.height * 0.88f});
    m_pTitle->setColor(kTextColour);
    m_pFrame->addChild(m_pTitle);

    m_pContent = lark::Label::create("", kFont, kContentFontSize,
                                     lark::Size(frame.width * 0.85f, frame.height * 0.4f),
                                     lark::TextAlignment::Center);
    if (!m_pContent) return false;
    m_pContent->setPosition({frame.width * 0.5f, frame.height * 0.55f});
    m_pContent->setColor(kTextColour);
    m_pFrame->addChild(m_pContent);

    lark::MenuItemSprite* no = NodeHelper::menuItemSprite(kNoImage);
    if (!no) return false;
    no->setTarget(this, &MyDialog::onClick);
    no->setUserData(identity(kNoButton));
    // The one-button notice reuses the no item with another image. It keeps the kNoButton
    // identity, so its press ends in dismiss().
    if (m_mode == kModeOk) {
        NodeHelper::changeMenuitemSprite(kOkImage, no);
        no->setPosition({frame.width * 0.5f, kButtonY});
        m_pMenu = lark::Menu::create(no, nullptr);
    } else {
        lark::MenuItemSprite* yes = NodeHelper::menuItemSprite(kYesImage);
        if (!yes) return false;
        yes->setTarget(this, &MyDialog::onClick);
        yes->setUserData(identity(kYesButton));
        // Half a button plus the gap puts the inner edges kButtonGap from the centre line: a
        // button 100 wide gives 60, and its inner edge lies at 60 - 50 = 10. The no button's width
        // serves for both.
        const float offset = no->contentSize().width * 0.5f + kButtonGap;
        no->setPosition({frame.width * 0.5f - offset, kButtonY});
        yes->setPosition({frame.width * 0.5f + offset, kButtonY});
        m_pMenu = lark::Menu::create(no, yes, nullptr);
    }
    if (!m_pMenu) return false;
    m_pMenu->setPosition({0, 0});
    m_pMenu->setTouchPriority(kButtonTouchPriority);
    // Modal: the newest dialog's buttons stand over an older dialog's at the same priority.
    m_pMenu->setTouchModal(true);
    m_pFrame->addChild(m_pMenu);

    m_pFrame->setScale(0);
    m_pFrame->runAction(lark::ScaleTo::create(kOpenDuration, 1));

    // Registered as the last step, so an init that failed above has left nothing in the router.
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    return true;
}

void MyDialog::setContentText(const char* text) { m_pContent->setString(text ? text : ""); }

void MyDialog::setTitleText(const char* text) { m_pTitle->setString(text ? text : ""); }

// The middle is a share of the height, so half the band comes off to give the lower edge. A frame
// of 600 by 400 gives a width of 510, a height of 108, x = 45 and y = 272 - 54 = 218.
lark::Rect MyDialog::pictureBand() const {
    lark::Size frame = m_pFrame->contentSize();
    float w = frame.width * kBandWidth, h = frame.height * kPictureBandHeight;
    return {(frame.width - w) / 2, frame.height * kPictureBandMiddle - h / 2, w, h};
}

void MyDialog::setPicture(lark::Node* picture) {
    if (m_pPicture) m_pPicture->removeFromParentAndCleanup(true);
    m_pPicture = picture;
    lark::Size frame = m_pFrame->contentSize();
    // Without a picture the words go back to the size and place init() gave them, so a picture can
    // be taken away again.
    if (!picture) {
        m_pContent->setFontSize(kContentFontSize);
        m_pContent->setDimensions(lark::Size(frame.width * kBandWidth, frame.height * 0.4f));
        m_pContent->setPosition({frame.width * 0.5f, frame.height * 0.55f});
        return;
    }
    // Fitted into its band, never enlarged.
    lark::Rect band = pictureBand();
    lark::Size size = picture->contentSize();
    float fit = 1;
    // A node without a size keeps scale 1, which avoids dividing by zero. In a band of 510 by 108,
    // a picture of 200 by 216 gets min(1, 2.55, 0.5) = 0.5.
    if (size.width > 0 && size.height > 0)
        fit = std::min({1.0f, band.size.width / size.width, band.size.height / size.height});
    picture->setScale(fit);
    picture->setAnchorPoint({0.5f, 0.5f});
    // Makes the position mean the picture's centre even for a node that was set to ignore its
    // anchor.
    picture->ignoreAnchorPointForPosition(false);
    picture->setPosition({band.midX(), band.midY()});
    m_pFrame->addChild(picture);
    m_pContent->setFontSize(kWordsUnderPictureSize);
    m_pContent->setDimensions(lark::Size(frame.width * kBandWidth, frame.height * kWordsBandHeight));
    m_pContent->setPosition({frame.width * 0.5f, frame.height * kWordsBandMiddle});
}

// --- touches: everything not on a button stops here -------------------------------------

bool MyDialog::onTouchBegan(lark::Touch* touch) {
    // The menu's answer decides whether the later events of this touch are passed on to it. The
    // dialog claims the touch either way, so one beside the buttons goes no further.
    m_bMenuTookTouch = m_pMenu->onTouchBegan(touch);
    return true;
}

void MyDialog::onTouchMoved(lark::Touch* touch) {
    if (m_bMenuTookTouch) m_pMenu->onTouchMoved(touch);
}

void MyDialog::onTouchEnded(lark::Touch* touch) {
    if (m_bMenuTookTouch) m_pMenu->onTouchEnded(touch);
    m_bMenuTookTouch = false;
}

void MyDialog::onTouchCancelled(lark::Touch* touch) {
    // A touch handed to the menu would otherwise keep it tracking for good.
    if (m_bMenuTookTouch) m_pMenu->onTouchCancelled(touch);
    m_bMenuTookTouch = false;
}

// --- closing ------------------------------------------------------------------------------

void MyDialog::onClick(lark::Ref* sender) {
    if (!m_pMenu->isEnabled()) return;
    m_pMenu->setEnabled(false);   // a second press is ignored
    SoundPlayer::getInstance()->selectGroundMusic();
    auto* item = dynamic_cast<lark::Node*>(sender);
    // A sender that is not a node counts as the no button, so it ends in the negative answer.
    const intptr_t id = item ? reinterpret_cast<intptr_t>(item->userData()) : kNoButton;
    // The answer is chosen now, but the callback hears it only when the shrink has ended.
    m_pFrame->runAction(lark::Sequence::create({
        lark::ScaleTo::create(kCloseDuration, 0),
        id == kNoButton ? lark::CallFunc::create(this, &MyDialog::dismiss)
                        : lark::CallFunc::create(this, &MyDialog::onBack),
    }));
}

void MyDialog::keyBackClicked() {
    m_pFrame->runAction(lark::Sequence::create({
        lark::ScaleTo::create(kCloseDuration, 0),
        lark::CallFunc::create(this, &MyDialog::justDismiss),
    }));
}

void MyDialog::close() {
    // The destructor would drop the entry too, but only once the object is freed; removing it here
    // gives the back key to the previous receiver at once.
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
    // The parent's release goes through the autorelease pool: this object lives to the
    // end of the frame, so the callback below may still read it.
    removeFromParentAndCleanup(true);
}

void MyDialog::justDismiss() {
    // The hook is moved into a local before closing, so it runs without touching this object, and
    // whatever it opens finds this dialog already off the router.
    std::function<void()> hook = std::move(m_onClosedUnanswered);
    close();
    if (hook) hook();
}

void MyDialog::dismiss() {
    // Closing comes first, so the callback can open another dialog without this one still in the
    // parent or the router.
    close();
    if (m_pCallback) m_pCallback->onNegativeClick(m_pUserData);
}

void MyDialog::onBack() {
    close();
    if (m_pCallback) m_pCallback->onPositiveClick(m_pUserData);
}
