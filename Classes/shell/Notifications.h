#pragma once
// Every notification name the game posts or observes, in one place.
//
// All go through lark::NotificationCenter by name and carry no object unless said here. Names
// that a lower layer posts or observes are defined there and only referred to here: the
// engine's life-cycle names (engine/scene/LifeCycle.h), those of the reusable pieces
// (Classes/utils/PieceNotifications.h) and the bridge's action-sheet answer.
//
//     lark::NotificationCenter::instance()->addObserver(this, Notifications::kWillEnterForeground,
//                                                       [this](lark::Ref*) { endDrag(); });
#include "jni/utils/ExtensionFuncManager.h"
#include "scene/LifeCycle.h"
#include "utils/PieceNotifications.h"

namespace Notifications {

/// Posted as the application goes to the background (not as it returns): observers end a
/// drag that the interruption cut short. Touch sprites and the picnic basket listen.
constexpr const char* kWillEnterForeground = PieceNotifications::kWillEnterForeground;

/// Posted by the engine after the drawing context was recreated. Nobody in the game listens.
constexpr const char* kComeToForeground = lark::LifeCycle::kComeToForeground;

/// Posted by the engine after the background sequence. Nobody in the game listens.
constexpr const char* kComeToBackground = lark::LifeCycle::kComeToBackground;

/// Never posted by the game; a menu tracking a touch cancels it.
constexpr const char* kGLViewWillLoseFocus = PieceNotifications::kGLViewWillLoseFocus;

/// Posted when the screen's retained margins are set. Nobody listens.
constexpr const char* kRetainOffset = PieceNotifications::kRetainOffset;

/// Posted when the host reports the chosen action-sheet item; the object is a string with
/// the item's index in decimal. The share bar listens.
constexpr const char* kActionSheetEvent = ExtensionFuncManager::kActionSheetEvent;

}  // namespace Notifications
