#pragma once
// The piece behind every scene that ends with the share bar (the burger presentation and the
// picnic scenes).
//
// It holds the scene's ShareBar, answers for it as the delegate of its dialogs and of the share
// sheet, and gives the bar its entry: in its init the scene calls `addShareBar` with the bar's
// Config and a delay; the bar waits one visible height above its place; `dropShareBar` (from the
// scene's `onEnterTransitionDidFinish`) lets it drop in after that delay: down by the visible
// height in 0.6 s, up 30 and down 30 in 0.2 s each. The scene calls `shareSceneLeft` from its
// `onExit`, so that a sheet answer still to come reaches nobody.
//
// A scene with dialogs of its own overrides `alertViewDidDismissWithButtonIndex` and calls
// `ShareScene::alertViewDidDismissWithButtonIndex` for the tags it does not know (the bar's).
//
// Ownership: the ShareScene owns the bar; the bar's menu is a child of the scene. The scene is
// only pointed to.
//
//     class HamburgerShare : public GameLayerBase, public ShareScene {
//         HamburgerShare() : ShareScene(this) {}
//         bool init() override { ...; addShareBar(bar, 1.8f); ... }
//         void onEnterTransitionDidFinish() override { ...; dropShareBar(); }
//         void onExit() override { shareSceneLeft(); GameLayerBase::onExit(); }
//     };
#include "AlertViewDelegate.h"
#include "ShareBar.h"
#include "UIActionSheetAdapter.h"

class SMMenu;
namespace lark { class Layer; class Ref; }

class ShareScene : public AlertViewDelegate, public UIActionSheetAdapterDelegate {
public:
    static constexpr float kDropDuration = 0.6f;
    static constexpr float kBounce = 30;
    static constexpr float kBounceStepDuration = 0.2f;

    explicit ShareScene(lark::Layer* scene);
    ~ShareScene() override;
    ShareScene(const ShareScene&) = delete;
    ShareScene& operator=(const ShareScene&) = delete;

    ShareBar& shareBar() { return bar_; }
    const ShareBar& shareBar() const { return bar_; }
    /// The bar's menu; null before `addShareBar`.
    SMMenu* shareMenu() const { return bar_.getMenu(); }

    /// Makes the bar with `config`, waiting one visible height above its place; it drops in
    /// `dropDelay` seconds after `dropShareBar`. Returns the bar's menu.
    SMMenu* addShareBar(ShareBar::Config config, float dropDelay);
    /// Starts the drop-in (once; later calls do nothing).
    void dropShareBar();
    /// The scene is leaving the stage.
    void shareSceneLeft();

    /// A button of the bar was pressed.
    virtual void onShareBtnClicked(lark::Ref* sender);
    void clickedButtonAtIndex(SHEETACTIONS action) override;
    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) override;

private:
    lark::Layer* scene_;   // not owned
    ShareBar bar_;
    float dropDelay_ = 0;
    bool dropped_ = false;
};
