#pragma once
// The modal dialog: a dimmed screen, a framed panel that pops in, a line of text and either
// a no and a yes button (any mode but 1) or one OK button (mode 1). The buttons speak without
// words: a cross, a tick, and for OK a tick too.
//
// A dialog can also say itself in a picture (`setPicture`: the house of the start-over
// question, the door of the quit question, a locked card, a photo): it stands in the upper part
// of the panel and the words, still there for the parents, move below it in a smaller size.
//
// While open it claims every touch that its buttons do not take (priority −143, swallowing;
// its buttons ask first at −256), so nothing beneath reacts. Both listen as modal: the newest
// dialog is asked before anything else of its priority, and an older dialog beneath it hears
// no new touch until it has gone. Opening, it cancels the fingers claimed beneath it (a button
// held down does not fire on its lift; a drag ends as an interruption). It is the newest
// back-key receiver from its initialisation until it closes. While it is open no idle hint
// shows. A button press clicks, disables the buttons,
// shrinks the panel in kCloseDuration and then closes the dialog and tells the callback
// (no/OK: negative, yes: positive). The back key shrinks and closes it without telling
// anything, the buttons staying usable meanwhile.
//
// Ownership: the dialog owns its panel, labels and menu (children); it points to its
// callback (or owns it, given with keepCallback) and carries its user data without looking at
// it. Its parent owns it. If the parent goes away while the dialog is open, the dialog leaves
// the router as it is destroyed.
//
//     MyDialog* dialog = MyDialog::create(lark::Size(600, 330), nullptr, 2);
//     dialog->setCallback(this);
//     dialog->setContentText("Are you sure?");
//     dialog->setPicture(lark::Sprite::create("guide/house.png"));
//     layer->addChild(dialog, 9999);
#include <functional>
#include <memory>

#include "base/Geometry.h"
#include "shell/DialogCallback.h"
#include "shell/KeypadDelegate.h"
#include "shell/ModalPanel.h"

namespace lark {
class Label;
class Menu;
class Sprite;
}

class MyDialog : public ModalPanel, public KeypadDelegate {
public:
    static constexpr int kTouchPriority = -143;
    static constexpr int kButtonTouchPriority = -256;
    static constexpr float kOpenDuration = 0.3f;
    static constexpr float kCloseDuration = 0.3f;
    static constexpr float kButtonY = 75;
    static constexpr float kButtonGap = 10;   // from the centre line to each button's edge
    static constexpr int kModeOk = 1;
    /// The identities the buttons carry as user data.
    static constexpr int kNoButton = 1;
    static constexpr int kYesButton = 2;
    /// The one button of a notice: a tick, the word "OK" gone.
    static constexpr const char* kOkImage = "dialog/btn_tick.png";
    /// With a picture, the words are set this big, in the band under it.
    static constexpr float kWordsUnderPictureSize = 28;

    static MyDialog* create(lark::Size size, void* userData, int mode);
    bool init() override;

    void keyBackClicked() override;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    void onTouchEnded(lark::Touch* touch) override;
    void onTouchCancelled(lark::Touch* touch) override;

    virtual void setContentText(const char* text);
    virtual void setTitleText(const char* text);
    /// The picture that says the message (null: none), fitted into `pictureBand()` of the
    /// panel; the dialog owns it. The words shrink into the band under it.
    void setPicture(lark::Node* picture);
    lark::Node* getPicture() const { return m_pPicture; }
    /// Where a picture stands in the panel (panel points).
    lark::Rect pictureBand() const;

    void setCallback(DialogCallback* callback) { m_pCallback = callback; }
    /// Makes `callback` this dialog's callback and keeps it for the dialog's life.
    void keepCallback(std::unique_ptr<DialogCallback> callback) {
        m_pCallback = callback.get();
        m_ownedCallback = std::move(callback);
    }
    DialogCallback* getCallback() const { return m_pCallback; }

    /// Leaves the router and the parent, then tells the callback: negative.
    void dismiss();
    /// The same, telling the callback: positive.
    void onBack();
    /// Leaves the router and the parent; tells the callback nothing, but runs the
    /// closed-unanswered hook, if one is set.
    void justDismiss();
    /// Run when the back key closes the dialog: whoever paused for the question can go on.
    void setOnClosedUnanswered(std::function<void()> hook) { m_onClosedUnanswered = std::move(hook); }

    lark::Menu* getMenu() const { return m_pMenu; }
    lark::Sprite* getFrame() const { return m_pFrame; }
    lark::Label* getTitleLabel() const { return m_pTitle; }
    lark::Label* getContentLabel() const { return m_pContent; }
    lark::Size getSize() const { return m_size; }
    int getMode() const { return m_mode; }
    void* getUserData() const { return m_pUserData; }

protected:
    int modalPriority() const override { return kTouchPriority; }

private:
    MyDialog() = default;
    void onClick(lark::Ref* sender);
    void close();

    lark::Menu* m_pMenu = nullptr;       // a child of the frame
    lark::Sprite* m_pFrame = nullptr;    // a child
    lark::Label* m_pTitle = nullptr;     // a child of the frame
    lark::Label* m_pContent = nullptr;   // a child of the frame
    lark::Node* m_pPicture = nullptr;    // a child of the frame, or null
    bool m_bMenuTookTouch = false;
    DialogCallback* m_pCallback = nullptr;
    std::unique_ptr<DialogCallback> m_ownedCallback;   // when kept with keepCallback
    lark::Size m_size;                   // stored only: the frame image sets the layout
    int m_mode = 0;
    void* m_pUserData = nullptr;
    std::function<void()> m_onClosedUnanswered;
};
