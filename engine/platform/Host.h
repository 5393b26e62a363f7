#pragma once
// The host facade: everything a device host does to the engine, in one small surface, so a
// phone host or the desktop runner only translates its own calls (JNI, SDL) into these.
//
// Start. `start(width, height, makeApplication)` is the renderer initialisation. The first
// time (the director has no view yet) it makes the view and the renderer, attaches them to
// the director and runs the application that `makeApplication` returns, whose launch shows
// the first scene. Every later call means the drawing context was lost and a new one is
// current: a new surface size is applied, the renderer makes its GL objects, shaders and
// textures again, every kept scene reloads its graphics (`Director::reloadGraphics`),
// `LifeCycle::kComeToForeground` is posted and the GL defaults are restored. Nothing is
// rebuilt and the launch does not run again.
//
// Rendering thread. The thread of the first `start` is the rendering thread. Calls from any
// other thread are queued to the start of the next frame (`Director::runOnRenderThread`);
// before the first start there is no such thread and calls run where they are made. A frame
// asked for off that thread is refused with a log line.
//
// Input and life. `touch` takes one phase and any number of fingers in pixels (origin
// top-left); `keyDown` takes the device key codes (4 back, 82 menu; others are not taken);
// `pause` cancels every finger still down (as a device does when the app goes away: their
// later moves and lifts are not heard), runs the application's background sequence and then
// posts `LifeCycle::kComeToBackground`; `resume` runs the foreground sequence once a view exists.
//
// Redraw. `setRedraw` chooses whether the renderer redraws only what changed (Partial, the
// default, where the surface keeps its pixels) or every frame whole (render/Renderer.h).
// Going to the background or returning makes the next frame whole.
//
// Memory. The first start fixes the C library's threshold for mapping large blocks apart
// (glibc), so freed pictures' pixels go back to the system instead of staying in its heap.
//
// Stats. Each `renderFrame` measures its thread CPU time and wall time; `statsLine()` is the
// line the desktop runner's `--stats` writes: "cpu_us= wall_us= draws= quads= tex_bytes=
// fill= tex_changes= prog_changes= blend_changes= redrawn= scene_serial= scene=" (redrawn:
// the share of the frame's pixels drawn again, 1 for a whole frame).
//
// Ownership: one host per process (`instance()`); it owns the view, the renderer and the
// application for the life of the process. `shutdown()` drops them, for tests.
//
//     auto* host = lark::Host::instance();
//     host->start(1024, 768, [] { return new MyApplication(); });
//     host->touch(lark::Host::TouchPhase::Began, 1, &id, &x, &y);
//     host->renderFrame();
//     host->start(1024, 768, nullptr);          // after a lost context: the same scene goes on
#include <functional>
#include <string>

namespace lark {

class Application;
class Renderer;
class View;

class Host {
public:
    static constexpr int kKeyBack = 4;
    static constexpr int kKeyMenu = 82;

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    using ApplicationFactory = std::function<Application*()>;

    static Host* instance();

    /// Packaged resources and the writable folder; an empty text keeps the current one.
    void setPaths(const std::string& assetsDir, const std::string& writableDir);
    /// The renderer initialisation: first start, or restart after a lost context (above).
    void start(int width, int height, const ApplicationFactory& makeApplication);
    /// The surface changed size with its context kept (a browser page resized): the view
    /// fits the design area to the new size with its policy, the renderer takes the size and
    /// the next frame is whole. Scenes keep their layout. Nothing happens before a start.
    void resize(int width, int height);
    /// One frame of the director, measured.
    void renderFrame();
    void touch(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]);
    /// True when the key was taken (back and menu).
    bool keyDown(int keyCode);
    void pause();
    void resume();
    /// Game time per frame in seconds; 0 or less follows the clock.
    void setFrameDelta(double seconds);
    /// Dots per inch of the screen; ignored unless positive. Kept for a view made later.
    void setDpi(int dpi);
    /// Partial or whole redraw; kept for a renderer made later.
    void setPartialRedraw(bool partial);
    bool isEnded() const;

    struct FrameStats {
        long long cpuMicros = 0;
        long long wallMicros = 0;
        // Counts the frames whose running scene differs from the one before (a replace by a
        // scene of the same name counts too).
        long long sceneSerial = 0;
    };
    FrameStats lastFrame() const { return last_; }
    std::string statsLine() const;
    /// The running scene's name, else its first child's name, else "-".
    static std::string runningSceneName();

    bool isRenderThread() const;
    /// Runs `call` now on the rendering thread, else queues it to the next frame.
    void runOnRenderThread(std::function<void()> call);

    View* view() const { return view_; }
    Renderer* renderer() const { return renderer_; }

    /// Drops the view, the renderer, the application and the rendering thread, and resets
    /// the director; the next `start` is a first start again. For tests.
    void shutdown();

private:
    Host() = default;
    void firstStart(int width, int height, const ApplicationFactory& makeApplication);
    void restart(int width, int height);
    void applySurfaceSize(int width, int height);

    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    Application* application_ = nullptr;
    int dpi_ = 0;
    bool partialRedraw_ = true;
    FrameStats last_;
    const void* lastScene_ = nullptr;
};

}  // namespace lark
