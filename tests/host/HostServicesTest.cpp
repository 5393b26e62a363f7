// The seam of the device services (jni/utils/HostServices.h): what the game asks of the host
// reaches the services a host installed, the JNI host objects again once they are taken
// away, and the stand-in of the runner without a JVM answers as the desktop host does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "direct/StandInServices.h"
#include "jni/utils/ExtensionFuncManager.h"
#include "jni/utils/HostServices.h"
#include "jni/utils/Kel_SystemFunction_Android.h"

namespace {

// Records every request as "name arg arg ...".
class Recording : public kelbridge::SystemServices, public kelbridge::SheetServices {
public:
    // One line per request in order of arrival, for both interfaces, so a test can compare the
    // whole list at once.
    std::vector<std::string> calls;

    void sendEmail(const std::string& s, const std::string& b) override { note("sendEmail", {s, b}); }
    void popAlertDialog(const std::string& m) override { note("popAlertDialog", {m}); }
    void makeToast(const std::string& m) override { note("makeToast", {m}); }
    void showMoreGame() override { note("showMoreGame"); }
    void go2MarketDetail(const std::string& id) override { note("go2MarketDetail", {id}); }
    void rating() override { note("rating"); }
    void contactUs() override { note("contactUs"); }
    void sendEmailAndAssetPic(const std::string& s, const std::string& b, const std::string& a) override {
        note("sendEmailAndAssetPic", {s, b, a});
    }
    void sendEmailAndFilePic(const std::string& s, const std::string& b, const std::string& p) override {
        note("sendEmailAndFilePic", {s, b, p});
    }
    // The answers here differ from the bridge's own defaults (an empty path, true, true and 0), so
    // a caller that gets them back must have reached this object.
    std::string getSdCardPath() override {
        note("getSdCardPath");
        return "/sd";
    }
    bool checkNetworkAvailable() override {
        note("checkNetworkAvailable");
        return false;
    }
    bool isTabletAvailable() override {
        note("isTabletAvailable");
        return false;
    }
    float densityScale() override {
        note("densityScale");
        // 2.5 has an exact float representation, so the table can compare it with plain equality.
        return 2.5f;
    }
    void rateUs() override { note("rateUs"); }
    void doNewsBlast() override { note("doNewsBlast"); }
    void endAnalytics() override { note("endAnalytics"); }
    void refreshDCIM(const std::string& p) override { note("refreshDCIM", {p}); }
    void showActionSheetWithTwo(const std::string& a, const std::string& b) override { note("sheet2", {a, b}); }
    void showActionSheetWithThree(const std::string& a, const std::string& b, const std::string& c) override {
        note("sheet3", {a, b, c});
    }

private:
    // Joins name and arguments with single spaces, as in "sendEmail Hi Body". The borders between
    // arguments are lost, so an expected line has to be read as a whole.
    void note(const std::string& name, std::vector<std::string> args = {}) {
        std::string line = name;
        for (const std::string& a : args) line += " " + a;
        calls.push_back(line);
    }
};

// One row of the table below. The lambdas capture nothing and so convert to plain function
// pointers.
struct Request {
    const char* call;     // what the game does
    const char* reaches;  // what the installed services hear
    void (*make)(KelSystemFunction&);
};

// Rows with an answer check it inside their lambda, and the loop then checks the recorded line.
// Both forms of showNewsBlast arrive as doNewsBlast, and the mode is not passed on.
const Request kRequests[] = {
    {"sendEmail", "sendEmail Hi Body", [](KelSystemFunction& s) { s.sendEmail("Hi", "Body"); }},
    {"popAlertDialog", "popAlertDialog Saved", [](KelSystemFunction& s) { s.popAlertDialog("Saved"); }},
    {"showMoreGame", "showMoreGame", [](KelSystemFunction& s) { s.showMoreGame(); }},
    {"rating", "rating", [](KelSystemFunction& s) { s.rating(); }},
    {"go2MarketDetail", "go2MarketDetail com.picnic", [](KelSystemFunction& s) { s.go2MarketDetail("com.picnic"); }},
    {"contactUs", "contactUs", [](KelSystemFunction& s) { s.contactUs(); }},
    {"sendEmailAndAssetPic", "sendEmailAndAssetPic S B icon.png",
     [](KelSystemFunction& s) { s.sendEmailAndAssetPic("S", "B", "icon.png"); }},
    {"sendEmailAndFilePic", "sendEmailAndFilePic S B /sd/a.png",
     [](KelSystemFunction& s) { s.sendEmailAndFilePic("S", "B", "/sd/a.png"); }},
    {"checkNetworkAvailable", "checkNetworkAvailable", [](KelSystemFunction& s) { EXPECT_FALSE(s.checkNetworkAvailable()); }},
    {"isTabletAvailable", "isTabletAvailable", [](KelSystemFunction& s) { EXPECT_FALSE(s.isTabletAvailable()); }},
    {"densityScale", "densityScale", [](KelSystemFunction& s) { EXPECT_EQ(s.densityScale(), 2.5f); }},
    {"rateUs", "rateUs", [](KelSystemFunction& s) { s.rateUs(); }},
    {"showNewsBlast", "doNewsBlast", [](KelSystemFunction& s) { s.showNewsBlast(); }},
    {"showNewsBlast(mode)", "doNewsBlast", [](KelSystemFunction& s) { s.showNewsBlast(1); }},
    {"getSdCardPath", "getSdCardPath", [](KelSystemFunction& s) { EXPECT_EQ(s.getSdCardPath(), "/sd"); }},
    {"endAnalytics", "endAnalytics", [](KelSystemFunction& s) { s.endAnalytics(); }},
    {"refreshDCIM", "refreshDCIM /sd/1.jpg", [](KelSystemFunction& s) { s.refreshDCIM("/sd/1.jpg"); }},
};

TEST(HostServices, EveryRequestOfTheGameReachesTheServicesAHostInstalled) {
    Recording host;
    // One object serves as both interfaces, so system requests and action sheets land in the same
    // list.
    kelbridge::useServices(&host, &host);
    for (const Request& r : kRequests) {
        SCOPED_TRACE(r.call);
        // Cleared for each row, so the comparison below demands exactly one recorded call; a
        // second or stray request fails the row too.
        host.calls.clear();
        KelSystemFunction system;
        r.make(system);
        EXPECT_EQ(host.calls, std::vector<std::string>{r.reaches});
    }
    host.calls.clear();
    ExtensionFuncManager::getInstance()->showActionSheetWithTwo("Save to Photos", "Send via E-mail");
    ExtensionFuncManager::getInstance()->showActionSheetWithThree("a", "b", "c");
    // The sheets are compared in one go, which also fixes their order.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sheet2 Save to Photos Send via E-mail", "sheet3 a b c"}));
    // The recorder is a local of this test, so it is taken out before it goes out of scope;
    // otherwise later tests would reach a destroyed object.
    kelbridge::useServices(nullptr, nullptr);
}

TEST(HostServices, TakenAwayTheyLeaveTheRequestsToTheJniHostAgain) {
    Recording host;
    kelbridge::useServices(&host, &host);
    // Installing first and then passing nulls shows that removal works, rather than that nothing
    // was ever installed.
    kelbridge::useServices(nullptr, nullptr);
    // No JNI host registered in this process: the bridge's defaults, and the installed
    // services hear nothing.
    KelSystemFunction system;
    EXPECT_EQ(system.getSdCardPath(), "");
    EXPECT_TRUE(system.checkNetworkAvailable());
    EXPECT_TRUE(system.isTabletAvailable());
    EXPECT_EQ(system.densityScale(), 0.0f);
    ExtensionFuncManager::getInstance()->showActionSheetWithTwo("a", "b");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(kelbridge::installedSheetServices(), nullptr);
}

TEST(StandInServices, WritesEachArgumentAsTheJavaHostWritesItsJsonStrings) {
    struct Case {
        const char* text;
        const char* json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\""},
        {"a\nb\rc\td\be\ff", "\"a\\nb\\rc\\td\\be\\ff\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"Zo\xc3\xab \xe2\x82\xac", "\"Zo\xc3\xab \xe2\x82\xac\""},
        {"\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},
        {"bad \xff end", "\"bad \xef\xbf\xbd end\""},
        {"cut \xe2\x82", "\"cut \xef\xbf\xbd\xef\xbf\xbd\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(picnic::StandInServices::jsonString(c.text), c.json) << c.text;
}

TEST(StandInServices, AnswersAsTheDesktopHostDoes) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "picnic-stand-in-test";
    // A run that stopped midway may have left the folder behind; removing it first means that the
    // storage directory found below was made by this object.
    std::filesystem::remove_all(dir);
    picnic::StandInServices services(dir.string());
    // The path handed out must already exist as a directory, since the caller may write to it
    // straight away.
    EXPECT_EQ(services.getSdCardPath(), (dir / "storage").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "storage"));
    EXPECT_TRUE(services.isTabletAvailable());
    EXPECT_EQ(services.densityScale(), 1.0f);
    std::filesystem::remove_all(dir);
}

}  // namespace
