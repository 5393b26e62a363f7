#pragma once
// The device services of a run without a JVM: what the desktop host's Java objects do, kept to
// what a headless or scripted run needs, and recorded. Every request writes the trace line the
// Java host writes, `host METHOD "ARG"...` (the host method's name, each argument a JSON
// string), so a trace reads the same whichever host ran the game.
//
// Answers: the storage path is DATA/storage (made on first use); the network is there when
// an interface other than loopback is up with an address; a tablet, density 1. Mail, alerts,
// store pages, news, analytics and gallery refreshes are traced and logged (`host: ...` on
// standard error), nothing more: no outbox, no message box, no program started. An action
// sheet is traced (`sheet`) and waits for the script's `sheet N`, which `answerSheet` gives
// back to the game from a thread of its own, as a phone host does.
//
// Owns: nothing but the data folder's path and the open sheet's state. Installed with
// kelbridge::useServices for the length of a run; calls come from the rendering thread.
//
//     picnic::StandInServices services("/tmp/run");
//     kelbridge::useServices(&services, &services);
//     ... the run: "host getSdCardPath", "/tmp/run/storage" ...
//     services.answerSheet(2);
//     kelbridge::useServices(nullptr, nullptr);
#include <string>

#include "jni/utils/HostServices.h"

namespace picnic {

class StandInServices : public kelbridge::SystemServices, public kelbridge::SheetServices {
public:
    explicit StandInServices(std::string dataDir);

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
    void doNewsBlast() override;
    void endAnalytics() override;
    void refreshDCIM(const std::string& path) override;

    void showActionSheetWithTwo(const std::string& item1, const std::string& item2) override;
    void showActionSheetWithThree(const std::string& item1, const std::string& item2,
                                  const std::string& item3) override;

    /// The script's `sheet N`: answers the open sheet with N (0 is a cancel), or logs that none
    /// is open.
    void answerSheet(int index);

    /// A JSON string literal of UTF-8 text, as the Java host writes its trace arguments:
    /// characters beyond U+FFFF as escaped surrogate pairs, bytes that are no UTF-8 as U+FFFD.
    static std::string jsonString(const std::string& utf8);

private:
    void openSheet(int items);

    std::string dataDir_;
    bool sheetOpen_ = false;
};

}  // namespace picnic
