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

#include "GameLink.h"

namespace picnic {

class LibraryLink : public GameLink {
public:
    LibraryLink() = default;
    ~LibraryLink() override;
    LibraryLink(const LibraryLink&) = delete;
    LibraryLink& operator=(const LibraryLink&) = delete;

    /// Finds the class and every entry point; false (with a log line) when one is missing.
    bool bind(JNIEnv* env);

    void init(int widthPx, int heightPx) override;
    void setFrameDelta(double seconds) override;
    void render() override;
    void touch(TouchPhase phase, int id, float xPx, float yPx) override;
    bool keyDown(int keyCode) override;
    void onPause() override;
    void onResume() override;
    void setDpi(int dpi) override;
    void setPartialRedraw(bool partial) override;
    bool isEnded() override;
    std::string stats() override;

    /// The desktop host (Java) answers the pending action sheet. A host without that service
    /// gets a log line and the run goes on.
    void answerActionSheet(int index) override;

    /// True once any call has thrown.
    bool failed() const override { return failed_; }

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
