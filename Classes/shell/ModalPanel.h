#pragma once
// What comes over the whole screen and alone answers while it shows: the dialogs and the
// grown-ups' gate. A full-screen colour layer that, entering the stage, listens to touches
// modally and swallowing at its priority (asked before a panel's buttons registered earlier at
// that priority, and over any older modal panel), cancels the touches held beneath it (a button
// held down there must not fire on its lift, nor a drag go on under the panel) and holds the
// idle hint off; leaving the stage, or going, it lets go of both.
//
// Owns nothing of its own; a subclass builds its frame and buttons as children and says its
// priority.
//
//     class Notice : public ModalPanel {
//         int modalPriority() const override { return -143; }
//     };
#include "nodes/LayerColor.h"

class ModalPanel : public lark::LayerColor {
public:
    /// The lettering of every panel's words.
    static constexpr const char* kFont = "fonts/VAGRounded BT.ttf";
    ~ModalPanel() override;
    void onEnter() override;
    void onExit() override;

protected:
    /// The touch priority it listens at; what listens there or later is beneath it.
    virtual int modalPriority() const = 0;
};
