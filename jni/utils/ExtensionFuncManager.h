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
// A host without a virtual machine installs its own sheet services instead
// (kelbridge::useServices, HostServices.h): the sheets go there, and its answer comes back
// through `onActionSheetClick` all the same. Without either, showing a sheet writes its line
// to the device log and nothing else happens. The JNI references live in the bridge's source
// (kelbridge::SheetHost), so the game includes this header without <jni.h>. The host may
// register and leave on its own thread while the rendering thread shows a sheet: the
// references and method ids change under one lock, and a call keeps a local reference of its
// own to the host. The manager itself is never deleted.
//
//     ExtensionFuncManager::getInstance()->showActionSheetWithTwo("Save to Photos",
//                                                                 "Send via E-mail");
//     // later, on the rendering thread: "actionsheetEvent" with String "2"
#include <string>

namespace kelbridge {
struct SheetHost;
}

class ExtensionFuncManager {
public:
    /// The notification that carries the host's answer.
    static constexpr const char* kActionSheetEvent = "actionsheetEvent";

    static ExtensionFuncManager* getInstance();
    /// Deletes both global references and forgets the method ids; the manager is as new.
    static void destroy();

    /// Caches the host object and both sheet methods; false if anything is missing. Called
    /// with (JNIEnv*, jobject) by the entry point; a template only so that this header needs
    /// no JNI types (the bridge's source instantiates it for those).
    template <typename Env, typename Object>
    bool init(Env* env, Object hostObject);
    bool hasHost() const;

    void showActionSheetWithTwo(const std::string& item1, const std::string& item2);
    void showActionSheetWithThree(const std::string& item1, const std::string& item2,
                                  const std::string& item3);

    /// Posts "actionsheetEvent" with `index` as decimal text on the rendering thread, at the
    /// start of its next frame. Safe from any thread; needs no registered host.
    static void onActionSheetClick(int index);

private:
    ExtensionFuncManager();
    ~ExtensionFuncManager() = delete;
    void callSheet(bool three, const char* failure, const std::string* const* items, int count);

    kelbridge::SheetHost* host_;   // owned; never deleted, as the manager is not
};
