#pragma once
// The piece behind every scene that ends with the share bar (the burger presentation and the
// picnic scenes).
//
// It holds the scene's ShareBar, answers for it as the delegate of its dialogs and of the share
// sheet, and gives the bar its entry: in its init the scene calls `addShareBar` with the bar's
// Config and a delay; the bar waits one visible height above its place and, once the scene's
// entry has finished, drops in after that delay: down by the visible height in 0.6 s, up 30
// and down 30 in 0.2 s each. A scene whose bar comes later (at the end of a step) passes
// `Drop::WhenAsked` and calls `dropShareBar` itself. When the scene leaves the stage, the bar
// is told (a sheet answer still to come then reaches nobody). Both come from a hidden child of
// the scene that follows its life, so no scene writes them and none can forget them.
//
// A scene with dialogs of its own overrides `alertViewDidDismissWithButtonIndex` and calls
// `ShareScene::alertViewDidDismissWithButtonIndex` for the tags it does not know (the bar's).
//
// Ownership: the ShareScene owns the bar; the bar's menu and the life hook are children of the
// scene (the hook is also retained by the ShareScene). The scene is only pointed to.
//
//     class HamburgerShare : public GameLayerBase, public ShareScene {
//         HamburgerShare() : ShareScene(this) {}
//         bool init() override { ...; addShareBar(bar, 1.8f); ... }
//     };
//     // MakeHotdog: addShareBar(bar, kBarWait, Drop::WhenAsked); ... dropShareBar();
#include "keepsakes/ShareBar.h"
#include "keepsakes/UIActionSheetAdapter.h"
#include "shell/AlertViewDelegate.h"

class SMMenu;
namespace lark { class Layer; class Node; class Ref; }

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

    /// When the bar drops in: once the scene's entry has finished, or when the scene asks.
    enum class Drop { OnEntry, WhenAsked };

    /// Makes the bar with `config`, waiting one visible height above its place; it drops in
    /// `dropDelay` seconds after the scene's entry has finished (or after `dropShareBar`).
    /// Returns the bar's menu.
    SMMenu* addShareBar(ShareBar::Config config, float dropDelay, Drop drop = Drop::OnEntry);
    /// Starts the drop-in (once; later calls do nothing).
    void dropShareBar();
    /// The scene is leaving the stage (the scene's life calls it).
    void shareSceneLeft();

    /// A button of the bar was pressed.
    virtual void onShareBtnClicked(lark::Ref* sender);
    void clickedButtonAtIndex(SHEETACTIONS action) override;
    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) override;

private:
    class LifeHook;

    lark::Layer* scene_;   // not owned
    ShareBar bar_;
    LifeHook* hook_ = nullptr;   // a child of the scene (owned by it)
    float dropDelay_ = 0;
    Drop drop_ = Drop::OnEntry;
    bool dropped_ = false;
};
