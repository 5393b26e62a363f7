#pragma once
// The device's native two-item share sheet, and who hears the player's choice.
//
// `showActionSheet` asks the host for a sheet with the items "Save to Photos" and "Send via
// E-mail" (the two texts given are only logged) and remembers the delegate. The host's answer
// comes back as the notification "actionsheetEvent" carrying the index as decimal text; half a
// second later, through an action on the scene running at that moment, the delegate hears
// `clickedButtonAtIndex` with that number (text that is no number reads as 0). The host answers
// 2 for "Save to Photos", 1 for "Send via E-mail" and 0 for a cancel.
//
// The delegate stays remembered after an answer, until the next sheet replaces it or its scene
// leaves the stage and calls `forgetDelegate`: an answer that comes later then reaches nobody.
// If the scene changes during the half second, the pending delivery goes with the old scene.
//
// Ownership: a process-wide object, made on first use and never deleted. The delegate is only
// pointed to.
//
//     UIActionSheetAdapter::getInstance()->showActionSheet("1", "2", this);
//     void clickedButtonAtIndex(SHEETACTIONS action) override {
//         if (action == SHEET_SAVE_TO_ALBUM) saveToAlbum();
//     }
//     void onExit() override { UIActionSheetAdapter::getInstance()->forgetDelegate(this); ... }
#include <string>

#include "base/Ref.h"

/// The answers of the share sheet. Any other number may arrive (it means nothing).
enum SHEETACTIONS : int {
    SHEET_CANCEL = 0,
    SHEET_SEND_EMAIL = 1,
    SHEET_SAVE_TO_ALBUM = 2,
};

/// Hears the item the player chose in the share sheet.
class UIActionSheetAdapterDelegate {
public:
    virtual ~UIActionSheetAdapterDelegate() = default;
    virtual void clickedButtonAtIndex(SHEETACTIONS /*action*/) {}
};

class UIActionSheetAdapter : public lark::Ref {
public:
    static constexpr const char* kSaveToPhotosItem = "Save to Photos";
    static constexpr const char* kSendByMailItem = "Send via E-mail";
    /// Seconds between the host's answer and the delegate hearing it.
    static constexpr float kAnswerDelay = 0.5f;

    static UIActionSheetAdapter* getInstance();

    /// Asks the host for the share sheet; `delegate` hears the answer.
    void showActionSheet(const char* item1, const char* item2, UIActionSheetAdapterDelegate* delegate);
    /// The host's answer (a lark::String): delivered after kAnswerDelay on the running scene.
    void onJnidelegateNotify(lark::Ref* text);
    /// Hands the answer, read as a decimal number, to the delegate if one is stored.
    void dismissActionSheet(const std::string& text);
    /// Forgets `delegate` if it is the one stored; its scene is leaving.
    void forgetDelegate(const UIActionSheetAdapterDelegate* delegate);

    UIActionSheetAdapterDelegate* getDelegate() const { return m_pDelegate; }

private:
    UIActionSheetAdapter();
    ~UIActionSheetAdapter() override;

    UIActionSheetAdapterDelegate* m_pDelegate = nullptr;   // not owned
};
