#pragma once
// The notifications that the reusable pieces here post or observe (touch sprites, menus,
// movable items, screen fitting). They are defined at this level so the pieces need nothing
// of the game above them; the game's own list (Classes/Notifications.h) refers to these.
//
//     lark::NotificationCenter::instance()->addObserver(this, PieceNotifications::kWillEnterForeground,
//                                                       [this](lark::Ref*) { endDrag(); });
namespace PieceNotifications {

/// Posted as the application goes to the background (not as it returns): a drag in progress
/// ends as if the finger had been lifted.
constexpr const char* kWillEnterForeground = "ApplicationWillEnterForeground";

/// A menu tracking a touch cancels it; a movable item ends its drag.
constexpr const char* kGLViewWillLoseFocus = "NotifyGLViewWillLoseFocus";

/// Posted when the screen's retained margins are set.
constexpr const char* kRetainOffset = "NotifyRetainOffset";

}  // namespace PieceNotifications
