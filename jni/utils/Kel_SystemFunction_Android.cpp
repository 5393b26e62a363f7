/*
 * Carries the game's system requests, such as mail, rating and the storage path, to the host.
 * Scenes call KelSystemFunction, which forwards to systemServices() apart from a few methods that
 * do nothing; that is an installed service or else SystemFunctionManager. The manager sends each
 * request through the template call(), which picks the Java method by its enum index and reports
 * whether it ran, so that a default can stand in. The host object, its class and the method ids
 * are shared between threads and change only under mutex_.
 */
#include "jni/utils/Kel_SystemFunction_Android.h"
#include "jni/utils/SystemFunctionManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/Log.h"
#include "jni/utils/HostServices.h"
#include "jni/utils/Kel_JNI_Helper.h"

namespace {

constexpr const char* kTag = "from jni";
constexpr const char* kSourceName = "jni/utils/Kel_SystemFunction_Android";

// One Java method the host must have. The name and signature must match the Java declaration
// exactly: "(Ljava/lang/String;)V" takes one String and returns nothing. A single mismatch makes
// init refuse the whole host.
struct HostMethod {
    const char* name;
    const char* signature;
    const char* lookupFailure;  // logged by init when the host lacks the method
    const char* callFailure;    // logged by a call that finds no host
};

// Indexed by SystemFunctionManager::Method; init looks them up in this order.
constexpr HostMethod kHostMethods[SystemFunctionManager::MethodCount] = {
    {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V",
     "get Method SendEmail id Failed!", "SystemFunctionManager::sendEmail() failed!"},
    {"popAlertDialog", "(Ljava/lang/String;)V",
     "get Method popAlertDialog id Failed!", "SystemFunctionManager::popAlertDialog() failed!"},
    {"makeToast", "(Ljava/lang/String;)V",
     "get Method makeToast id Failed!", "SystemFunctionManager::makeToast() failed!"},
    {"showMoreGame", "()V",
     "get Method ShowMoreGame id Failed!", "SystemFunctionManager::showMoreGame() failed!"},
    {"go2MarketDetail", "(Ljava/lang/String;)V",
     "get MethodGo2MarketDetail id Failed!", "SystemFunctionManager::Go2MarketDetail() failed!"},
    {"rating", "()V",
     "get MethodRating id Failed!", "SystemFunctionManager::rating() failed!"},
    {"contactUs", "()V",
     "get MethodContactUs id Failed!", "SystemFunctionManager::ContactUs() failed!"},
    {"sendEmailAndAssetPic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndAssetPic id Failed!",
     "SystemFunctionManager::sendEmailAndAssetPic() failed!"},
    {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndFilePic id Failed!",
     "SystemFunctionManager::sendEmailAndFilePic() failed!"},
    {"getSdCardPath", "()Ljava/lang/String;",
     "get MethodGetSdCardPath id Failed!", "SystemFunctionManager::getSdCardPath() failed!"},
    {"checkNetworkAvailable", "()Z",
     "get MethodCheckNetworkAvailable id Failed!",
     "SystemFunctionManager::checkNetworkAvailable() failed!"},
    {"isTabletAvailable", "()Z",
     "get MethodIsTableAvailable id Failed!",
     "SystemFunctionManager::isTabletAvailable() failed!"},
    {"densityScale", "()F",
     "get MethodDensityScale id Failed!", "SystemFunctionManager::densityScale() failed!"},
    {"rating", "()V",
     "get MethodRateUs id Failed!", "SystemFunctionManager::rateUs() failed!"},
    {"newsBlast", "()V",
     "get MethodNewsBlast id Failed!", "SystemFunctionManager::doNewsBlast() failed!"},
    {"endSession", "()V",
     "get MethodEndAnalytics id Failed!", "SystemFunctionManager::endAnalytics() failed!"},
    {"refreshDCIM", "(Ljava/lang/String;)V",
     "get MethodRefreshDCIM id Failed!", "SystemFunctionManager::refreshDCIM() failed!"},
};

}  // namespace

// Guards hostObject_, hostClass_ and methods_. It is held only while they are read, copied or
// swapped and not while a host method runs, so a host method may itself register or leave without
// a deadlock.
std::mutex SystemFunctionManager::mutex_;

SystemFunctionManager* SystemFunctionManager::getInstance() {
    // Never deleted: a pointer the rendering thread holds stays good across a host's destroy.
    static SystemFunctionManager* instance = new SystemFunctionManager();
    return instance;
}

void SystemFunctionManager::destroy() { getInstance()->releaseHost(Kel_JNI_Helper::getInstance()->getJNIEnv()); }

// Only a snapshot: call() uses it to give up early and tests the object again under the lock.
bool SystemFunctionManager::hasHost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hostObject_ != nullptr;
}

// Empties the registration under the lock and deletes the references after it. Once the swap is
// done hostObject_ is null, so two releases at the same time cannot both delete one reference.
void SystemFunctionManager::releaseHost(JNIEnv* env) {
    jobject object = nullptr;
    jobject hostClass = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(object, hostObject_);
        hostClass = hostClass_;
        hostClass_ = nullptr;
        // The ids are valid only while the class is loaded, so they go together with its global
        // reference.
        for (jmethodID& id : methods_) id = nullptr;
    }
    // A call in progress holds its own local reference: deleting these cannot pull the host
    // away from under it.
    Kel_JNI_Helper* helper = Kel_JNI_Helper::getInstance();
    helper->deleteGlobalRef(env, object);
    helper->deleteGlobalRef(env, hostClass);
}

// Registers a host: releases the previous one, makes a global reference to the class, looks up the
// methods in table order and publishes the result under the lock. It returns true only if each
// method was found. A failure after the class reference is made deletes that reference again.
bool SystemFunctionManager::init(JNIEnv* env, jobject hostObject) {
    lark::logError(kTag, "%s", "bool SystemFunctionManager::init(JNIEnv*, jobject)");
    // A second registration replaces the first; a failed one leaves no host behind.
    releaseHost(env);
    // GetObjectClass needs a real object, so a null host takes the same way out as a class that
    // cannot be had.
    jclass hostClass = hostObject ? env->GetObjectClass(hostObject) : nullptr;
    if (!hostClass) {
        lark::logError(kTag, "get KelSystemFunction class Failed!");
        return false;
    }
    // Everything is looked up aside and put in place at once, so a call never sees half a host.
    Kel_JNI_Helper* helper = Kel_JNI_Helper::getInstance();
    // makeGlobalRef deletes the local reference it is given, so hostClass must not be used after
    // this line.
    auto globalClass = static_cast<jclass>(helper->makeGlobalRef(env, hostClass));
    jmethodID methods[MethodCount] = {};
    for (int m = 0; m < MethodCount; ++m) {
        // A null globalClass needs no check of its own: the loop fails at m = 0 and logs the first
        // row's text, "get Method SendEmail id Failed!".
        methods[m] = globalClass ? env->GetMethodID(globalClass, kHostMethods[m].name,
                                                    kHostMethods[m].signature)
                                 : nullptr;
        if (!methods[m]) {
            // A missing method leaves a Java exception pending. It is cleared so that the JNI
            // calls that follow are allowed and Java gets false from nativeInit, not an exception.
            if (env->ExceptionCheck()) env->ExceptionClear();
            lark::logError(kTag, "%s", kHostMethods[m].lookupFailure);
            helper->deleteGlobalRef(env, globalClass);
            return false;
        }
    }
    // The caller's reference stays the caller's: only a global one is added.
    jobject globalObject = env->NewGlobalRef(hostObject);
    if (!globalObject) {
        lark::logError(kTag, "Cache kelSFJava Failed!");
        helper->deleteGlobalRef(env, globalClass);
        return false;
    }
    jobject oldObject = nullptr;
    jobject oldClass = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Another registration may have come in meanwhile; the last one wins.
        oldObject = hostObject_;
        oldClass = hostClass_;
        hostObject_ = globalObject;
        hostClass_ = globalClass;
        std::copy(std::begin(methods), std::end(methods), std::begin(methods_));
    }
    // Both are null unless another thread registered after the release at the top. They are
    // deleted here so that the lock is not held meanwhile.
    helper->deleteGlobalRef(env, oldObject);
    helper->deleteGlobalRef(env, oldClass);
    return true;
}

// The one path to the Java host: check for a host, get this thread's environment, take a reference
// and the method id, build the texts, then run invoke. The caller's invoke makes only the typed
// JNI call and stores a result through its captures. True means the Java method ran and did not
// throw; after false the caller must use its default.
template <typename Invoke>
bool SystemFunctionManager::call(Method method, const std::string* const* texts, int count,
                                 Invoke&& invoke) {
    const HostMethod& info = kHostMethods[method];
    if (!hasHost()) {
        lark::logError(kTag, "%s", info.callFailure);
        return false;
    }
    // May attach this thread to the virtual machine, which is why the host check comes first.
    JNIEnv* env = Kel_JNI_Helper::getInstance()->getJNIEnv();
    if (!env) {
        lark::logError(kTag, "%s (no JNI environment for this thread)", info.callFailure);
        return false;
    }
    jobject host = nullptr;
    jmethodID id = nullptr;
    {
        // A local reference of our own keeps the host (and so its class and method ids) alive
        // through the call, even if the host leaves on its own thread meanwhile.
        std::lock_guard<std::mutex> lock(mutex_);
        if (hostObject_) host = env->NewLocalRef(hostObject_);
        // Read under the same lock as the object, so the id and the object come from the same
        // registration.
        id = methods_[method];
    }
    // Reached when the host left after the first check or no local reference could be made. The id
    // may be null here, so it must not be called.
    if (!host) {
        lark::logError(kTag, "%s", info.callFailure);
        return false;
    }
    // Methods without text pass null and count 0. The Java strings belong to args and are deleted
    // on each way out of this function.
    JniTextArgs args(env, texts, count);
    if (!args.ok()) {
        lark::logError(kTag, "%s (no memory for a text argument)", info.callFailure);
        env->DeleteLocalRef(host);
        return false;
    }
    invoke(env, host, id, args.values());
    // Cleared right after the call, since a pending exception would make this thread's later JNI
    // calls invalid. The result is kept so that the host reference is deleted on both outcomes
    // before anything is logged.
    const bool threw = Kel_JNI_Helper::clearException(env);
    env->DeleteLocalRef(host);
    if (threw) {
        lark::logError(kTag, "%s (the host method threw)", info.callFailure);
        return false;
    }
    return true;
}

// Takes up to three texts, filled from the front, and expects the left-out ones to be null. The
// count comes from the last one present: with a subject and a body, c is null and b is not, so it
// is 2.
void SystemFunctionManager::callVoid(Method method, const std::string* a, const std::string* b,
                                     const std::string* c) {
    const std::string* texts[] = {a, b, c};
    const int count = c ? 3 : b ? 2 : a ? 1 : 0;
    call(method, texts, count, [](JNIEnv* env, jobject host, jmethodID id, const jvalue* args) {
        env->CallVoidMethodA(host, id, args);
    });
}

// Gives the host's answer if the call succeeded and fallback otherwise, so a missing host and a
// host that throws look the same to the caller.
bool SystemFunctionManager::callBoolean(Method method, bool fallback) {
    jboolean answer = JNI_FALSE;
    const bool called =
        call(method, nullptr, 0, [&](JNIEnv* env, jobject host, jmethodID id, const jvalue* args) {
            answer = env->CallBooleanMethodA(host, id, args);
        });
    return called ? answer == 1 : fallback;
}

// The call runs to its end before this returns, so the pointers to the caller's strings are not
// needed afterwards.
void SystemFunctionManager::sendEmail(const std::string& subject, const std::string& body) {
    callVoid(SendEmail, &subject, &body);
}

void SystemFunctionManager::popAlertDialog(const std::string& message) {
    callVoid(PopAlertDialog, &message);
}

void SystemFunctionManager::makeToast(const std::string& message) {
    callVoid(MakeToast, &message);
}

void SystemFunctionManager::showMoreGame() { callVoid(ShowMoreGame); }

void SystemFunctionManager::go2MarketDetail(const std::string& id) {
    callVoid(Go2MarketDetail, &id);
}

void SystemFunctionManager::rating() { callVoid(Rating); }

void SystemFunctionManager::contactUs() { callVoid(ContactUs); }

// The order must follow the Java signature: subject, body, asset name. All three are Strings, so
// JNI would not notice if two were swapped.
void SystemFunctionManager::sendEmailAndAssetPic(const std::string& subject,
                                                 const std::string& body,
                                                 const std::string& assetName) {
    callVoid(SendEmailAndAssetPic, &subject, &body, &assetName);
}

void SystemFunctionManager::sendEmailAndFilePic(const std::string& subject,
                                                const std::string& body,
                                                const std::string& filePath) {
    callVoid(SendEmailAndFilePic, &subject, &body, &filePath);
}

// Returns "" when there is no host, the call fails or the host throws, because path is assigned
// only after a normal return.
std::string SystemFunctionManager::getSdCardPath() {
    std::string path;
    call(GetSdCardPath, nullptr, 0, [&](JNIEnv* env, jobject host, jmethodID id, const jvalue* args) {
        auto text = static_cast<jstring>(env->CallObjectMethodA(host, id, args));
        // JNI does not allow reading a string while an exception is pending. The exception is left
        // for call(), which clears and logs it.
        if (!env->ExceptionCheck()) path = Kel_JNI_Helper::toStdString(env, text);
        // The returned string is a local reference and would pile up on a thread that does not
        // return to Java.
        if (text) env->DeleteLocalRef(text);
    });
    return path;
}

// True also covers the case where the host could not be asked, so a caller cannot take it as proof
// of a connection.
bool SystemFunctionManager::checkNetworkAvailable() {
    return callBoolean(CheckNetworkAvailable, true);
}

// Like the network check, this answers true when no host can be asked.
bool SystemFunctionManager::isTabletAvailable() { return callBoolean(IsTabletAvailable, true); }

// Gives 0, not 1, when the host cannot answer, so a caller that multiplies or divides by the
// density must allow for that.
float SystemFunctionManager::densityScale() {
    float scale = 0;
    const bool called =
        call(DensityScale, nullptr, 0, [&](JNIEnv* env, jobject host, jmethodID id, const jvalue* args) {
            scale = env->CallFloatMethodA(host, id, args);
        });
    // Decided by called and not by scale, because scale is assigned even when the host method
    // throws.
    return called ? scale : 0;
}

// The RateUs row names the same Java method as the Rating row, "rating"; only the logged failure
// texts differ.
void SystemFunctionManager::rateUs() { callVoid(RateUs); }

// The trace line is written before the call, so it appears even when no host is registered.
void SystemFunctionManager::doNewsBlast() {
    lark::logError(kTag, "%s %s", kSourceName, "doNewsBlast");
    callVoid(NewsBlast);
}

void SystemFunctionManager::endAnalytics() {
    lark::logError(kTag, "%s %s", kSourceName, "endAnalytics");
    callVoid(EndAnalytics);
}

void SystemFunctionManager::refreshDCIM(const std::string& path) {
    lark::logError(kTag, "%s %s", kSourceName, "refreshDCIM");
    callVoid(RefreshDCIM, &path);
}

// The value object scenes use: every call goes to the installed services, else to the host
// object registered through JNI.

void KelSystemFunction::sendEmail(const std::string& subject, const std::string& body) {
    // The services are looked up again for each request, so this object keeps no pointer to them
    // and follows a useServices change from its next call.
    kelbridge::systemServices().sendEmail(subject, body);
}

void KelSystemFunction::popAlertDialog(const std::string& message) {
    kelbridge::systemServices().popAlertDialog(message);
}

// Toasts, the rating prompt's dismissal, saving images and the privacy page have no host
// counterpart on this platform.
void KelSystemFunction::makeToast(const std::string&) {}
void KelSystemFunction::dismissRateUs() {}
void KelSystemFunction::saveImage(const std::string&) {}
void KelSystemFunction::goToPrivacy() {}

void KelSystemFunction::showMoreGame() { kelbridge::systemServices().showMoreGame(); }

void KelSystemFunction::rating() { kelbridge::systemServices().rating(); }

void KelSystemFunction::go2MarketDetail(const std::string& id) {
    kelbridge::systemServices().go2MarketDetail(id);
}

void KelSystemFunction::contactUs() { kelbridge::systemServices().contactUs(); }

void KelSystemFunction::sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                                             const std::string& assetName) {
    kelbridge::systemServices().sendEmailAndAssetPic(subject, body, assetName);
}

void KelSystemFunction::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                            const std::string& filePath) {
    kelbridge::systemServices().sendEmailAndFilePic(subject, body, filePath);
}

bool KelSystemFunction::checkNetworkAvailable() {
    return kelbridge::systemServices().checkNetworkAvailable();
}

bool KelSystemFunction::isTabletAvailable() {
    return kelbridge::systemServices().isTabletAvailable();
}

// May be 0 when nobody can give the density, as the manager's default passes through unchanged.
float KelSystemFunction::densityScale() {
    return kelbridge::systemServices().densityScale();
}

void KelSystemFunction::rateUs() { kelbridge::systemServices().rateUs(); }

// Logs a line of its own before forwarding; the overload with an int makes the same request
// without that line.
void KelSystemFunction::showNewsBlast() {
    lark::log("virtual void KelSystemFunction::showNewsBlast()");
    kelbridge::systemServices().doNewsBlast();
}

// The number is ignored: showNewsBlast(5) asks for the same thing as showNewsBlast().
void KelSystemFunction::showNewsBlast(int) {
    kelbridge::systemServices().doNewsBlast();
}

std::string KelSystemFunction::getSdCardPath() {
    return kelbridge::systemServices().getSdCardPath();
}

// On the JNI route this leaves two trace lines, this one and the manager's.
void KelSystemFunction::endAnalytics() {
    lark::log("void KelSystemFunction::endAnalytics()");
    kelbridge::systemServices().endAnalytics();
}

void KelSystemFunction::refreshDCIM(const std::string& path) {
    lark::log("void KelSystemFunction::refreshDCIM(std::string)");
    kelbridge::systemServices().refreshDCIM(path);
}

// Entry points the host's system-functions object calls to register and leave.

extern "C" JNIEXPORT jboolean JNICALL
Java_com_common_android_jni_KelSystemFunction_nativeInit(JNIEnv* env, jobject hostObject) {
    // This is an instance method on the Java side, so hostObject is the very object that calls it:
    // the host registers itself.
    return SystemFunctionManager::getInstance()->init(env, hostObject) ? JNI_TRUE : JNI_FALSE;
}

// From here on, requests that take the JNI route log their failure text and give their defaults
// until a host calls nativeInit again.
extern "C" JNIEXPORT void JNICALL
Java_com_common_android_jni_KelSystemFunction_nativeDestroy(JNIEnv*, jobject) {
    SystemFunctionManager::destroy();
}
