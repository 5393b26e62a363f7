/*
 * Opens message dialogs and passes each answer to the delegate named for that dialog. showDilog()
 * gives every dialog its own Question; a click on it goes to report() on the shared ShowDialog,
 * which forgets the newest question if it is the one answered and then calls the delegate.
 * Delegates are plain pointers, so each must stay alive while its dialog can still be answered.
 */
#include "shell/ShowDialog.h"

#include <memory>
#include <string>

#include "base/Log.h"
#include "shell/MyDialog.h"
#include "utils/KelVisibleRect.h"

namespace {

// One dialog's question: the delegate and tag it answers, whatever dialog opens after it.
class Question : public DialogCallback {
public:
    Question(AlertViewDelegate* delegate, int32_t tag) : delegate_(delegate), tag_(tag) {}
    void onNegativeClick(void*) override { answer(0); }
    void onPositiveClick(void*) override { answer(1); }

private:
    void answer(int buttonIndex) {
        AlertViewDelegate* delegate = delegate_;
        delegate_ = nullptr;   // at most once
        // A second click gets here with a null delegate, and report() then calls nobody. The this
        // pointer serves only as an identity to compare.
        ShowDialog::getInstance()->report(this, delegate, tag_, buttonIndex);
    }
    AlertViewDelegate* delegate_;
    int32_t tag_;
};

}  // namespace

MyDialog* ShowDialog::showDilog(const char* /*title*/, const char* content, void* userData,
                                int mode, int tag, AlertViewDelegate* delegate,
                                lark::Node* parent, lark::Node* picture) {
    // Recorded before anything can fail, so after a null return getDelegate() and getTag() still
    // name this request.
    m_pDelegate = delegate;
    m_tag = tag;
    m_pQuestion = nullptr;
    if (!parent) {
        lark::log("ShowDialog: no parent for the dialog \"%s\"", content ? content : "");
        return nullptr;
    }
    MyDialog* dialog = MyDialog::create(lark::Size(kDialogWidth, kDialogHeight), userData, mode);
    if (!dialog) {
        lark::log("ShowDialog: the dialog \"%s\" could not be built", content ? content : "");
        return nullptr;
    }
    auto question = std::make_unique<Question>(delegate, tag);
    // Taken before the move below empties the unique_ptr.
    m_pQuestion = question.get();
    dialog->keepCallback(std::move(question));
    dialog->setTitleText("");
    dialog->setContentText(content);
    if (picture) dialog->setPicture(picture);
    // With the anchor in the middle and respected, the position set below is the dialog's centre.
    dialog->ignoreAnchorPointForPosition(false);
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setPosition(namespaceKel::KelVisibleRect::getCenterOfScene());
    parent->addChild(dialog, kDialogZOrder);
    lark::Trace::line("dialog", content ? content : "");
    return dialog;
}

// A click sent to the keeper itself answers the newest question. The values are passed as copies,
// so report() can clear the members and still use them.
void ShowDialog::onNegativeClick(void*) { report(m_pQuestion, m_pDelegate, m_tag, 0); }

void ShowDialog::onPositiveClick(void*) { report(m_pQuestion, m_pDelegate, m_tag, 1); }

void ShowDialog::report(const void* question, AlertViewDelegate* delegate, int32_t tag,
                        int buttonIndex) {
    // Cleared before the call, so a delegate that opens the next dialog from its answer keeps
    // that dialog's delegate and tag.
    if (question == m_pQuestion) {
        m_pDelegate = nullptr;
        m_tag = kNoTag;
        m_pQuestion = nullptr;
    }
    if (!delegate) return;
    lark::Trace::line("button", std::to_string(tag) + " " + std::to_string(buttonIndex));
    delegate->alertViewDidDismissWithButtonIndex(tag, buttonIndex);
}
