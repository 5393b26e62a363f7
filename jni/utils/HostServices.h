#pragma once
// The device services as the bridge asks for them: one small C++ interface per host object
// (the system functions, the action sheet), with no JNI type in sight. On a device the host's
// Java objects answer, through JNI (`SystemFunctionManager`, `ExtensionFuncManager`); a host
// that runs the game in its own process without a virtual machine (the desktop runner's
// no-JVM mode, a browser page) installs its own answers with `useServices`.
//
// The methods are the game's requests in the bridge's words: `KelSystemFunction` forwards each
// of its calls to `systemServices()`, and `ExtensionFuncManager` hands its sheets to the
// installed sheet services when there are some. An implementation answers on the calling
// thread (the rendering thread), never throws, and where it cannot serve a request gives the
// bridge's defaults ("" for the storage path, true for the two checks, 0 for the density).
// The player's answer to a sheet comes back later, from any thread, through
// `ExtensionFuncManager::onActionSheetClick(index)`.
//
// Ownership: `useServices` points to services it does not own (nor deletes through these
// interfaces); they must outlive every call, so a host installs them before the game starts
// and puts the JNI ones back (null) after it has ended.
//
//     MyServices services;                               // implements both interfaces
//     kelbridge::useServices(&services, &services);
//     KelSystemFunction().getSdCardPath();               // asks `services`
//     kelbridge::useServices(nullptr, nullptr);          // the JNI host objects again
#include <string>

namespace kelbridge {

/// The host's system functions (on a device, the Java object `KelSystemFunction`).
class SystemServices {
public:
    virtual void sendEmail(const std::string& subject, const std::string& body) = 0;
    virtual void popAlertDialog(const std::string& message) = 0;
    virtual void makeToast(const std::string& message) = 0;
    virtual void showMoreGame() = 0;
    virtual void go2MarketDetail(const std::string& id) = 0;
    virtual void rating() = 0;
    virtual void contactUs() = 0;
    virtual void sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                                      const std::string& assetName) = 0;
    virtual void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                     const std::string& filePath) = 0;
    virtual std::string getSdCardPath() = 0;
    virtual bool checkNetworkAvailable() = 0;
    virtual bool isTabletAvailable() = 0;
    virtual float densityScale() = 0;
    virtual void rateUs() = 0;
    virtual void doNewsBlast() = 0;
    virtual void endAnalytics() = 0;
    virtual void refreshDCIM(const std::string& path) = 0;

protected:
    ~SystemServices() = default;
};

/// The host's action sheet (on a device, the Java object `ExtensionFunc`).
class SheetServices {
public:
    virtual void showActionSheetWithTwo(const std::string& item1, const std::string& item2) = 0;
    virtual void showActionSheetWithThree(const std::string& item1, const std::string& item2,
                                          const std::string& item3) = 0;

protected:
    ~SheetServices() = default;
};

/// Installs a host's own services in place of the JNI host objects; null puts the JNI one
/// back for that object. Not owned. Safe from any thread, though meant for before and after
/// the game runs.
void useServices(SystemServices* system, SheetServices* sheet);

/// The system functions every `KelSystemFunction` call reaches: the installed ones, else the
/// JNI host object's (`SystemFunctionManager`).
SystemServices& systemServices();
/// The installed sheet services, or null when sheets go to the JNI host object.
SheetServices* installedSheetServices();

}  // namespace kelbridge
