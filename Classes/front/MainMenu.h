#pragma once
#include <functional>
#include <vector>

// The start page: a blinking character at the bottom left, a large pulsing play button, and
// small corner buttons: more games and rating at the top left, settings and favorites at the
// top right. More games and rating leave the game, so each opens the grown-ups' gate
// (ParentalGate) first; only its right answer reaches the device. The back key asks whether
// to quit (a door says so without words).
//
// Built still: both menus disabled, the play button at scale 0, the character just outside
// the left edge. Each time the scene's entry has finished (also when a scene pushed over it
// is popped) the menus are enabled, the play button pops up and pulses, and the character
// blinks: it slides in when the menu follows the loading screen, otherwise it stands in
// place at once. Play disables both menus, so a second press does nothing. Settings opens
// a SettingLayer over the menu.
//
// Owns its nodes as children; the members only point to them.
//
//     GameController::getInstance()->runMainScene(true);   // builds MainMenu::scene(true)
#include "base/Geometry.h"
#include "shell/AlertViewDelegate.h"
#include "shell/GameLayerBase.h"

namespace lark {
class MenuItemSprite;
class Node;
class Ref;
class Scene;
class Sprite;
}
class SMMenu;

class MainMenu : public GameLayerBase, public AlertViewDelegate {
public:
    static constexpr int kMoreGamesTag = 11;
    static constexpr int kRatingTag = 13;
    static constexpr int kSettingsTag = 12;
    static constexpr int kPlayTag = 14;
    static constexpr int kFavoritesTag = 15;
    static constexpr int kQuitTag = 357;
    static constexpr int kSettingsZOrder = 999;
    static constexpr const char* kQuitText = "Are you sure you want to quit the game?";

    static lark::Scene* scene(bool fromLoading);
    static MainMenu* createWithBool(bool fromLoading);
    /// The pictures the menu shows on entry, so a screen before it can have them decoded.
    static const std::vector<const char*>& pictures();

    using GameLayerBase::init;   // the flag's overload must not hide the plain one
    bool init(bool fromLoading);
    void onEnterTransitionDidFinish() override;

    /// Blinking plus the slide-in.
    void modleMovein();
    /// The character's endless blinking.
    void modelAddAction();
    /// The play button's endless pulse; enables both menus.
    void playForeverActionforPlay(lark::Node* node);
    void onbtnclicked(lark::Ref* sender);
    /// Leaves by `route` with both menus off; when no scene change follows (the next scene
    /// could not be built), the menus come back on, so the child can try again.
    void leaveWith(const std::function<void()>& route);

    /// The quit confirmation.
    void keyBackClicked() override;
    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) override;

    lark::Sprite* getCharacter() const { return m_pModel; }
    lark::Vec2 getCharacterTarget() const { return m_modelTarget; }
    lark::MenuItemSprite* getButton(int tag) const;
    SMMenu* getCornerMenu() const { return m_pCornerMenu; }
    SMMenu* getPlayMenu() const { return m_pPlayMenu; }

private:
    void setMenusEnabled(bool enabled);

    bool m_bFromLoading = false;
    lark::Sprite* m_pModel = nullptr;
    lark::Vec2 m_modelTarget;
    lark::MenuItemSprite* m_pMoreGames = nullptr;
    lark::MenuItemSprite* m_pRating = nullptr;
    lark::MenuItemSprite* m_pPlay = nullptr;
    lark::MenuItemSprite* m_pFavorites = nullptr;
    lark::MenuItemSprite* m_pSettings = nullptr;
    SMMenu* m_pCornerMenu = nullptr;
    SMMenu* m_pPlayMenu = nullptr;
};
