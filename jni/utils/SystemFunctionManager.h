#pragma once
// The bridge's side of the device services: the host's system-functions object, its class and
// the identifiers of its methods (see Kel_SystemFunction_Android.h for what the game sees and
// how calls fail). It is the JNI implementation of kelbridge::SystemServices (HostServices.h),
// the one KelSystemFunction reaches unless a host has installed its own. Only the bridge's
// sources and its tests include this header; the game reaches the manager through
// KelSystemFunction, with no JNI types in sight.
#include <jni.h>

#include <mutex>
#include <string>

#include "jni/utils/HostServices.h"

class SystemFunctionManager : public kelbridge::SystemServices {
public:
    /// The host methods, in the order `init` looks them up.
    enum Method {
        SendEmail,
        PopAlertDialog,
        MakeToast,
        ShowMoreGame,
        Go2MarketDetail,
        Rating,
        ContactUs,
        SendEmailAndAssetPic,
        SendEmailAndFilePic,
        GetSdCardPath,
        CheckNetworkAvailable,
        IsTabletAvailable,
        DensityScale,
        RateUs,
        NewsBlast,
        EndAnalytics,
        RefreshDCIM,
        MethodCount
    };

    static SystemFunctionManager* getInstance();
    /// Deletes both global references and forgets the method ids; the manager is as new.
    static void destroy();

    /// Caches the class and methods of `hostObject`; false (and no host) at the first method
    /// that is missing.
    bool init(JNIEnv* env, jobject hostObject);
    bool hasHost() const;

    void sendEmail(const std::string& subject, const std::string& body) override;
    void popAlertDialog(const std::string& message) override;
    void makeToast(const std::string& message) override;
    void showMoreGame() override;
    void go2MarketDetail(const std::string& id) override;
    void rating() override;
    void contactUs() override;
    void sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                              const std::string& assetName) override;
    void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& filePath) override;
    std::string getSdCardPath() override;
    bool checkNetworkAvailable() override;
    bool isTabletAvailable() override;
    float densityScale() override;
    void rateUs() override;
    void dismissRateUs() {}
    void doNewsBlast() override;
    void endAnalytics() override;
    void refreshDCIM(const std::string& path) override;

private:
    SystemFunctionManager() = default;
    ~SystemFunctionManager() = delete;
    void releaseHost(JNIEnv* env);

    // Calls a host method taking `count` texts; `invoke` makes the actual Call*MethodA.
    // Returns false (after logging) when the call did not happen or the host threw.
    template <typename Invoke>
    bool call(Method method, const std::string* const* texts, int count, Invoke&& invoke);
    void callVoid(Method method, const std::string* a = nullptr, const std::string* b = nullptr,
                  const std::string* c = nullptr);
    bool callBoolean(Method method, bool fallback);

    static std::mutex mutex_;   // guards the three fields below

    jclass hostClass_ = nullptr;
    jobject hostObject_ = nullptr;
    jmethodID methods_[MethodCount] = {};
};
