#pragma once
// Opens the game's dialogs and reports the pressed button to the caller's delegate.
//
// `showDilog` remembers one delegate and one tag (replacing the previous ones), opens a
// MyDialog over `parent` and is that dialog's callback. When a button closes it, the stored
// delegate hears `alertViewDidDismissWithButtonIndex(tag, 0 for no/OK, 1 for yes)` and the
// delegate and tag are cleared, so an answer is delivered at most once. A dialog closed by
// the back key reports nothing and clears nothing. Opening a second dialog before the first
// is answered sends the first one's answer to the second one's delegate and tag.
//
// Ownership: the dialog belongs to `parent`; the delegate is only pointed to. The title is
// accepted but never shown.
//
//     ShowDialog::getInstance()->showDilog("notitle", "Are you sure you want to start over?",
//                                          nullptr, 2, kStartOverTag, this, this);
//     void alertViewDidDismissWithButtonIndex(int tag, int index) override { ... }
#include <cstdint>

#include "AlertViewDelegate.h"
#include "DialogCallback.h"
#include "utils/SingleTon.h"

namespace lark { class Node; }
class MyDialog;

class ShowDialog : public SingleTon<ShowDialog>, public DialogCallback {
public:
    static constexpr int32_t kNoTag = -1;
    static constexpr int kDialogZOrder = 9999;
    static constexpr float kDialogWidth = 600;
    static constexpr float kDialogHeight = 330;

    /// Opens the dialog and returns it (null, logged, without a parent or when it cannot be
    /// built). `mode` 1: one OK button; otherwise no and yes.
    MyDialog* showDilog(const char* title, const char* content, void* userData, int mode,
                        int tag, AlertViewDelegate* delegate, lark::Node* parent);

    void onNegativeClick(void* userData) override;
    void onPositiveClick(void* userData) override;

    AlertViewDelegate* getDelegate() const { return m_pDelegate; }
    int32_t getTag() const { return m_tag; }

private:
    friend class SingleTon<ShowDialog>;
    ShowDialog() = default;
    void report(int buttonIndex);

    AlertViewDelegate* m_pDelegate = nullptr;   // not owned
    int32_t m_tag = kNoTag;
};
