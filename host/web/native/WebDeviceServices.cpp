// The device services bridge in the browser: the game's two host objects (system functions,
// action sheet) answered by the page (host/web/page/host.js, `picnicHost.services`), with no
// JNI between. Every call that reaches the page writes the trace line `host METHOD "ARG"...`,
// as the desktop host does, so a browser run's trace reads like a desktop one.
//
// What the page does with each call: e-mail with a picture through the Web Share API with the
// file where the browser has it, else the picture downloaded and a mail link offered; the album
// photo downloaded; alerts and the action sheet drawn in the page; store pages and more games in
// a new tab; the news panel and analytics as nothing. The storage path is the writable folder's
// "storage", kept in IndexedDB with the rest of it.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "base/Log.h"
#include "base/String.h"
#include "scene/Director.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"
#include "jni/utils/ExtensionFuncManager.h"
#include "jni/utils/Kel_SystemFunction_Android.h"

namespace {

// The page's answer to a call, as UTF-8 text the caller frees ("" when the page has none).
EM_JS(char*, web_host_call, (const char* method, const char* args), {
    var host = Module.picnicHost;
    var answer = host ? host.call(UTF8ToString(method), JSON.parse(UTF8ToString(args))) : "";
    var text = answer === undefined || answer === null ? "" : String(answer);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

std::string call(const char* method, std::initializer_list<std::string> args = {}) {
    std::string line = method;
    std::string json = "[";
    for (const std::string& arg : args) {
        line += " " + jsonString(arg);
        if (json.size() > 1) json += ",";
        json += jsonString(arg);
    }
    json += "]";
    lark::Trace::line("host", line);
    char* answer = web_host_call(method, json.c_str());
    std::string text = answer ? answer : "";
    free(answer);
    return text;
}

}  // namespace

void KelSystemFunction::sendEmail(const std::string& subject, const std::string& body) {
    call("sendMailByIntent", {subject, body});
}

void KelSystemFunction::popAlertDialog(const std::string& message) { call("popAlertDialog", {message}); }

// As on a device: toasts, the rating prompt's dismissal, saving images and the privacy page
// have no host counterpart.
void KelSystemFunction::makeToast(const std::string&) {}
void KelSystemFunction::dismissRateUs() {}
void KelSystemFunction::saveImage(const std::string&) {}
void KelSystemFunction::goToPrivacy() {}

void KelSystemFunction::showMoreGame() { call("showMoreGame"); }
void KelSystemFunction::rating() { call("rating"); }
void KelSystemFunction::go2MarketDetail(const std::string& id) { call("go2MarketDetail", {id}); }
void KelSystemFunction::contactUs() { call("contactUs"); }

void KelSystemFunction::sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                                             const std::string& assetName) {
    call("sendEmailAndAssetPic", {subject, body, lark::FileUtils::instance()->fullPathForFilename(assetName)});
}

void KelSystemFunction::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                            const std::string& filePath) {
    call("sendEmailAndFilePic", {subject, body, filePath});
}

bool KelSystemFunction::checkNetworkAvailable() { return call("checkNetworkAvailable") != "false"; }
bool KelSystemFunction::isTabletAvailable() { return call("isTabletAvailable") != "false"; }

float KelSystemFunction::densityScale() {
    std::string text = call("densityScale");
    return text.empty() ? 0.0f : std::strtof(text.c_str(), nullptr);
}

void KelSystemFunction::rateUs() { call("rating"); }

void KelSystemFunction::showNewsBlast() {
    lark::log("virtual void KelSystemFunction::showNewsBlast()");
    call("newsBlast");
}

void KelSystemFunction::showNewsBlast(int) { call("newsBlast"); }

std::string KelSystemFunction::getSdCardPath() {
    std::string path = lark::FileUtils::instance()->writablePath() + "storage";
    call("getSdCardPath");
    lark::FileUtils::instance()->createDirectory(path);
    return path;
}

void KelSystemFunction::endAnalytics() {
    lark::log("void KelSystemFunction::endAnalytics()");
    call("endSession");
}

void KelSystemFunction::refreshDCIM(const std::string& path) {
    lark::log("void KelSystemFunction::refreshDCIM(std::string)");
    call("refreshDCIM", {path});
}

// --- the action sheet -------------------------------------------------------------------------

namespace kelbridge {
struct SheetHost {};
}  // namespace kelbridge

ExtensionFuncManager::ExtensionFuncManager() : host_(new kelbridge::SheetHost()) {}

ExtensionFuncManager* ExtensionFuncManager::getInstance() {
    static ExtensionFuncManager* instance = new ExtensionFuncManager();
    return instance;
}

void ExtensionFuncManager::destroy() {}

bool ExtensionFuncManager::hasHost() const { return true; }

void ExtensionFuncManager::showActionSheetWithTwo(const std::string& item1, const std::string& item2) {
    lark::log("the item1 is %s, and item2 is %s", item1.c_str(), item2.c_str());
    lark::Trace::line("sheet", "");
    call("ShowActionSheetWithTow", {item1, item2});
}

void ExtensionFuncManager::showActionSheetWithThree(const std::string& item1, const std::string& item2,
                                                    const std::string& item3) {
    lark::Trace::line("sheet", "");
    call("ShowActionSheetWithThree", {item1, item2, item3});
}

void ExtensionFuncManager::onActionSheetClick(int index) {
    lark::Director::instance()->runOnRenderThread([index] {
        lark::NotificationCenter::instance()->postNotification(
            kActionSheetEvent, lark::String::create(std::to_string(index)));
    });
}

// The page's answer to the sheet: 2 "Save to Photos", 1 "Send via E-mail", 0 cancelled.
extern "C" EMSCRIPTEN_KEEPALIVE void picnic_sheet_answer(int index) { ExtensionFuncManager::onActionSheetClick(index); }
