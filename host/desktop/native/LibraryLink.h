#pragma once
// The runner's only way into libpicnic.so: the static native methods of
// com.picnic.engine.NativeRenderer, called through JNI so that the JVM resolves them into the
// library it loaded (the runner never links the library's symbols).
//
// Owns: a global reference to the NativeRenderer class (and HostServices when present).
// Points to: the JNIEnv of the thread that bound it; every call must come from that thread.
// A Java exception thrown by a call is printed, cleared and remembered in `failed()`.
//
//     picnic::LibraryLink lib;
//     if (!lib.bind(env)) return 1;
//     lib.init(1024, 768);
//     lib.render();
#include <jni.h>

#include <string>

namespace picnic {

enum class TouchPhase { Begin, Move, End, Cancel };

class LibraryLink {
public:
    static constexpr int kKeyBack = 4;
    static constexpr int kKeyMenu = 82;

    LibraryLink() = default;
    ~LibraryLink();
    LibraryLink(const LibraryLink&) = delete;
    LibraryLink& operator=(const LibraryLink&) = delete;

    /// Finds the class and every entry point; false (with a log line) when one is missing.
    bool bind(JNIEnv* env);

    void init(int widthPx, int heightPx);
    void setFrameDelta(double seconds);
    void render();
    void touch(TouchPhase phase, int id, float xPx, float yPx);
    bool keyDown(int keyCode);
    void onPause();
    void onResume();
    void setDpi(int dpi);
    void setPartialRedraw(bool partial);
    bool isEnded();
    /// One line of frame statistics; empty when the library has none.
    std::string stats();

    /// The script's `sheet N`: the desktop host answers the pending action sheet.
    /// A host without that service gets a log line and the run goes on.
    void answerActionSheet(int index);

    /// True once any call has thrown.
    bool failed() const { return failed_; }

    /// Enables the library's trace; works before `bind` too (Main calls it first).
    static void setLibraryTrace(JNIEnv* env, bool on);

private:
    bool check(const char* what);

    JNIEnv* env_ = nullptr;
    jclass renderer_ = nullptr;
    jmethodID init_ = nullptr, setFrameDelta_ = nullptr, render_ = nullptr;
    jmethodID touches_[4] = {nullptr, nullptr, nullptr, nullptr};
    jmethodID keyDown_ = nullptr, onPause_ = nullptr, onResume_ = nullptr, setDpi_ = nullptr;
    jmethodID setPartialRedraw_ = nullptr;
    jmethodID isEnded_ = nullptr, stats_ = nullptr;
    bool failed_ = false;
};

}  // namespace picnic
