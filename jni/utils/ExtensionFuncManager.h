#pragma once
// The host's native action sheet: the share bar asks for a two-item sheet and hears the
// player's choice back as the notification "actionsheetEvent".
//
// The host's extension object registers itself through its native `nativeInit`; the manager
// then holds it (and its class) as global references with the two sheet methods, until
// `destroy()`. The host reports the chosen item through `onActionSheetResponse` on any thread
// it likes; `onActionSheetClick` queues the post for the next frame, so observers always run
// on the rendering thread, with the index as decimal text in a lark::String.
//
// Without a registered host, showing a sheet writes its line to the device log and nothing
// else happens.
//
//     ExtensionFuncManager::getInstance()->showActionSheetWithTwo("Save to Photos",
//                                                                 "Send via E-mail");
//     // later, on the rendering thread: "actionsheetEvent" with String "2"
#include <jni.h>

#include <string>

class ExtensionFuncManager {
public:
    static ExtensionFuncManager* getInstance();
    /// Deletes both global references and the instance.
    static void destroy();

    /// Caches the host object and both sheet methods; false if anything is missing.
    bool init(JNIEnv* env, jobject hostObject);
    bool hasHost() const { return hostObject_ != nullptr; }

    void showActionSheetWithTwo(const std::string& item1, const std::string& item2);
    void showActionSheetWithThree(const std::string& item1, const std::string& item2,
                                  const std::string& item3);

    /// Posts "actionsheetEvent" with `index` as decimal text on the rendering thread, at the
    /// start of its next frame. Safe from any thread; needs no registered host.
    static void onActionSheetClick(int index);

private:
    ExtensionFuncManager() = default;
    ~ExtensionFuncManager();
    void releaseHost(JNIEnv* env);
    void callSheet(jmethodID method, const char* failure, const std::string* const* items,
                   int count);

    static ExtensionFuncManager* instance_;

    jclass hostClass_ = nullptr;
    jobject hostObject_ = nullptr;
    jmethodID showTwo_ = nullptr;
    jmethodID showThree_ = nullptr;
};
