/*
 * Builds a modal-style question over a parent node and turns its two button callbacks into one
 * indexed answer. The delegate and tag of the latest request are shared state: opening stores
 * them, and the first reported answer uses them up.
 */
#include "ShowDialog.h"

#include <string>

#include "MyDialog.h"
#include "base/Log.h"
#include "utils/KelVisibleRect.h"

MyDialog* ShowDialog::showDilog(const char* /*title*/, const char* content, void* userData,
                                int mode, int tag, AlertViewDelegate* delegate,
                                lark::Node* parent) {
    m_pDelegate = delegate;
    m_tag = tag;
    if (!parent) {
        lark::log("ShowDialog: no parent for the dialog \"%s\"", content ? content : "");
        return nullptr;
    }
    MyDialog* dialog = MyDialog::create(lark::Size(kDialogWidth, kDialogHeight), userData, mode);
    if (!dialog) {
        lark::log("ShowDialog: the dialog \"%s\" could not be built", content ? content : "");
        return nullptr;
    }
    dialog->setCallback(this);
    dialog->setTitleText("");
    dialog->setContentText(content);
    // With the anchor point respected and set to the middle, the position below places the
    // dialog's centre, so its 600 by 330 box reaches 300 to each side and 165 up and down.
    dialog->ignoreAnchorPointForPosition(false);
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setPosition(namespaceKel::KelVisibleRect::getCenterOfScene());
    parent->addChild(dialog, kDialogZOrder);
    lark::Trace::line("dialog", content ? content : "");
    return dialog;
}

// The user data is ignored here; the stored tag alone tells the delegate which question was
// answered.
void ShowDialog::onNegativeClick(void*) { report(0); }

void ShowDialog::onPositiveClick(void*) { report(1); }

// Without a delegate, either because none was given or because an answer was already delivered,
// only the tag is reset.
void ShowDialog::report(int buttonIndex) {
    if (!m_pDelegate) {
        m_tag = kNoTag;
        return;
    }
    // Cleared before the call, so a delegate that opens the next dialog from its answer keeps
    // that dialog's delegate and tag.
    AlertViewDelegate* delegate = m_pDelegate;
    const int32_t tag = m_tag;
    m_pDelegate = nullptr;
    m_tag = kNoTag;
    lark::Trace::line("button", std::to_string(tag) + " " + std::to_string(buttonIndex));
    delegate->alertViewDidDismissWithButtonIndex(tag, buttonIndex);
}
