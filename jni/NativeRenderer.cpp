// The JNI surface of com.picnic.engine.NativeRenderer: each entry point hands its call to the
// engine's host facade (engine/platform/Host.h), which owns the start-up, the rendering
// thread, the life cycle and the frame stats.
#include <jni.h>

#include <string>

#include "base/Log.h"
#include "jni/utils/JniText.h"
#include "platform/Host.h"
#include "shell/AppDelegate.h"

namespace {

// The touch helper and the entry points for start-up, rendering and life cycle ask for the facade
// anew on each call, so no pointer to it is kept here.
lark::Host* host() { return lark::Host::instance(); }

// Passed to start() as a function, so the facade decides when the application object is built. No
// pointer to the new object is kept here.
lark::Application* makeApplication() { return new AppDelegate(); }

// Wraps one finger as one-element arrays, because Host::touch takes a count and parallel arrays of
// ids, x and y. A move of finger 2 to (10, 20) becomes count 1, ids {2}, xs {10}, ys {20}. The
// arrays live in this stack frame and are gone once the helper returns.
void touch(lark::Host::TouchPhase phase, jint id, jfloat x, jfloat y) {
    int ids[] = {id};
    float xs[] = {x}, ys[] = {y};
    host()->touch(phase, 1, ids, xs, ys);
}

}  // namespace

extern "C" {

// Both paths are converted to standard UTF-8 first. A null or unreadable string becomes an empty
// path, and setPaths is called all the same.
JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                            jstring assets,
                                                                            jstring writable) {
    host()->setPaths(kelbridge::utf8FromJava(env, assets), kelbridge::utf8FromJava(env, writable));
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                        jint height) {
    host()->start(width, height, makeApplication);
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetFrameDelta(JNIEnv*, jclass,
                                                                                 jdouble seconds) {
    host()->setFrameDelta(seconds);
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeRender(JNIEnv*, jclass) {
    host()->renderFrame();
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                jfloat x, jfloat y) {
    touch(lark::Host::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                               jfloat x, jfloat y) {
    touch(lark::Host::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                              jfloat x, jfloat y) {
    touch(lark::Host::TouchPhase::Ended, id, x, y);
}

// Cancelled is a phase of its own, so the engine can tell a touch that was taken away from a
// finger that was lifted, which arrives as Ended.
JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                                 jfloat x, jfloat y) {
    touch(lark::Host::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT jboolean JNICALL Java_com_picnic_engine_NativeRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                               jint keyCode) {
    return host()->keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeOnPause(JNIEnv*, jclass) { host()->pause(); }

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeOnResume(JNIEnv*, jclass) { host()->resume(); }

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetDpi(JNIEnv*, jclass, jint dpi) {
    host()->setDpi(dpi);
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetPartialRedraw(JNIEnv*, jclass,
                                                                                    jboolean partial) {
    host()->setPartialRedraw(partial == JNI_TRUE);
}

JNIEXPORT jboolean JNICALL Java_com_picnic_engine_NativeRenderer_nativeIsEnded(JNIEnv*, jclass) {
    return host()->isEnded() ? JNI_TRUE : JNI_FALSE;
}

// The result is a local reference that the virtual machine frees after handing it to Java. If the
// string cannot be made, Java gets null and no exception.
JNIEXPORT jstring JNICALL Java_com_picnic_engine_NativeRenderer_nativeStats(JNIEnv* env, jclass) {
    return kelbridge::javaFromUtf8(env, host()->statsLine());
}

// Sets a static switch on AppDelegate, so it needs no application object and may be called before
// nativeInit.
JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetShowcase(JNIEnv*, jclass, jboolean on) {
    AppDelegate::setStartsOnShowcase(on == JNI_TRUE);
}

// Goes straight to lark::Trace and does not touch the host facade.
JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetTrace(JNIEnv*, jclass, jboolean on) {
    lark::Trace::setEnabled(on);
}

}  // extern "C"
