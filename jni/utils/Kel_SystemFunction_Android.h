#pragma once
// Device services: what the game asks of the host layer (mail, alerts, store pages, storage
// path, news panel, analytics, gallery), through the host's system-functions object.
//
// `KelSystemFunction` is what scenes use: a stateless value object, made where a service is
// needed, that forwards to the host's services (`kelbridge::systemServices()`, HostServices.h):
// those a host without a virtual machine installed, else `SystemFunctionManager`
// (jni/utils/SystemFunctionManager.h, the bridge's own: it holds the host object and the
// identifiers of its methods, so it is the one that knows JNI). The host registers itself through its native `nativeInit` (and leaves
// through `nativeDestroy`), normally before the game starts and after it ends.
//
// Nothing here ever fails loudly: until a host has registered with every method, each call
// writes its line to the device log ("E/from jni: ...") and returns its default ("" for the
// storage path, true for the two checks, 0 for the density). The same happens when the calling
// thread cannot get a JNI environment, or when a host method throws.
//
// Owns: the manager owns two global references (host class and host object) until `destroy()`.
// The value object owns nothing. Calls come from the rendering thread; the host registers and
// leaves on a thread of its own. Both may meet: the host's references and method ids change
// under one lock, and a call holds a local reference of its own to the host for its length,
// so a host leaving mid-call leaves that call whole. The manager itself is never deleted.
//
//     KelSystemFunction sys;
//     std::string storage = sys.getSdCardPath();       // "" until the host is registered
//     sys.sendEmailAndFilePic("Look!", "My picnic", storage + "/temp.png");
#include <string>

class KelSystemFunction {
public:
    KelSystemFunction() = default;

    virtual void sendEmail(const std::string& subject, const std::string& body);
    virtual void popAlertDialog(const std::string& message);
    virtual void makeToast(const std::string& message);
    virtual void showMoreGame();
    virtual void rating();
    virtual void go2MarketDetail(const std::string& id);
    virtual void contactUs();
    virtual void sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                                      const std::string& assetName);
    virtual void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                     const std::string& filePath);
    virtual bool checkNetworkAvailable();
    virtual bool isTabletAvailable();
    virtual float densityScale();
    virtual void rateUs();
    virtual void dismissRateUs();
    virtual void saveImage(const std::string& path);
    virtual void goToPrivacy();
    virtual void showNewsBlast();
    virtual void showNewsBlast(int mode);
    // Declared after the operations so that they keep the first slots of the table.
    virtual ~KelSystemFunction() = default;

    std::string getSdCardPath();
    void endAnalytics();
    void refreshDCIM(const std::string& path);
};
