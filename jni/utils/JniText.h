#pragma once
// Java strings to and from the standard UTF-8 that native code keeps: the one conversion the
// library and the desktop host both use, so a name with a character beyond U+FFFF (an emoji
// in a folder name) crosses either way intact.
//
// JNI's own UTF functions speak modified UTF-8 (see ModifiedUtf8.h); these wrap them with the
// conversion. Neither throws nor leaves a Java exception pending.
//
//     std::string folder = kelbridge::utf8FromJava(env, jfolder);   // "/tmp/🍔 picnic"
//     jstring text = kelbridge::javaFromUtf8(env, folder);
//     ...
//     env->DeleteLocalRef(text);
#include <jni.h>

#include <string>
#include <string_view>

namespace kelbridge {

/// The text of `text` as standard UTF-8; "" for null or when the virtual machine cannot
/// give its characters.
std::string utf8FromJava(JNIEnv* env, jstring text);
/// A new local Java string holding `utf8`; null (the exception cleared) when the virtual
/// machine cannot make one.
jstring javaFromUtf8(JNIEnv* env, std::string_view utf8);

}  // namespace kelbridge
