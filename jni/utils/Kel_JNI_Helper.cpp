/*
 * Stores the process's virtual machine and hands out environments, global references and strings
 * from it. init must succeed first, since getJNIEnv returns null until then. JniTextArgs builds on
 * newString to hold the Java strings of one call.
 */
#include "jni/utils/Kel_JNI_Helper.h"

#include "base/Log.h"
#include "jni/utils/JniText.h"

namespace {
constexpr const char* kTag = "from jni";
}

Kel_JNI_Helper* Kel_JNI_Helper::getInstance() {
    static Kel_JNI_Helper instance;
    return &instance;
}

void Kel_JNI_Helper::init(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        lark::logError(kTag, "get JavaVM Failed!");
        return;
    }
    // Reached only with a machine in hand, so a failed init keeps the one stored before.
    vm_ = vm;
}

JNIEnv* Kel_JNI_Helper::getJNIEnv() {
    JavaVM* vm = vm_.load();
    if (!vm) return nullptr;
    JavaVMAttachArgs args;
    args.version = JNI_VERSION_1_6;
    args.name = const_cast<char*>("NativeThread");
    args.group = nullptr;
    JNIEnv* env = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return env;
}

jobject Kel_JNI_Helper::makeGlobalRef(JNIEnv* env, jobject obj) {
    if (!env || !obj) return nullptr;
    jobject global = env->NewGlobalRef(obj);
    // Callers must stop using `obj` after this, even when no global reference could be made.
    env->DeleteLocalRef(obj);
    return global;
}

jobject Kel_JNI_Helper::makeGlobalRef(jobject obj) { return makeGlobalRef(getJNIEnv(), obj); }

void Kel_JNI_Helper::deleteGlobalRef(JNIEnv* env, jobject obj) {
    if (env && obj) env->DeleteGlobalRef(obj);
}

void Kel_JNI_Helper::deleteGlobalRef(jobject obj) {
    // Tested first, so a null reference does not attach the thread for nothing.
    if (obj) deleteGlobalRef(getJNIEnv(), obj);
}

jstring Kel_JNI_Helper::newString(JNIEnv* env, const std::string& utf8) {
    return kelbridge::javaFromUtf8(env, utf8);
}

std::string Kel_JNI_Helper::toStdString(JNIEnv* env, jstring text) {
    return kelbridge::utf8FromJava(env, text);
}

bool Kel_JNI_Helper::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

JniTextArgs::JniTextArgs(JNIEnv* env, const std::string* const* texts, int count)
    : env_(env), count_(count < kMax ? count : kMax) {
    // Stops at the first failure, leaving made_ below count_ so that ok() is false. The destructor
    // deletes just the strings made: two, if the third of three fails.
    while (made_ < count_) {
        jstring text = Kel_JNI_Helper::newString(env_, *texts[made_]);
        if (!text) break;
        values_[made_++].l = text;
    }
}

JniTextArgs::~JniTextArgs() {
    for (int i = 0; i < made_; ++i) env_->DeleteLocalRef(values_[i].l);
}
