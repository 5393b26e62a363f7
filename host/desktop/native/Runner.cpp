/*
 * Runs the game from start to exit, in a window or headless, and returns an exit status. run opens
 * the surface and starts the renderer through start, then plays a script or loops until the game
 * or the window ends. Both paths draw through frame, which handles window events, shows the
 * previous picture, renders the next and checks for failure. stopping_ is the shared signal that
 * ends the script and frame loops, and status_ is what run returns. While background_ is set,
 * frame draws nothing.
 */
#include "Runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/Log.h"

namespace picnic {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kDefaultDpi = 160;
constexpr const char* kWindowTitle = "Picnic Kitchen";

// The runner that is inside run(), for callers with no object at hand, such as the native method
// that shows a message box.
Runner* gActive = nullptr;

int64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Headless runs play their sound through SDL's disk or dummy driver, so the audio code runs
// for real; the environment wins when it already names a driver.
void chooseHeadlessAudio(const std::string& dataDir) {
    if (std::getenv("SDL_AUDIODRIVER")) return;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    if (!std::getenv("SDL_DISKAUDIOFILE")) setenv("SDL_DISKAUDIOFILE", (dataDir + "/audio.raw").c_str(), 1);
}

}  // namespace

// mapping_ reads options_, so options_ must come before it among the members. Statistics are
// appended to an existing file, while frame hashes start the file anew. A file that cannot be
// opened is logged, and the run goes on without it.
Runner::Runner(GameLink& game, RunnerOptions options, Script script)
    : library_(game),
      options_(std::move(options)),
      script_(std::move(script)),
      mapping_(options_.width, options_.height) {
    if (!options_.statsPath.empty()) {
        stats_ = std::fopen(options_.statsPath.c_str(), "a");
        if (!stats_) lark::log("runner: cannot open the statistics file %s", options_.statsPath.c_str());
    }
    if (!options_.frameHashesPath.empty()) {
        hashes_ = std::fopen(options_.frameHashesPath.c_str(), "w");
        if (!hashes_) lark::log("runner: cannot open the frame hashes file %s", options_.frameHashesPath.c_str());
    }
}

Runner::~Runner() {
    if (stats_) std::fclose(stats_);
    if (hashes_) std::fclose(hashes_);
    if (gActive == this) gActive = nullptr;
}

Runner* Runner::active() {
    return gActive;
}

SDL_Window* Runner::window() const {
    return surface_ ? surface_->window() : nullptr;
}

int Runner::run() {
    gActive = this;
    writeStats("start", {});
    if (start()) {
        if (options_.scriptPath.empty()) {
            playInteractively();
        } else {
            playScript();
        }
    }
    // Whatever is drawn last is shown before the window goes.
    if (framePending_ && surface_) surface_->present();
    surface_.reset();
    gActive = nullptr;
    return status_;
}

bool Runner::start() {
    // The JVM owns SIGINT and SIGTERM; SDL must not take them over when audio or video starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The Java host always passes the folder it made (its default worked out there).
    const std::string& dataDir = options_.dataDir;
    if (dataDir.empty()) {
        lark::log("runner: the host gave no data folder");
        status_ = 1;
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    // Must come before the game opens its audio, because SDL reads these variables when it chooses
    // the audio driver.
    if (options_.headless) chooseHeadlessAudio(dataDir);

    surface_ = options_.headless ? Surface::createHeadless(options_.width, options_.height)
                                 : Surface::createWindow(kWindowTitle, options_.width, options_.height);
    if (!surface_) {
        lark::log("runner: no %s drawing surface of %dx%d", options_.headless ? "offscreen" : "window",
                  options_.width, options_.height);
        status_ = 1;
        return false;
    }
    if (surface_->width() != options_.width || surface_->height() != options_.height) {
        lark::log("runner: the window's drawable is %dx%d pixels", surface_->width(), surface_->height());
        // On a high-density display the drawable can have more pixels than were asked for, and
        // script points must then scale to the real size.
        mapping_ = ScreenMapping(surface_->width(), surface_->height());
    }

    // The default stays for headless runs and when SDL gives no value. A reading of 109.6 is
    // rounded to 110.
    int dpi = kDefaultDpi;
    float displayDpi = 0;
    if (!options_.headless && SDL_GetDisplayDPI(0, &displayDpi, nullptr, nullptr) == 0 && displayDpi > 0)
        dpi = static_cast<int>(displayDpi + 0.5f);
    library_.setDpi(dpi);
    // Headless runs give the game a fixed step of one sixtieth of a second, however long a frame
    // really takes.
    library_.setFrameDelta(options_.headless ? kFrameSeconds : 0.0);
    library_.setPartialRedraw(options_.partialRedraw);

    writeStats("launch", {});
    library_.init(surface_->width(), surface_->height());
    writeStats("ready", {});
    if (library_.failed()) {
        fail("the renderer did not start");
        return false;
    }
    frame();
    return !stopping_;
}

void Runner::playScript() {
    for (const ScriptCommand& command : script_) {
        if (stopping_) break;
        runCommand(command);
    }
}

void Runner::playInteractively() {
    while (frame()) {
    }
}

// A touch or key is followed by a frame before the next one is sent, so the game can react to
// each. A command that meets the end of the run stops midway, and a tap or drag may then never
// send its End.
void Runner::runCommand(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    const double* a = c.args;
    switch (c.kind) {
        case Kind::Wait:
            runFramesFor(a[0]);
            break;
        case Kind::Down:
        case Kind::FingerDown:
            touchAt(TouchPhase::Begin, a[0], a[1], c.finger);
            frame();
            break;
        case Kind::Move:
        case Kind::FingerMove:
            touchAt(TouchPhase::Move, a[0], a[1], c.finger);
            frame();
            break;
        case Kind::Up:
        case Kind::FingerUp:
            touchAt(TouchPhase::End, a[0], a[1], c.finger);
            frame();
            break;
        case Kind::Tap:
            touchAt(TouchPhase::Begin, a[0], a[1]);
            if (!frame()) break;
            touchAt(TouchPhase::End, a[0], a[1]);
            frame();
            break;
        case Kind::Drag: {
            touchAt(TouchPhase::Begin, a[0], a[1]);
            if (!frame()) break;
            // At least one move, so the division below is valid and the last move lands on the
            // target. From x 100 to 200 in 4 moves, the finger goes to 125, 150, 175 and 200.
            int moves = std::max(1, framesFor(a[4]));
            for (int i = 1; i <= moves; ++i) {
                double t = static_cast<double>(i) / moves;
                touchAt(TouchPhase::Move, a[0] + (a[2] - a[0]) * t, a[1] + (a[3] - a[1]) * t);
                if (!frame()) return;
            }
            touchAt(TouchPhase::End, a[2], a[3]);
            frame();
            break;
        }
        case Kind::Back:
            library_.keyDown(GameLink::kKeyBack);
            frame();
            break;
        case Kind::Menu:
            library_.keyDown(GameLink::kKeyMenu);
            frame();
            break;
        case Kind::Background:
            goToBackground();
            break;
        case Kind::Foreground:
            returnToForeground();
            frame();
            break;
        case Kind::ContextLost:
            loseContext();
            if (!stopping_) frame();
            break;
        case Kind::Sheet:
            library_.answerActionSheet(c.sheetIndex);
            frame();
            break;
        case Kind::Shot:
            // Renders no frame of its own: the shot is of what the surface holds after the
            // previous command.
            takeShot(c.path);
            break;
        case Kind::Quit:
            stopping_ = true;
            break;
    }
}

// Returns false once the run must end, and true otherwise, even in the background where nothing
// was drawn. In a window the picture is presented at the start of the next call and not at the end
// of this one, so a shot between two calls can still read it. A headless frame is presented at
// once.
bool Runner::frame() {
    if (!options_.headless) pumpEvents();
    if (stopping_) return false;
    if (background_) {
        // Like a device with its surface paused: nothing is drawn until the game returns.
        if (!options_.headless) SDL_Delay(static_cast<Uint32>(kFrameSeconds * 1000));
        return true;
    }
    if (framePending_) {
        surface_->present();
        framePending_ = false;
        // Pacing for displays without vsync; with vsync the swap has already waited.
        int64_t now = monotonicMicros();
        int64_t due = lastPresentUs_ + static_cast<int64_t>(kFrameSeconds * 1e6) - 1000;
        // The target is 15,666 microseconds after the last present, 1 ms short of a whole frame.
        // If 5,000 have passed, the wait is 10 ms; a late frame does not wait at all.
        if (now < due) SDL_Delay(static_cast<Uint32>((due - now) / 1000));
        lastPresentUs_ = monotonicMicros();
    }
    library_.render();
    ++frames_;
    if (hashes_) writeFrameHash();
    framePending_ = !options_.headless;
    if (options_.headless) surface_->present();
    if (stats_) writeStats("frame", library_.stats());
    if (library_.failed()) {
        fail("a frame failed");
        return false;
    }
    if (library_.isEnded()) stopping_ = true;
    return !stopping_;
}

void Runner::runFramesFor(double seconds) {
    // Headless waits are counted in frames and not in clock time, so a script asks for the same
    // number of frames on a fast or a slow machine.
    if (options_.headless) {
        for (int i = framesFor(seconds); i > 0 && frame(); --i) {
        }
        return;
    }
    int64_t end = monotonicMicros() + static_cast<int64_t>(seconds * 1e6);
    while (monotonicMicros() < end && frame()) {
    }
}

// Script points are in design units and become surface pixels here. Mouse input does not pass
// through this method, since handleMouse scales from window units itself.
void Runner::touchAt(TouchPhase phase, float designX, float designY, int finger) {
    PixelPoint p = mapping_.toPixels(designX, designY);
    library_.touch(phase, finger, p.x, p.y);
}

void Runner::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // A person closing the window leaves the game as a device user leaves an app.
                goToBackground();
                stopping_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The left button acts as finger 0. mouseDown_ makes sure that a Move or End is
                // sent only after a Begin.
                if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    handleMouse(TouchPhase::Begin, event.button.x, event.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) handleMouse(TouchPhase::Move, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    handleMouse(TouchPhase::End, event.button.x, event.button.y);
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE)
                    library_.keyDown(GameLink::kKeyBack);
                else if (event.key.keysym.sym == SDLK_MENU || event.key.keysym.sym == SDLK_APPLICATION)
                    library_.keyDown(GameLink::kKeyMenu);
                break;
            case SDL_WINDOWEVENT:
                // One action can bring several of these events, such as a focus loss and then a
                // minimize. The background_ checks let only the first through, so the game does
                // not hear two pauses in a row.
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        goToBackground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        returnToForeground();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        goToBackground();
                        stopping_ = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void Runner::handleMouse(TouchPhase phase, int windowX, int windowY) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(surface_->window(), &ww, &wh);
    // Mouse events are in window units, but the game takes pixels. With a window 1024 wide and a
    // drawable 2048 wide, x 300 becomes 600. A window size of zero falls back to a scale of 1.
    float sx = ww > 0 ? static_cast<float>(surface_->width()) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(surface_->height()) / wh : 1.0f;
    library_.touch(phase, 0, windowX * sx, windowY * sy);
}

void Runner::goToBackground() {
    if (background_) return;
    if (mouseDown_) {
        // The finger is gone with the focus; the game hears a cancel, as on a device.
        mouseDown_ = false;
        library_.touch(TouchPhase::Cancel, 0, 0, 0);
    }
    // A frame drawn but not shown stays so, so that a shot in the background still reads it.
    background_ = true;
    library_.onPause();
    writeStats("background", {});
}

void Runner::returnToForeground() {
    if (!background_) return;
    background_ = false;
    library_.onResume();
    writeStats("foreground", {});
}

void Runner::loseContext() {
    // The waiting picture belongs to the old context and must not be presented on the new one.
    framePending_ = false;
    if (!surface_->recreate()) {
        fail("the drawing context could not be made again");
        return;
    }
    writeStats("context-lost", {});
    library_.init(surface_->width(), surface_->height());
    if (library_.failed()) fail("the renderer did not restart");
}

void Runner::takeShot(const std::string& path) {
    if (!surface_->readFrame(pixels_) ||
        !saveFramePng(path, pixels_, surface_->width(), surface_->height())) {
        lark::log("runner: shot %s failed", path.c_str());
        // A failed shot makes the exit status 1, but the script goes on.
        status_ = 1;
    }
}

void Runner::writeFrameHash() {
    if (!surface_->readFrame(pixels_)) {
        lark::log("runner: frame %llu could not be read back for its hash", static_cast<unsigned long long>(frames_));
        std::fprintf(hashes_, "%llu unreadable\n", static_cast<unsigned long long>(frames_));
        return;
    }
    // A 64-bit mix of every pixel: equal frames give equal lines, and any changed byte almost
    // surely a different one. Four lanes, so the multiplications overlap instead of queueing.
    const uint8_t* bytes = pixels_.data();
    // Each block of 32 bytes feeds 8 bytes to each lane, and the rest is mixed in byte by byte:
    // 100 bytes make 3 blocks and 4 single bytes.
    const size_t blocks = pixels_.size() / 32;
    uint64_t lane[4] = {0xcbf29ce484222325ull ^ pixels_.size(), 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull,
                        0x2545f4914f6cdd1dull};
    for (size_t i = 0; i < blocks; ++i) {
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            // memcpy reads the word without alignment or aliasing rules getting in the way. The
            // word takes the machine's byte order, so hashes compare only between machines of the
            // same order.
            std::memcpy(&w, bytes + i * 32 + k * 8, 8);
            lane[k] = (lane[k] ^ w) * 0x9e3779b97f4a7c15ull;
            // A multiplication carries a change only towards the high bits; the shift brings it
            // back down.
            lane[k] ^= lane[k] >> 29;
        }
    }
    uint64_t h = lane[0];
    for (int k = 1; k < 4; ++k) h = (h ^ lane[k]) * 0x9e3779b97f4a7c15ull ^ (h >> 31);
    for (size_t i = blocks * 32; i < pixels_.size(); ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    std::fprintf(hashes_, "%llu %016llx\n", static_cast<unsigned long long>(frames_),
                 static_cast<unsigned long long>(h));
}

// Does not leave the caller by itself: it sets the flags, and the loops end at their next check of
// stopping_.
void Runner::fail(const char* what) {
    lark::log("runner: %s; stopping", what);
    status_ = 1;
    stopping_ = true;
}

// Writes one line per event, such as ready mono_us=2000500, with any details after a space.
// Without a statistics file it does nothing.
void Runner::writeStats(const char* kind, const std::string& details) {
    if (!stats_) return;
    std::fprintf(stats_, "%s mono_us=%lld%s%s\n", kind, static_cast<long long>(monotonicMicros()),
                 details.empty() ? "" : " ", details.c_str());
}

}  // namespace picnic
