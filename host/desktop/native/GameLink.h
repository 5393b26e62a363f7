#pragma once
// The runner's way into the game: the renderer's start, frames, touches, keys, the life cycle,
// the frame statistics and the host's answer to an action sheet. Two kinds stand behind it:
// `LibraryLink` reaches libpicnic.so through JNI, as a device host does (./picnic), and
// `DirectLink` (direct/) drives the engine's host facade in the same process, without a JVM.
//
// Every call comes from the rendering thread. `failed()` turns true once a call went wrong (a
// Java exception, for the JNI link); the runner then stops.
//
//     picnic::GameLink& game = link;        // either kind
//     game.init(1024, 768);
//     game.touch(picnic::TouchPhase::Begin, 0, 512, 384);
//     game.render();
#include <string>

namespace picnic {

enum class TouchPhase { Begin, Move, End, Cancel };

class GameLink {
public:
    static constexpr int kKeyBack = 4;
    static constexpr int kKeyMenu = 82;

    virtual ~GameLink() = default;

    virtual void init(int widthPx, int heightPx) = 0;
    virtual void setFrameDelta(double seconds) = 0;
    virtual void render() = 0;
    /// One finger, in pixels with the origin top-left.
    virtual void touch(TouchPhase phase, int id, float xPx, float yPx) = 0;
    virtual bool keyDown(int keyCode) = 0;
    virtual void onPause() = 0;
    virtual void onResume() = 0;
    virtual void setDpi(int dpi) = 0;
    virtual void setPartialRedraw(bool partial) = 0;
    virtual bool isEnded() = 0;
    /// One line of frame statistics; empty when the game has none.
    virtual std::string stats() = 0;
    /// The script's `sheet N`: the host answers the pending action sheet (or says there is none).
    virtual void answerActionSheet(int index) = 0;
    virtual bool failed() const = 0;
};

}  // namespace picnic
