#include "utils/ExtensionFuncManager.h"

#include "base/Log.h"
#include "base/String.h"
#include "scene/Director.h"
#include "support/NotificationCenter.h"
#include "utils/Kel_JNI_Helper.h"

namespace {
constexpr const char* kTag = "from jni";
constexpr const char* kSheetEvent = "actionsheetEvent";
}  // namespace

ExtensionFuncManager* ExtensionFuncManager::instance_ = nullptr;

ExtensionFuncManager* ExtensionFuncManager::getInstance() {
    if (!instance_) instance_ = new ExtensionFuncManager();
    return instance_;
}

void ExtensionFuncManager::destroy() {
    delete instance_;
    instance_ = nullptr;
}

ExtensionFuncManager::~ExtensionFuncManager() {
    releaseHost(Kel_JNI_Helper::getInstance()->getJNIEnv());
}

void ExtensionFuncManager::releaseHost(JNIEnv* env) {
    Kel_JNI_Helper* helper = Kel_JNI_Helper::getInstance();
    helper->deleteGlobalRef(env, hostObject_);
    helper->deleteGlobalRef(env, hostClass_);
    hostObject_ = nullptr;
    hostClass_ = nullptr;
    showTwo_ = nullptr;
    showThree_ = nullptr;
}

bool ExtensionFuncManager::init(JNIEnv* env, jobject hostObject) {
    releaseHost(env);
    jclass hostClass = hostObject ? env->GetObjectClass(hostObject) : nullptr;
    if (!hostClass) {
        lark::logError(kTag, "get ExtensionFuncManager class Failed!");
        return false;
    }
    hostClass_ = static_cast<jclass>(Kel_JNI_Helper::getInstance()->makeGlobalRef(env, hostClass));
    struct Lookup {
        jmethodID& id;
        const char* name;
        const char* signature;
        const char* failure;
    };
    const Lookup lookups[] = {
        {showTwo_, "ShowActionSheetWithTow", "(Ljava/lang/String;Ljava/lang/String;)V",
         "get MethodActionSheettwo id Failed!"},
        {showThree_, "ShowActionSheetWithThree",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         "get MethodActionSheetthree id Failed!"},
    };
    for (const Lookup& lookup : lookups) {
        lookup.id = hostClass_ ? env->GetMethodID(hostClass_, lookup.name, lookup.signature)
                               : nullptr;
        if (!lookup.id) {
            if (env->ExceptionCheck()) env->ExceptionClear();
            lark::logError(kTag, "%s", lookup.failure);
            return false;
        }
    }
    hostObject_ = env->NewGlobalRef(hostObject);
    if (!hostObject_) {
        lark::logError(kTag, "Cache kelSFJava Failed!");
        return false;
    }
    lark::logError(kTag, "MethodActionSheettwo and MethodActionSheetthree init succeed!!");
    return true;
}

void ExtensionFuncManager::callSheet(jmethodID method, const char* failure,
                                     const std::string* const* items, int count) {
    if (!hostObject_) {
        lark::logError(kTag, "%s", failure);
        return;
    }
    JNIEnv* env = Kel_JNI_Helper::getInstance()->getJNIEnv();
    if (!env) {
        lark::logError(kTag, "%s (no JNI environment for this thread)", failure);
        return;
    }
    JniTextArgs args(env, items, count);
    if (!args.ok()) {
        lark::logError(kTag, "%s (no memory for a text argument)", failure);
        return;
    }
    env->CallVoidMethodA(hostObject_, method, args.values());
    if (Kel_JNI_Helper::clearException(env)) lark::logError(kTag, "%s (the host method threw)", failure);
}

void ExtensionFuncManager::showActionSheetWithTwo(const std::string& item1,
                                                  const std::string& item2) {
    static constexpr const char* kFailure = "ExtensionFuncManager::showActionSheetWithTwo() failed!";
    if (!hostObject_) {
        lark::logError(kTag, "%s", kFailure);
        return;
    }
    lark::log("the item1 is %s, and item2 is %s", item1.c_str(), item2.c_str());
    const std::string* items[] = {&item1, &item2};
    callSheet(showTwo_, kFailure, items, 2);
}

void ExtensionFuncManager::showActionSheetWithThree(const std::string& item1,
                                                    const std::string& item2,
                                                    const std::string& item3) {
    const std::string* items[] = {&item1, &item2, &item3};
    callSheet(showThree_, "ExtensionFuncManager::showActionSheetWithThree() failed!", items, 3);
}

void ExtensionFuncManager::onActionSheetClick(int index) {
    // The host may answer from any thread; observers expect the rendering thread.
    lark::Director::instance()->runOnRenderThread([index] {
        lark::NotificationCenter::instance()->postNotification(
            kSheetEvent, lark::String::create(std::to_string(index)));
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
