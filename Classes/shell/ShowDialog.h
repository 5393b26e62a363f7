#pragma once
// Opens the game's dialogs and reports the pressed button to the caller's delegate.
//
// `showDilog` opens a MyDialog over `parent` that answers the delegate and tag it was opened
// with: when a button closes it, that delegate hears `alertViewDidDismissWithButtonIndex(tag,
// 0 for no/OK, 1 for yes)`, once. Each open dialog keeps its own question, so a notice opened
// over a question and answered first leaves the question's delegate in place. The keeper also
// remembers the newest question's delegate and tag (`getDelegate`, `getTag`); they are cleared
// when that question is answered. A dialog closed by the back key reports nothing and clears
// nothing.
//
// Ownership: the dialog belongs to `parent`; the delegate is only pointed to. The title is
// accepted but never shown.
//
//     ShowDialog::getInstance()->showDilog("notitle", "Are you sure you want to start over?",
//                                          nullptr, 2, kStartOverTag, this, this,
//                                          NoticePictures::house());
//     void alertViewDidDismissWithButtonIndex(int tag, int index) override { ... }
#include <cstdint>

#include "shell/AlertViewDelegate.h"
#include "shell/DialogCallback.h"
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
    /// built). `mode` 1: one OK button; otherwise no and yes. `picture`, when given, says the
    /// message without words (MyDialog::setPicture); the dialog takes it.
    MyDialog* showDilog(const char* title, const char* content, void* userData, int mode,
                        int tag, AlertViewDelegate* delegate, lark::Node* parent,
                        lark::Node* picture = nullptr);

    void onNegativeClick(void* userData) override;
    void onPositiveClick(void* userData) override;

    AlertViewDelegate* getDelegate() const { return m_pDelegate; }
    int32_t getTag() const { return m_tag; }

    /// Tells `delegate` the answer to the question `question` (cleared from the newest
    /// question if it is that one). A null delegate hears nothing.
    void report(const void* question, AlertViewDelegate* delegate, int32_t tag, int buttonIndex);

private:
    friend class SingleTon<ShowDialog>;
    ShowDialog() = default;

    AlertViewDelegate* m_pDelegate = nullptr;   // not owned
    int32_t m_tag = kNoTag;
    const void* m_pQuestion = nullptr;   // the newest dialog's question, compared only
};
