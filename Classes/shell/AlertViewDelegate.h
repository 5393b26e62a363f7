#pragma once
// Who hears which button closed a dialog opened through ShowDialog.
//
// `tag` is the number the caller gave when it opened the dialog; `buttonIndex` is 0 for the
// no or OK button and 1 for yes. The dialog is already gone when this is called.
//
//     class MainMenu : public GameLayerBase, public AlertViewDelegate {
//         void alertViewDidDismissWithButtonIndex(int tag, int index) override {
//             if (tag == kQuitTag && index == 1) quit();
//         }
//     };
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) = 0;
};
