/*
 * Shows the host's native action sheet and carries the player's choice back to the game. A show
 * call goes to the installed sheet services if there are some; otherwise callSheet calls the Java
 * object that init registered. That object, its class and the two method ids live in one SheetHost
 * and change only under its mutex, because registering, leaving and showing may happen on
 * different threads. The choice comes back separately through onActionSheetClick, so no show call
 * returns it.
 */
#include "jni/utils/ExtensionFuncManager.h"

#include <jni.h>

#include <mutex>
#include <utility>

#include "base/Log.h"
#include "base/String.h"
#include "scene/Director.h"
#include "support/NotificationCenter.h"
#include "jni/utils/HostServices.h"
#include "jni/utils/Kel_JNI_Helper.h"

namespace {
constexpr const char* kTag = "from jni";
}  // namespace

namespace kelbridge {

// The host's extension object and its two sheet methods.
struct SheetHost {
    std::mutex mutex;   // guards the four fields below
    // This global reference keeps the class loaded; the two method ids are valid only as long as
    // it is.
    jclass hostClass = nullptr;
    // Null exactly while no host is registered. The other three fields are set and cleared
    // together with it, so testing this one is enough.
    jobject hostObject = nullptr;
    jmethodID showTwo = nullptr;
    jmethodID showThree = nullptr;

    void release(JNIEnv* env);
};

// Takes both references out under the lock and deletes them after it is freed. The fields are null
// by then, so a second release cannot delete the same reference again.
void SheetHost::release(JNIEnv* env) {
    jobject object = nullptr;
    jobject oldClass = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::swap(object, hostObject);
        oldClass = hostClass;
        hostClass = nullptr;
        showTwo = nullptr;
        showThree = nullptr;
    }
    Kel_JNI_Helper* helper = Kel_JNI_Helper::getInstance();
    helper->deleteGlobalRef(env, object);
    helper->deleteGlobalRef(env, oldClass);
}

}  // namespace kelbridge

// The SheetHost exists even while no host is registered, so the methods can lock its mutex without
// a null check.
ExtensionFuncManager::ExtensionFuncManager() : host_(new kelbridge::SheetHost()) {}

ExtensionFuncManager* ExtensionFuncManager::getInstance() {
    // Never deleted: a pointer the rendering thread holds stays good across a host's destroy.
    static ExtensionFuncManager* instance = new ExtensionFuncManager();
    return instance;
}

void ExtensionFuncManager::destroy() { getInstance()->host_->release(Kel_JNI_Helper::getInstance()->getJNIEnv()); }

// The answer may be out of date as soon as the lock is freed, so callSheet looks at the object
// again when it takes its own reference.
bool ExtensionFuncManager::hasHost() const {
    std::lock_guard<std::mutex> lock(host_->mutex);
    return host_->hostObject != nullptr;
}

// Registers a host: drops the old one, looks up the class and both methods without the lock, then
// publishes all four values together. A failure after the global class reference is made deletes
// that reference again.
template <typename Env, typename Object>
bool ExtensionFuncManager::init(Env* env, Object hostObject) {
    host_->release(env);
    jclass hostClass = hostObject ? env->GetObjectClass(hostObject) : nullptr;
    if (!hostClass) {
        lark::logError(kTag, "get ExtensionFuncManager class Failed!");
        return false;
    }
    Kel_JNI_Helper* helper = Kel_JNI_Helper::getInstance();
    auto globalClass = static_cast<jclass>(helper->makeGlobalRef(env, hostClass));
    jmethodID showTwo = nullptr;
    jmethodID showThree = nullptr;
    // The id member is a reference, so storing through this const table fills showTwo and
    // showThree above.
    struct Lookup {
        jmethodID& id;
        const char* name;
        const char* signature;
        const char* failure;
    };
    const Lookup lookups[] = {
        {showTwo, "ShowActionSheetWithTow", "(Ljava/lang/String;Ljava/lang/String;)V",
         "get MethodActionSheettwo id Failed!"},
        {showThree, "ShowActionSheetWithThree",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         "get MethodActionSheetthree id Failed!"},
    };
    for (const Lookup& lookup : lookups) {
        // A null globalClass must not reach GetMethodID; it is treated as a failed lookup and
        // shares the path below.
        lookup.id = globalClass ? env->GetMethodID(globalClass, lookup.name, lookup.signature)
                                : nullptr;
        if (!lookup.id) {
            // GetMethodID leaves a Java exception pending when the method is missing. Without the
            // clear, nativeInit would end in that exception on the Java side and not in a plain
            // false.
            if (env->ExceptionCheck()) env->ExceptionClear();
            lark::logError(kTag, "%s", lookup.failure);
            helper->deleteGlobalRef(env, globalClass);
            return false;
        }
    }
    // The hostObject reference ends when nativeInit returns and is valid on this thread only, so
    // later calls need a global one.
    jobject globalObject = env->NewGlobalRef(hostObject);
    if (!globalObject) {
        lark::logError(kTag, "Cache kelSFJava Failed!");
        helper->deleteGlobalRef(env, globalClass);
        return false;
    }
    jobject oldObject = nullptr;
    jobject oldClass = nullptr;
    {
        // Put in place at once, so a call never sees half a host; the last registration wins.
        std::lock_guard<std::mutex> lock(host_->mutex);
        // Null after the release above, unless another thread registered in between; its
        // references are then deleted below, outside the lock.
        oldObject = host_->hostObject;
        oldClass = host_->hostClass;
        host_->hostObject = globalObject;
        host_->hostClass = globalClass;
        host_->showTwo = showTwo;
        host_->showThree = showThree;
    }
    helper->deleteGlobalRef(env, oldObject);
    helper->deleteGlobalRef(env, oldClass);
    lark::logError(kTag, "MethodActionSheettwo and MethodActionSheetthree init succeed!!");
    return true;
}

template bool ExtensionFuncManager::init<JNIEnv, jobject>(JNIEnv* env, jobject hostObject);

void ExtensionFuncManager::callSheet(bool three, const char* failure, const std::string* const* items,
                                     int count) {
    // Looking first avoids attaching this thread to the virtual machine when there is nobody to
    // call.
    if (!hasHost()) {
        lark::logError(kTag, "%s", failure);
        return;
    }
    JNIEnv* env = Kel_JNI_Helper::getInstance()->getJNIEnv();
    if (!env) {
        lark::logError(kTag, "%s (no JNI environment for this thread)", failure);
        return;
    }
    jobject host = nullptr;
    jmethodID id = nullptr;
    {
        // Our own local reference keeps the host alive through the call, whatever its thread does.
        std::lock_guard<std::mutex> lock(host_->mutex);
        if (host_->hostObject) host = env->NewLocalRef(host_->hostObject);
        id = three ? host_->showThree : host_->showTwo;
    }
    // The host may have left since the first check, and then id is null too, so neither may be
    // used.
    if (!host) {
        lark::logError(kTag, "%s", failure);
        return;
    }
    JniTextArgs args(env, items, count);
    if (!args.ok()) {
        lark::logError(kTag, "%s (no memory for a text argument)", failure);
    } else {
        // Arguments travel as a jvalue array, so this one line serves both the two-text and the
        // three-text method.
        env->CallVoidMethodA(host, id, args.values());
        if (Kel_JNI_Helper::clearException(env)) lark::logError(kTag, "%s (the host method threw)", failure);
    }
    // Deleted by hand, because a native thread that does not return to Java has no frame whose end
    // would free it.
    env->DeleteLocalRef(host);
}

void ExtensionFuncManager::showActionSheetWithTwo(const std::string& item1,
                                                  const std::string& item2) {
    static constexpr const char* kFailure = "ExtensionFuncManager::showActionSheetWithTwo() failed!";
    // Installed services come first, even when a Java host is registered as well.
    if (kelbridge::SheetServices* installed = kelbridge::installedSheetServices()) {
        installed->showActionSheetWithTwo(item1, item2);
        return;
    }
    // Checked here as well as in callSheet, so the item texts are logged only when there is a host
    // to show them.
    if (!hasHost()) {
        lark::logError(kTag, "%s", kFailure);
        return;
    }
    lark::log("the item1 is %s, and item2 is %s", item1.c_str(), item2.c_str());
    const std::string* items[] = {&item1, &item2};
    callSheet(false, kFailure, items, 2);
}

void ExtensionFuncManager::showActionSheetWithThree(const std::string& item1,
                                                    const std::string& item2,
                                                    const std::string& item3) {
    if (kelbridge::SheetServices* installed = kelbridge::installedSheetServices()) {
        installed->showActionSheetWithThree(item1, item2, item3);
        return;
    }
    const std::string* items[] = {&item1, &item2, &item3};
    callSheet(true, "ExtensionFuncManager::showActionSheetWithThree() failed!", items, 3);
}

// The index is captured by value, because the queued function runs after this call has returned.
void ExtensionFuncManager::onActionSheetClick(int index) {
    // The host may answer from any thread; observers expect the rendering thread.
    lark::Director::instance()->runOnRenderThread([index] {
        lark::NotificationCenter::instance()->postNotification(
            kActionSheetEvent, lark::String::create(std::to_string(index)));
    });
}

// Entry points the host's extension object calls.

extern "C" JNIEXPORT jboolean JNICALL
Java_com_common_extension_ui_ExtensionFunc_nativeInit(JNIEnv* env, jobject hostObject) {
    return ExtensionFuncManager::getInstance()->init(env, hostObject) ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_extension_ui_ExtensionFunc_nativeDestroy(JNIEnv*, jobject) {
    ExtensionFuncManager::destroy();
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_extension_ui_ExtensionFunc_onActionSheetResponse(JNIEnv*, jobject, jint index) {
    ExtensionFuncManager::onActionSheetClick(index);
}
