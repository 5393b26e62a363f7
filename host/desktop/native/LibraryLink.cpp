/*
 * Drives the engine's Java renderer class from native code by calling its static methods through
 * JNI. bind() must succeed first: it stores the environment, the class and the method IDs that the
 * calls use. Those calls then go through check(), which logs and clears a Java exception and
 * records it in failed_. A JNIEnv belongs to one thread, so a link has to be used on the thread
 * that bound it. Action sheet answers and the trace switch look up their targets at each call
 * instead.
 */
#include "LibraryLink.h"

#include "base/Log.h"
#include "jni/utils/JniText.h"

namespace picnic {

namespace {

constexpr const char* kRendererClass = "com/picnic/engine/NativeRenderer";
constexpr const char* kHostServicesClass = "com/picnic/desktop/HostServices";

// Clears a pending exception without printing it (an expected lookup failure).
bool clearQuietly(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

LibraryLink::~LibraryLink() {
    // Gives back the global reference made in bind().
    if (env_ && renderer_) env_->DeleteGlobalRef(renderer_);
}

bool LibraryLink::bind(JNIEnv* env) {
    env_ = env;
    jclass local = env->FindClass(kRendererClass);
    if (!local) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        clearQuietly(env);
        lark::log("runner: class %s not found", kRendererClass);
        return false;
    }
    // FindClass gives a local reference that dies when the native method returns. The global one
    // also keeps the class loaded, without which the method IDs would go stale.
    renderer_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);

    struct Entry {
        jmethodID* slot;
        const char* name;
        const char* signature;
    };
    // Each row ties a member to a Java name and signature, where "(IFF)V" takes an int and two
    // floats and returns nothing. The touches_ rows must follow the numeric order of TouchPhase,
    // because touch() uses the phase as index.
    const Entry entries[] = {
        {&init_, "nativeInit", "(II)V"},
        {&setFrameDelta_, "nativeSetFrameDelta", "(D)V"},
        {&render_, "nativeRender", "()V"},
        {&touches_[0], "nativeTouchesBegin", "(IFF)V"},
        {&touches_[1], "nativeTouchesMove", "(IFF)V"},
        {&touches_[2], "nativeTouchesEnd", "(IFF)V"},
        {&touches_[3], "nativeTouchesCancel", "(IFF)V"},
        {&keyDown_, "nativeKeyDown", "(I)Z"},
        {&onPause_, "nativeOnPause", "()V"},
        {&onResume_, "nativeOnResume", "()V"},
        {&setDpi_, "nativeSetDpi", "(I)V"},
        {&setPartialRedraw_, "nativeSetPartialRedraw", "(Z)V"},
        {&isEnded_, "nativeIsEnded", "()Z"},
        {&stats_, "nativeStats", "()Ljava/lang/String;"},
    };
    for (const Entry& e : entries) {
        *e.slot = env->GetStaticMethodID(renderer_, e.name, e.signature);
        // One missing method fails the whole bind, so the calls below need no test of their own.
        if (!*e.slot) {
            clearQuietly(env);
            lark::log("runner: NativeRenderer.%s%s is not declared", e.name, e.signature);
            return false;
        }
    }
    return true;
}

// Returns true when the last call threw nothing. Otherwise the exception is printed and cleared so
// that later JNI calls stay legal, and failed_ stays set.
bool LibraryLink::check(const char* what) {
    if (!env_->ExceptionCheck()) return true;
    lark::log("runner: %s threw:", what);
    env_->ExceptionDescribe();
    env_->ExceptionClear();
    failed_ = true;
    return false;
}

void LibraryLink::init(int widthPx, int heightPx) {
    env_->CallStaticVoidMethod(renderer_, init_, widthPx, heightPx);
    check("nativeInit");
}

void LibraryLink::setFrameDelta(double seconds) {
    env_->CallStaticVoidMethod(renderer_, setFrameDelta_, seconds);
    check("nativeSetFrameDelta");
}

void LibraryLink::render() {
    env_->CallStaticVoidMethod(renderer_, render_);
    check("nativeRender");
}

void LibraryLink::touch(TouchPhase phase, int id, float xPx, float yPx) {
    env_->CallStaticVoidMethod(renderer_, touches_[static_cast<int>(phase)], id, xPx, yPx);
    check("nativeTouches");
}

bool LibraryLink::keyDown(int keyCode) {
    jboolean handled = env_->CallStaticBooleanMethod(renderer_, keyDown_, keyCode);
    // The result means nothing after an exception, so check() comes first and a throwing call
    // counts as not handled.
    return check("nativeKeyDown") && handled;
}

void LibraryLink::onPause() {
    env_->CallStaticVoidMethod(renderer_, onPause_);
    check("nativeOnPause");
}

void LibraryLink::onResume() {
    env_->CallStaticVoidMethod(renderer_, onResume_);
    check("nativeOnResume");
}

void LibraryLink::setDpi(int dpi) {
    env_->CallStaticVoidMethod(renderer_, setDpi_, dpi);
    check("nativeSetDpi");
}

void LibraryLink::setPartialRedraw(bool partial) {
    env_->CallStaticVoidMethod(renderer_, setPartialRedraw_, static_cast<jboolean>(partial));
    check("nativeSetPartialRedraw");
}

bool LibraryLink::isEnded() {
    jboolean ended = env_->CallStaticBooleanMethod(renderer_, isEnded_);
    // An exception reads as "not ended"; the failure shows in failed_ instead.
    return check("nativeIsEnded") && ended;
}

std::string LibraryLink::stats() {
    auto text = static_cast<jstring>(env_->CallStaticObjectMethod(renderer_, stats_));
    // An exception or a null string gives empty stats.
    if (!check("nativeStats") || !text) return {};
    std::string result = kelbridge::utf8FromJava(env_, text);
    env_->DeleteLocalRef(text);
    return result;
}

// A missing class or method only drops the answer, leaving failed_ alone; an exception thrown by
// the method itself does set it.
void LibraryLink::answerActionSheet(int index) {
    jclass services = env_->FindClass(kHostServicesClass);
    if (!services) {
        clearQuietly(env_);
        lark::log("runner: sheet: no %s; the answer is dropped", kHostServicesClass);
        return;
    }
    jmethodID answer = env_->GetStaticMethodID(services, "answerActionSheet", "(I)V");
    if (!answer) {
        clearQuietly(env_);
        lark::log("runner: sheet: %s has no answerActionSheet(int); the answer is dropped",
                  kHostServicesClass);
    } else {
        env_->CallStaticVoidMethod(services, answer, index);
        check("HostServices.answerActionSheet");
    }
    env_->DeleteLocalRef(services);
}

// Static with its own lookup, so tracing can be switched before any link is bound. With no link
// there is no failed_ to set, so an exception is just printed and cleared.
void LibraryLink::setLibraryTrace(JNIEnv* env, bool on) {
    jclass renderer = env->FindClass(kRendererClass);
    // The method lookup is skipped when the class is missing, so both failures end in the one
    // branch below.
    jmethodID setTrace = renderer ? env->GetStaticMethodID(renderer, "nativeSetTrace", "(Z)V") : nullptr;
    if (!setTrace) {
        clearQuietly(env);
        lark::log("runner: NativeRenderer.nativeSetTrace is missing; the library will not trace");
    } else {
        env->CallStaticVoidMethod(renderer, setTrace, static_cast<jboolean>(on));
        if (env->ExceptionCheck()) {
            lark::log("runner: nativeSetTrace threw:");
            env->ExceptionDescribe();
            env->ExceptionClear();
        }
    }
    if (renderer) env->DeleteLocalRef(renderer);
}

}  // namespace picnic
