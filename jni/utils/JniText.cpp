/*
 * Converts text between Java strings and standard UTF-8, passing through the modified UTF-8 that
 * the JNI calls use.
 */
#include "jni/utils/JniText.h"

#include "jni/utils/ModifiedUtf8.h"

namespace kelbridge {

std::string utf8FromJava(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        return std::string();
    }
    std::string result = fromModifiedUtf8(chars);
    // `result` holds its own copy, so the characters can go back to the virtual machine.
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

jstring javaFromUtf8(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    const std::string modified = toModifiedUtf8(utf8);
    jstring text = env->NewStringUTF(modified.c_str());
    if (!text && env->ExceptionCheck()) env->ExceptionClear();
    return text;
}

}  // namespace kelbridge
