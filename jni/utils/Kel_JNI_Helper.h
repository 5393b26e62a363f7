#pragma once
// The process's virtual machine, and JNI environments for whatever thread needs one.
//
// The library's load call stores the virtual machine with `init(env)`. After that any thread
// can ask for its environment: `getJNIEnv()` attaches the calling thread on every call (a
// thread that is attached already just gets its environment back) and never detaches it, so
// the rendering thread, whoever made it, can call host methods at any time.
//
// Owns nothing but the pointer to the virtual machine, which the process owns. The global
// references it makes belong to the caller, who deletes them with `deleteGlobalRef`.
//
// Text crosses as modified UTF-8 (see JniText.h); `newString` and `toStdString` do the
// conversion both ways and are the only way the bridge makes or reads JNI strings.
//
//     JNIEnv* env = Kel_JNI_Helper::getInstance()->getJNIEnv();
//     if (!env) return;                                  // no virtual machine for this thread
//     jstring text = Kel_JNI_Helper::newString(env, "Zoë 😀");
//     env->CallVoidMethod(host, method, text);
//     env->DeleteLocalRef(text);
#include <jni.h>

#include <atomic>
#include <string>

class Kel_JNI_Helper {
public:
    static Kel_JNI_Helper* getInstance();

    /// Keeps the virtual machine that `env` belongs to; logs "get JavaVM Failed!" without one.
    void init(JNIEnv* env);
    JavaVM* javaVM() const { return vm_.load(); }

    /// The calling thread's environment, attaching the thread as "NativeThread" if needed;
    /// null when there is no virtual machine or attaching fails.
    JNIEnv* getJNIEnv();

    /// A global reference to `obj` (null stays null); the local reference is deleted.
    jobject makeGlobalRef(JNIEnv* env, jobject obj);
    jobject makeGlobalRef(jobject obj);
    void deleteGlobalRef(JNIEnv* env, jobject obj);
    void deleteGlobalRef(jobject obj);

    /// A new local Java string holding `utf8`; null (with the exception cleared) when the
    /// virtual machine cannot make one.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    /// The text of `text` as UTF-8; "" for null.
    static std::string toStdString(JNIEnv* env, jstring text);
    /// True when a Java exception was pending; it is printed and cleared.
    static bool clearException(JNIEnv* env);

private:
    Kel_JNI_Helper() = default;

    std::atomic<JavaVM*> vm_{nullptr};   // read from any thread
};

/// The Java strings of one call's text arguments (at most three), made up front and deleted
/// when it goes out of scope, so a thread that never returns to Java leaks no local references.
class JniTextArgs {
public:
    static constexpr int kMax = 3;

    JniTextArgs(JNIEnv* env, const std::string* const* texts, int count);
    ~JniTextArgs();
    JniTextArgs(const JniTextArgs&) = delete;
    JniTextArgs& operator=(const JniTextArgs&) = delete;

    /// False when a string could not be made (out of memory).
    bool ok() const { return made_ == count_; }
    const jvalue* values() const { return values_; }

private:
    JNIEnv* env_;
    int count_;
    int made_ = 0;
    jvalue values_[kMax] = {};
};
