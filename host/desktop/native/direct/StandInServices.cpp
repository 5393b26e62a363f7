/*
 * Answers the game's device requests by recording them: a request first writes its trace line
 * through traceCall, and some then work out a reply from the file system or the network
 * interfaces. Trace arguments go through jsonString, which decodes and re-encodes the text, so a
 * line break inside an argument cannot split a trace line. The one state that changes is whether
 * an action sheet is open: showing one sets it, and answerSheet clears it before handing the index
 * to the game.
 */
#include "StandInServices.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <thread>

#include "../TraceOutput.h"
#include "jni/utils/ExtensionFuncManager.h"

namespace picnic {

namespace {

// Arguments come as pointers because an initializer list of strings would copy each one; they need
// to live only for this call. A toast of Hi gives the text makeToast "Hi", and a method without
// arguments gives its name alone.
void traceCall(const char* method, std::initializer_list<const std::string*> args = {}) {
    std::string line = method;
    for (const std::string* arg : args) line += ' ' + StandInServices::jsonString(*arg);
    writeTraceLine("host", line);
}

void log(const std::string& text) {
    std::fprintf(stderr, "host: %s\n", text.c_str());
    std::fflush(stderr);
}

// The buffer fits the six characters and the terminator for units up to 0xFFFF; a larger value
// would be cut short, so callers split it into surrogates first.
void appendEscape(std::string& out, unsigned unit) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", unit);
    out += text;
}

// The next code point of `s` from `i` (advanced past it), or U+FFFD for a byte that starts
// no valid UTF-8 sequence.
unsigned nextCodePoint(const std::string& s, size_t& i) {
    // Plain char may be signed, and a negative value would break the comparisons and shifts below.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits give the number of bytes that follow: 110 one, 1110 two, 11110
    // three. A stray continuation byte matches none and gives -1.
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits, five, four or three of them. For E2 82 AC this starts at
    // 2, then the loop makes 0x82 and 0x20AC.
    unsigned cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is read afresh: E2 41
            // 42 yields U+FFFD, A, B.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by extra; a lower result is an
    // overlong form, as C0 80 would be for 0. Surrogate halves are refused too.
    static constexpr unsigned kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

}  // namespace

StandInServices::StandInServices(std::string dataDir) : dataDir_(std::move(dataDir)) {}

std::string StandInServices::jsonString(const std::string& utf8) {
    std::string out = "\"";
    // There is no increment here because nextCodePoint moves i on by at least one byte, even for
    // bad input, which also ends the loop.
    for (size_t i = 0; i < utf8.size();) {
        unsigned cp = nextCodePoint(utf8, i);
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (cp < 0x20) {
                    appendEscape(out, cp);
                } else if (cp > 0xFFFF) {
                    // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its
                    // low ten, 0x200, give DE00.
                    appendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
                    appendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
                } else if (cp < 0x80) {
                    out += static_cast<char>(cp);
                } else {
                    // Back to UTF-8, as it came (U+FFFD for what was not).
                    if (cp < 0x800) {
                        out += static_cast<char>(0xC0 | (cp >> 6));
                    } else {
                        out += static_cast<char>(0xE0 | (cp >> 12));
                        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    }
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                }
        }
    }
    return out + "\"";
}

void StandInServices::sendEmail(const std::string& subject, const std::string& body) {
    traceCall("sendMailByIntent", {&subject, &body});
    log("e-mail \"" + subject + "\" recorded (a run without the desktop host writes no outbox)");
}

void StandInServices::popAlertDialog(const std::string& message) {
    traceCall("popAlertDialog", {&message});
    log(message);
}

void StandInServices::makeToast(const std::string& message) {
    traceCall("makeToast", {&message});
    log("toast: " + message);
}

void StandInServices::showMoreGame() {
    traceCall("showMoreGame");
    log("more games live in the device's app store");
}

void StandInServices::go2MarketDetail(const std::string& id) {
    traceCall("go2MarketDetail", {&id});
    log("the store page of \"" + id + "\" lives in the device's app store");
}

void StandInServices::rating() {
    traceCall("rating");
    log("rating happens in the device's app store");
}

void StandInServices::contactUs() {
    traceCall("contactUs");
    log("contact: the device would open its mail program here");
}

void StandInServices::sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                                           const std::string& assetName) {
    traceCall("sendEmailAndAssetPic", {&subject, &body, &assetName});
    log("e-mail \"" + subject + "\" with the asset " + assetName + " recorded");
}

void StandInServices::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                          const std::string& filePath) {
    traceCall("sendEmailAndFilePic", {&subject, &body, &filePath});
    log("e-mail \"" + subject + "\" with " + filePath + " recorded");
}

std::string StandInServices::getSdCardPath() {
    traceCall("getSdCardPath");
    std::filesystem::path storage = std::filesystem::path(dataDir_) / "storage";
    std::error_code error;
    std::filesystem::create_directories(storage, error);
    // A failure is only logged, and the path is still returned, so the caller may get a folder
    // that does not exist.
    if (error) log("cannot create the storage folder " + storage.string() + ": " + error.message());
    return std::filesystem::absolute(storage, error).string();
}

bool StandInServices::checkNetworkAvailable() {
    traceCall("checkNetworkAvailable");
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log("network interfaces cannot be listed");
        return false;
    }
    bool up = false;
    // Stops at the first match. An entry can have a null address, so that is tested as well as the
    // flags.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

bool StandInServices::isTabletAvailable() {
    traceCall("isTabletAvailable");
    return true;
}

float StandInServices::densityScale() {
    traceCall("densityScale");
    return 1.0f;
}

// The bridge's rating prompt reaches the same host method as rating().
void StandInServices::rateUs() {
    traceCall("rating");
    log("rating happens in the device's app store");
}

void StandInServices::doNewsBlast() {
    traceCall("newsBlast");
    log("news panel requested; the desktop has no news feed");
}

void StandInServices::endAnalytics() {
    traceCall("endSession");
    log("analytics session ended; the desktop reports no analytics");
}

void StandInServices::refreshDCIM(const std::string& path) {
    traceCall("refreshDCIM", {&path});
    std::error_code error;
    // The error_code form reports a missing or unreadable path as false instead of throwing.
    bool present = std::filesystem::is_regular_file(path, error);
    log("gallery refresh for " + path + (present ? "" : " (no such file)") + "; the desktop keeps no gallery index");
}

void StandInServices::showActionSheetWithTwo(const std::string& item1, const std::string& item2) {
    // The spelling of this name is part of the trace format, shared with the browser host;
    // changing it here alone would make the traces differ.
    traceCall("ShowActionSheetWithTow", {&item1, &item2});
    openSheet(2);
}

void StandInServices::showActionSheetWithThree(const std::string& item1, const std::string& item2,
                                               const std::string& item3) {
    traceCall("ShowActionSheetWithThree", {&item1, &item2, &item3});
    openSheet(3);
}

void StandInServices::openSheet(int items) {
    writeTraceLine("sheet", "");
    // A flag, not a count: a second sheet shown before an answer leaves it set, and one answer
    // then closes both.
    sheetOpen_ = true;
    log("action sheet open with " + std::to_string(items) + " items; waiting for the script's sheet N");
}

void StandInServices::answerSheet(int index) {
    if (!sheetOpen_) {
        log("no action sheet is open; sheet " + std::to_string(index) + " is ignored");
        return;
    }
    // Cleared before the answer goes out, so a second answer to the same sheet is ignored. The
    // index goes on unchecked against the number of items.
    sheetOpen_ = false;
    // A phone host answers from its own thread; the game queues the answer to its next frame.
    std::thread answer([index] { ExtensionFuncManager::onActionSheetClick(index); });
    // Waiting here means the answer has been handed over by the time this returns, and no thread
    // outlives the call.
    answer.join();
}

}  // namespace picnic
