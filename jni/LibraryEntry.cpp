#include <jni.h>

// The host loads libpicnic.so; the virtual machine is kept for the device services bridge.
namespace {
JavaVM* gVm = nullptr;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    gVm = vm;
    return JNI_VERSION_1_4;
}
