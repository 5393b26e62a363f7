#pragma once
// Every notification name the game posts or observes, in one place.
//
// All go through lark::NotificationCenter by name and carry no object unless said here.
//
//     lark::NotificationCenter::instance()->addObserver(this, Notifications::kWillEnterForeground,
//                                                       [this](lark::Ref*) { endDrag(); });
namespace Notifications {

/// Posted as the application goes to the background (not as it returns): observers end a
/// drag that the interruption cut short. Touch sprites and the picnic basket listen.
constexpr const char* kWillEnterForeground = "ApplicationWillEnterForeground";

/// Posted by the library entry after the drawing context was recreated. Nobody listens.
constexpr const char* kComeToForeground = "event_come_to_foreground";

/// Posted by the library entry after the background sequence. Nobody listens.
constexpr const char* kComeToBackground = "event_come_to_background";

/// Never posted by the game; a menu tracking a touch cancels it.
constexpr const char* kGLViewWillLoseFocus = "NotifyGLViewWillLoseFocus";

/// Posted when the screen's retained margins are set. Nobody listens.
constexpr const char* kRetainOffset = "NotifyRetainOffset";

/// Posted when the host reports the chosen action-sheet item; the object is a string with
/// the item's index in decimal. The share bar listens.
constexpr const char* kActionSheetEvent = "actionsheetEvent";

}  // namespace Notifications
