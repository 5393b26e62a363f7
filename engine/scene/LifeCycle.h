#pragma once
// The life-cycle notifications the engine posts through NotificationCenter, with no object.
// Render textures keep and restore their pixels on them; a game that names them refers to
// these constants, so the poster and the listeners cannot drift apart.
//
//     lark::NotificationCenter::instance()->addObserver(this, lark::LifeCycle::kComeToForeground,
//                                                       [this](lark::Ref*) { reload(); });
namespace lark::LifeCycle {

/// Posted by the host facade after the application's background sequence.
constexpr const char* kComeToBackground = "event_come_to_background";

/// Posted by the host facade after a lost drawing context was made again.
constexpr const char* kComeToForeground = "event_come_to_foreground";

}  // namespace lark::LifeCycle
