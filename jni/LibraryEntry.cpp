#include <jni.h>

#include "jni/utils/Kel_JNI_Helper.h"

// The host loads libpicnic.so: keep its virtual machine for the device services bridge.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) env = nullptr;
    Kel_JNI_Helper::getInstance()->init(env);
    return JNI_VERSION_1_4;
}
