// The device bridge while a host registers and leaves on its own thread and the rendering
// thread keeps calling it. A fake virtual machine stands in for Java: its references know
// whether they are still alive, so a call that uses a host reference deleted before or during
// it is caught (and, under AddressSanitizer, a manager freed under a call is caught too).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "jni/utils/ExtensionFuncManager.h"
#include "jni/utils/Kel_JNI_Helper.h"
#include "jni/utils/Kel_SystemFunction_Android.h"
#include "jni/utils/SystemFunctionManager.h"

extern "C" {
// The test declares the Java entry points itself so it can call them directly, without a virtual
// machine. extern "C" keeps the names unmangled, as JNI lookup needs, so these declarations must
// match the bridge's exported names exactly.
jboolean Java_com_common_android_jni_KelSystemFunction_nativeInit(JNIEnv*, jobject);
void Java_com_common_android_jni_KelSystemFunction_nativeDestroy(JNIEnv*, jobject);
jboolean Java_com_common_extension_ui_ExtensionFunc_nativeInit(JNIEnv*, jobject);
void Java_com_common_extension_ui_ExtensionFunc_nativeDestroy(JNIEnv*, jobject);
}

namespace {

struct FakeRef {
    // Atomic because use() and kill() reach it from both threads without the mutex. The global
    // flag can stay plain: make() sets it before handing the pointer out and nothing writes it
    // later.
    std::atomic<bool> live{true};
    bool global = false;
};

// The fake machine's state; references are never freed while the test runs.
struct FakeVm {
    std::mutex mutex;
    // Handed-out jobjects are addresses of these elements. A deque keeps existing elements in
    // place when it grows at the end, where a vector would move them and leave the handles
    // dangling.
    std::deque<FakeRef> refs;
    std::atomic<int> badUses{0};
    std::atomic<int> hostCalls{0};
    // Only its address matters: it serves as a non-null jmethodID for every lookup.
    char methodToken = 0;

    jobject make(bool global) {
        std::lock_guard<std::mutex> lock(mutex);
        refs.emplace_back();
        refs.back().global = global;
        return reinterpret_cast<jobject>(&refs.back());
    }
    void use(jobject ref) {
        if (!ref || !reinterpret_cast<FakeRef*>(ref)->live.load()) ++badUses;
    }
    // The exchange returns the earlier value, so a second delete of one reference counts as bad,
    // and of two racing deletes exactly one succeeds. A delete of the wrong kind is counted too,
    // but short-circuits before the exchange: a global passed to DeleteLocalRef stays live and
    // also shows up in liveGlobals().
    void kill(jobject ref, bool global) {
        if (!ref) return;
        auto* r = reinterpret_cast<FakeRef*>(ref);
        if (r->global != global || !r->live.exchange(false)) ++badUses;
    }
    int liveGlobals() {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const FakeRef& r : refs) n += r.global && r.live.load();
        return n;
    }
};

FakeVm gVm;

// A host method: the host object must stay alive for the whole call, which takes a moment.
void hostMethod(jobject host) {
    gVm.use(host);
    ++gVm.hostCalls;
    // The pause widens the window between the two checks, so a host thread that deletes the
    // reference in mid-call is likely to do it here and be counted by the second one.
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    gVm.use(host);
}

JavaVM_* fakeJavaVm();

// Entries not set below stay null, so a bridge that starts using another JNI function crashes here
// until a fake is added. That includes the variadic C++ wrappers such as CallVoidMethod, which go
// through the V entries; only the A forms, taking a jvalue array, are filled in.
JNINativeInterface_ envTable() {
    JNINativeInterface_ t{};
    t.GetJavaVM = [](JNIEnv*, JavaVM** vm) -> jint {
        *vm = fakeJavaVm();
        return JNI_OK;
    };
    t.GetObjectClass = [](JNIEnv*, jobject obj) -> jclass {
        gVm.use(obj);
        return static_cast<jclass>(gVm.make(false));
    };
    t.NewGlobalRef = [](JNIEnv*, jobject obj) -> jobject {
        gVm.use(obj);
        return gVm.make(true);
    };
    t.NewLocalRef = [](JNIEnv*, jobject obj) -> jobject {
        gVm.use(obj);
        return gVm.make(false);
    };
    t.DeleteGlobalRef = [](JNIEnv*, jobject obj) { gVm.kill(obj, true); };
    t.DeleteLocalRef = [](JNIEnv*, jobject obj) { gVm.kill(obj, false); };
    t.GetMethodID = [](JNIEnv*, jclass cls, const char*, const char*) -> jmethodID {
        gVm.use(cls);
        return reinterpret_cast<jmethodID>(&gVm.methodToken);
    };
    // No Java exception is ever pending, so the bridge's exception paths are not exercised.
    t.ExceptionCheck = [](JNIEnv*) -> jboolean { return JNI_FALSE; };
    t.ExceptionClear = [](JNIEnv*) {};
    t.ExceptionDescribe = [](JNIEnv*) {};
    t.NewStringUTF = [](JNIEnv*, const char*) -> jstring { return static_cast<jstring>(gVm.make(false)); };
    t.CallVoidMethodA = [](JNIEnv*, jobject obj, jmethodID, const jvalue*) { hostMethod(obj); };
    t.CallBooleanMethodA = [](JNIEnv*, jobject obj, jmethodID, const jvalue*) -> jboolean {
        hostMethod(obj);
        return JNI_TRUE;
    };
    t.CallFloatMethodA = [](JNIEnv*, jobject obj, jmethodID, const jvalue*) -> jfloat {
        hostMethod(obj);
        return 2.0f;
    };
    t.CallObjectMethodA = [](JNIEnv*, jobject obj, jmethodID, const jvalue*) -> jobject {
        hostMethod(obj);
        return nullptr;
    };
    return t;
}

const JNINativeInterface_ kEnvTable = envTable();

JNIEnv* threadEnv() {
    // JNI ties an environment to its thread, so each thread gets its own object, while all of them
    // share one constant function table.
    thread_local JNIEnv env{&kEnvTable};
    return &env;
}

JavaVM_* fakeJavaVm() {
    // Built on first use, which C++ makes thread-safe, so either thread may ask first. Only
    // AttachCurrentThread is filled in; GetEnv or DetachCurrentThread would call through a null
    // pointer.
    static const JNIInvokeInterface_ table = [] {
        JNIInvokeInterface_ t{};
        t.AttachCurrentThread = [](JavaVM*, void** env, void*) -> jint {
            *env = threadEnv();
            return JNI_OK;
        };
        return t;
    }();
    static JavaVM_ vm{&table};
    return &vm;
}

// The bridge writes a device-log line for every call that finds no host; thousands of them
// say nothing here.
class QuietStderr {
public:
    // Descriptor 2 belongs to the whole process, so this silences both threads. The copy made by
    // dup is what the destructor puts back.
    QuietStderr() : saved_(dup(2)) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }

private:
    int saved_;
};

TEST(BridgeThreads, AHostThatComesAndGoesOnItsOwnThreadNeverPullsTheHostFromUnderACall) {
    // Runs before either thread starts, so the helper is set up by the time they use the bridge.
    Kel_JNI_Helper::getInstance()->init(threadEnv());
    // Both hosts are made as non-global references and the test never deletes them, so
    // liveGlobals() counts only what the bridge creates through NewGlobalRef.
    const jobject systemHost = gVm.make(false);
    const jobject sheetHost = gVm.make(false);
    std::atomic<bool> done{false};
    {
        QuietStderr quiet;
        std::thread rendering([&] {
            while (!done.load()) {
                KelSystemFunction sys;
                sys.showMoreGame();
                sys.sendEmailAndFilePic("A picnic", "Look!", "/tmp/temp.png");
                sys.checkNetworkAvailable();
                sys.densityScale();
                sys.getSdCardPath();
                ExtensionFuncManager::getInstance()->showActionSheetWithTwo("1", "2");
            }
        });
        std::thread host([&] {
            JNIEnv* env = threadEnv();
            for (int i = 0; i < 1500; ++i) {
                Java_com_common_android_jni_KelSystemFunction_nativeInit(env, systemHost);
                Java_com_common_extension_ui_ExtensionFunc_nativeInit(env, sheetHost);
                // Leaves the host registered for a moment, so that rendering calls can find it and
                // still be running when it is replaced or removed.
                std::this_thread::sleep_for(std::chrono::microseconds(40));
                // Rounds 0, 3, 6 and so on skip the destroy, so the next nativeInit meets a host
                // that is already registered and the older global reference has to be released
                // then.
                if (i % 3 == 0) continue;   // registered again over itself next time
                Java_com_common_android_jni_KelSystemFunction_nativeDestroy(env, systemHost);
                Java_com_common_extension_ui_ExtensionFunc_nativeDestroy(env, sheetHost);
            }
            // Round 1499 is not a multiple of 3 and has already destroyed both hosts, so this pair
            // also tries nativeDestroy with nobody registered. It keeps the final state empty if
            // the round count changes.
            Java_com_common_android_jni_KelSystemFunction_nativeDestroy(env, systemHost);
            Java_com_common_extension_ui_ExtensionFunc_nativeDestroy(env, sheetHost);
        });
        host.join();
        // Set only after the host thread has finished, so rendering keeps calling through every
        // registration and removal. The counters below are read after both joins, when nothing can
        // change them.
        done = true;
        rendering.join();
    }
    EXPECT_EQ(gVm.badUses.load(), 0) << "a host reference was used after it was deleted";
    EXPECT_GT(gVm.hostCalls.load(), 0) << "the calls reached the host while it was there";
    EXPECT_EQ(gVm.liveGlobals(), 0) << "every global reference the bridge made was deleted";
    EXPECT_FALSE(SystemFunctionManager::getInstance()->hasHost());
    EXPECT_FALSE(ExtensionFuncManager::getInstance()->hasHost());
}

}  // namespace
