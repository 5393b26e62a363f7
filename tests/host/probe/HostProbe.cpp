// Test-only JNI natives (libpicnic_testprobe.so) that play the game's side of the device
// services for the Java host tests: they call the bridge as scenes do, watch the notification
// centre, run frames and capture standard error. The library links dynamically against
// libpicnic.so, so the bridge, director and notification centre it reaches are the very ones
// the host objects registered with.
//
// Texts cross as byte arrays of UTF-8, never through the bridge's own string conversion, so
// the Java side checks that conversion independently.
#include <dlfcn.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/String.h"
#include "scene/Director.h"
#include "support/NotificationCenter.h"
#include "jni/utils/ExtensionFuncManager.h"
#include "jni/utils/Kel_SystemFunction_Android.h"

namespace {

using Args = std::vector<std::string>;
using Operation = std::function<std::string(const Args&)>;

std::string text(bool value) { return value ? "true" : "false"; }

std::string text(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Every operation a scene can ask for, by name, with the number of text arguments it takes.
const std::map<std::string, std::pair<size_t, Operation>>& operations() {
    static const std::map<std::string, std::pair<size_t, Operation>> table = [] {
        std::map<std::string, std::pair<size_t, Operation>> t;
        auto add = [&](const char* name, size_t count, Operation op) { t[name] = {count, op}; };
        auto sys = [] { return KelSystemFunction(); };
        add("sendEmail", 2, [=](const Args& a) { sys().sendEmail(a[0], a[1]); return ""; });
        add("popAlertDialog", 1, [=](const Args& a) { sys().popAlertDialog(a[0]); return ""; });
        add("makeToast", 1, [=](const Args& a) { sys().makeToast(a[0]); return ""; });
        add("showMoreGame", 0, [=](const Args&) { sys().showMoreGame(); return ""; });
        add("rating", 0, [=](const Args&) { sys().rating(); return ""; });
        add("go2MarketDetail", 1, [=](const Args& a) { sys().go2MarketDetail(a[0]); return ""; });
        add("contactUs", 0, [=](const Args&) { sys().contactUs(); return ""; });
        add("sendEmailAndAssetPic", 3,
            [=](const Args& a) { sys().sendEmailAndAssetPic(a[0], a[1], a[2]); return ""; });
        add("sendEmailAndFilePic", 3,
            [=](const Args& a) { sys().sendEmailAndFilePic(a[0], a[1], a[2]); return ""; });
        add("checkNetworkAvailable", 0, [=](const Args&) { return text(sys().checkNetworkAvailable()); });
        add("isTabletAvailable", 0, [=](const Args&) { return text(sys().isTabletAvailable()); });
        add("densityScale", 0, [=](const Args&) { return text(sys().densityScale()); });
        add("rateUs", 0, [=](const Args&) { sys().rateUs(); return ""; });
        add("dismissRateUs", 0, [=](const Args&) { sys().dismissRateUs(); return ""; });
        add("saveImage", 1, [=](const Args& a) { sys().saveImage(a[0]); return ""; });
        add("goToPrivacy", 0, [=](const Args&) { sys().goToPrivacy(); return ""; });
        add("showNewsBlast", 0, [=](const Args&) { sys().showNewsBlast(); return ""; });
        add("showNewsBlastWithMode", 0, [=](const Args&) { sys().showNewsBlast(1); return ""; });
        add("getSdCardPath", 0, [=](const Args&) { return sys().getSdCardPath(); });
        add("endAnalytics", 0, [=](const Args&) { sys().endAnalytics(); return ""; });
        add("refreshDCIM", 1, [=](const Args& a) { sys().refreshDCIM(a[0]); return ""; });
        add("showActionSheetWithTwo", 2, [](const Args& a) {
            ExtensionFuncManager::getInstance()->showActionSheetWithTwo(a[0], a[1]);
            return "";
        });
        add("showActionSheetWithThree", 3, [](const Args& a) {
            ExtensionFuncManager::getInstance()->showActionSheetWithThree(a[0], a[1], a[2]);
            return "";
        });
        return t;
    }();
    return table;
}

bool readArgs(JNIEnv* env, jobjectArray array, Args& out) {
    const jsize n = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto bytes = static_cast<jbyteArray>(env->GetObjectArrayElement(array, i));
        if (!bytes) return false;
        std::string arg(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
        env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(arg.size()),
                                reinterpret_cast<jbyte*>(arg.data()));
        env->DeleteLocalRef(bytes);
        out.push_back(std::move(arg));
    }
    return true;
}

jbyteArray toBytes(JNIEnv* env, const std::string& s) {
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(s.size()));
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(s.size()),
                            reinterpret_cast<const jbyte*>(s.data()));
    return bytes;
}

// Null when the operation is unknown or the argument count is wrong.
const Operation* find(JNIEnv* env, jstring name, jobjectArray array, Args& args) {
    const char* chars = env->GetStringUTFChars(name, nullptr);
    const auto it = operations().find(chars);
    env->ReleaseStringUTFChars(name, chars);
    if (it == operations().end() || !readArgs(env, array, args) ||
        args.size() != it->second.first) {
        return nullptr;
    }
    return &it->second.second;
}

// What the "actionsheetEvent" observer saw.
std::mutex gEventsMutex;
std::vector<std::string> gEvents;
thread_local bool tInFrame = false;
const int kObserver = 0;

int gSavedStderr = -1;

}  // namespace

// The probe's own load call, so the virtual machine never runs libpicnic.so's a second time
// through this library's dependency.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

extern "C" JNIEXPORT jint JNICALL Java_com_picnic_hosttest_HostProbe_libraryLoadVersion(JNIEnv* env,
                                                                                        jclass) {
    void* library = dlopen("libpicnic.so", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return -1;
    using OnLoad = jint (*)(JavaVM*, void*);
    auto onLoad = reinterpret_cast<OnLoad>(dlsym(library, "JNI_OnLoad"));
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    const jint version = onLoad ? onLoad(vm, nullptr) : -1;
    dlclose(library);
    return version;
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_com_picnic_hosttest_HostProbe_call(
    JNIEnv* env, jclass, jstring name, jobjectArray array) {
    Args args;
    const Operation* op = find(env, name, array, args);
    return op ? toBytes(env, (*op)(args)) : nullptr;
}

// The same, from a native thread the virtual machine has never seen.
extern "C" JNIEXPORT jbyteArray JNICALL Java_com_picnic_hosttest_HostProbe_callFromNativeThread(
    JNIEnv* env, jclass, jstring name, jobjectArray array) {
    Args args;
    const Operation* op = find(env, name, array, args);
    if (!op) return nullptr;
    std::string result;
    std::thread([&] { result = (*op)(args); }).join();
    return toBytes(env, result);
}

extern "C" JNIEXPORT void JNICALL Java_com_picnic_hosttest_HostProbe_observeActionSheet(JNIEnv*,
                                                                                        jclass) {
    lark::NotificationCenter::instance()->addObserver(&kObserver, "actionsheetEvent", [](lark::Ref* o) {
        auto* s = dynamic_cast<lark::String*>(o);
        std::lock_guard<std::mutex> lock(gEventsMutex);
        gEvents.push_back(std::string(tInFrame ? "frame:" : "elsewhere:") + (s ? s->str() : "<no text>"));
    });
}

/// Each event the observer saw since the last call, as "frame:TEXT" when it came during a
/// frame on the thread that ran it, "elsewhere:TEXT" otherwise.
extern "C" JNIEXPORT jobjectArray JNICALL Java_com_picnic_hosttest_HostProbe_takeActionSheetEvents(
    JNIEnv* env, jclass) {
    std::vector<std::string> events;
    {
        std::lock_guard<std::mutex> lock(gEventsMutex);
        events.swap(gEvents);
    }
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(events.size()),
                                           env->FindClass("java/lang/String"), nullptr);
    for (size_t i = 0; i < events.size(); ++i) {
        jstring s = env->NewStringUTF(events[i].c_str());  // ASCII only: digits and a prefix
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    return out;
}

extern "C" JNIEXPORT void JNICALL Java_com_picnic_hosttest_HostProbe_runFrame(JNIEnv*, jclass) {
    tInFrame = true;
    lark::Director::instance()->mainLoop();
    tInFrame = false;
}

/// Sends this process's standard error to `path` until `releaseStderr`.
extern "C" JNIEXPORT jboolean JNICALL Java_com_picnic_hosttest_HostProbe_captureStderr(JNIEnv* env,
                                                                                      jclass,
                                                                                      jstring path) {
    if (gSavedStderr >= 0) return JNI_FALSE;
    const char* chars = env->GetStringUTFChars(path, nullptr);
    const int fd = open(chars, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    env->ReleaseStringUTFChars(path, chars);
    if (fd < 0) return JNI_FALSE;
    std::fflush(stderr);
    gSavedStderr = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    return JNI_TRUE;
}

extern "C" JNIEXPORT void JNICALL Java_com_picnic_hosttest_HostProbe_releaseStderr(JNIEnv*, jclass) {
    if (gSavedStderr < 0) return;
    std::fflush(stderr);
    dup2(gSavedStderr, STDERR_FILENO);
    close(gSavedStderr);
    gSavedStderr = -1;
}
