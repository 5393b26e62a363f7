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
// else happens. The host may register and leave on its own thread while the rendering thread
// shows a sheet: the references and method ids change under one lock, and a call keeps a
// local reference of its own to the host. The manager itself is never deleted.
//
//     ExtensionFuncManager::getInstance()->showActionSheetWithTwo("Save to Photos",
//                                                                 "Send via E-mail");
//     // later, on the rendering thread: "actionsheetEvent" with String "2"
#include <jni.h>

#include <mutex>
#include <string>

class ExtensionFuncManager {
public:
    static ExtensionFuncManager* getInstance();
    /// Deletes both global references and forgets the method ids; the manager is as new.
    static void destroy();

    /// Caches the host object and both sheet methods; false if anything is missing.
    bool init(JNIEnv* env, jobject hostObject);
    bool hasHost() const;

    void showActionSheetWithTwo(const std::string& item1, const std::string& item2);
    void showActionSheetWithThree(const std::string& item1, const std::string& item2,
                                  const std::string& item3);

    /// Posts "actionsheetEvent" with `index` as decimal text on the rendering thread, at the
    /// start of its next frame. Safe from any thread; needs no registered host.
    static void onActionSheetClick(int index);

private:
    ExtensionFuncManager() = default;
    ~ExtensionFuncManager() = delete;
    void releaseHost(JNIEnv* env);
    void callSheet(jmethodID ExtensionFuncManager::*method, const char* failure,
                   const std::string* const* items, int count);

    static std::mutex mutex_;   // guards the four fields below

    jclass hostClass_ = nullptr;
    jobject hostObject_ = nullptr;
    jmethodID showTwo_ = nullptr;
    jmethodID showThree_ = nullptr;
};
