/*
 * Keeps the game's settings as a dictionary in memory, backed by one property-list file. The
 * getters and setters, `removeKey` and `flush` first go through `ensureLoaded`, which compares the
 * current file path with the one last loaded and reads the file when they differ. Loading starts
 * from an empty dictionary and copies in the scalar values it accepts; a file it cannot use is
 * renamed out of the way. Setters change memory and write a trace line, and only `flush` writes
 * the settings file.
 */
#include "support/Settings.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "support/FileUtils.h"
#include "support/PropertyList.h"

namespace lark {

namespace {
// What the property-list writer keeps unchanged in a key: no control characters but tab and
// line breaks.
bool isWritableKey(const std::string& key) {
    for (char ch : key) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // UTF-8 keys would be refused as control characters.
        unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
    }
    return true;
}
}  // namespace

Settings* Settings::instance() {
    static Settings settings;
    return &settings;
}

std::string Settings::filePath() { return FileUtils::instance()->writablePath() + kFileName; }

// An empty path never equals `filePath()`, which ends in the file name, so the next access loads
// again. The old values stay in memory until then.
void Settings::reload() { path_.clear(); }

// Call this before touching `values_`. When the writable directory changes, `load` replaces the
// whole dictionary, so values set but not flushed under the old path are dropped.
void Settings::ensureLoaded() {
    std::string path = filePath();
    if (path != path_) {
        // Set before loading because `load` and `setAside` work on `path_`. It stays set when
        // loading fails, so a bad file is handled once and not at every access.
        path_ = path;
        load();
    }
}

void Settings::load() {
    // Emptied first, so that each early return below leaves no stored values and getters give
    // their fallbacks.
    values_ = PlistValue::dict();
    FileUtils* files = FileUtils::instance();
    // No file yet, as on a first run, is no error: nothing is logged or moved.
    if (!files->isFileExist(path_)) return;
    std::string text;
    if (!files->readFile(path_, text, ReadLimits::keptFile(kMaxFileBytes))) {
        setAside("it cannot be read");
        return;
    }
    if (text.empty()) {
        setAside("it is empty");
        return;
    }
    PlistValue root;
    if (!parsePlist(text, root, path_.c_str())) {
        setAside("it is not a property list");
        return;
    }
    if (!root.isDict()) {
        setAside("its root is not a dictionary");
        return;
    }
    for (auto& m : root.members()) {
        using Kind = PlistValue::Kind;
        Kind k = m.value.kind();
        // The writer leaves control characters out of keys, so such a key would be saved as
        // another one ("isSound\x11Open" as "isSoundOpen") and override it on the next load.
        if (!isWritableKey(m.key)) {
            log("Settings: %s: ignoring a key with control characters", path_.c_str());
            continue;
        }
        // Arrays, dictionaries and other kinds are dropped here, and since `flush` writes just
        // `values_`, the next save leaves them out of the file.
        if (k == Kind::Bool || k == Kind::Integer || k == Kind::Real || k == Kind::String)
            values_.set(m.key, m.value);
    }
}

void Settings::setAside(const std::string& why) {
    // Keep the bad file for whoever wants to look at it; never overwrite an earlier one.
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path_ + ".broken-" + std::to_string(n);
        // With ".broken-1" and ".broken-2" present, the file becomes ".broken-3".
        if (FileUtils::instance()->isFileExist(aside)) continue;
        if (std::rename(path_.c_str(), aside.c_str()) == 0) {
            log("Settings: %s cannot be used (%s); moved to %s, using defaults", path_.c_str(),
                why.c_str(), aside.c_str());
            return;
        }
        break;
    }
    log("Settings: %s cannot be used (%s) nor moved aside (%s); using defaults", path_.c_str(),
        why.c_str(), std::strerror(errno));
}

bool Settings::getBool(const std::string& key, bool fallback) {
    ensureLoaded();
    return values_.get(key).asBool(fallback);
}

// Numbers, booleans and strings are handed to `asInteger`; other kinds give the fallback. Results
// beyond int are clamped, so a stored 3000000000 comes back as INT_MAX (2147483647).
int Settings::getInt(const std::string& key, int fallback) {
    ensureLoaded();
    const PlistValue& v = values_.get(key);
    if (!v.isNumber() && v.kind() != PlistValue::Kind::Bool && v.kind() != PlistValue::Kind::String)
        return fallback;
    // INT64_MIN serves as the "no integer" mark, so a value that really is INT64_MIN also yields
    // the fallback.
    int64_t i = v.asInteger(INT64_MIN);
    if (i == INT64_MIN) return fallback;
    if (i > INT_MAX) return INT_MAX;
    if (i < INT_MIN) return INT_MIN;
    return static_cast<int>(i);
}

int Settings::getInt(const std::string& key, int fallback, int lowest, int highest) {
    // The fallback is clamped too: for a missing key, fallback 9 with the range 1 to 4 gives 4.
    int value = getInt(key, fallback);
    return value < lowest ? lowest : value > highest ? highest : value;
}

float Settings::getFloat(const std::string& key, float fallback) {
    return static_cast<float>(getDouble(key, fallback));
}

double Settings::getDouble(const std::string& key, double fallback) {
    ensureLoaded();
    return values_.get(key).asReal(fallback);
}

std::string Settings::getString(const std::string& key, const std::string& fallback) {
    ensureLoaded();
    return values_.get(key).asString(fallback);
}

bool Settings::hasKey(const std::string& key) {
    ensureLoaded();
    return values_.find(key) != nullptr;
}

void Settings::set(const std::string& key, PlistValue value, const std::string& traced) {
    // Loading after the change would replace `values_` and lose it.
    ensureLoaded();
    values_.set(key, std::move(value));
    Trace::line("setting", key + " " + traced);
}

void Settings::setBool(const std::string& key, bool value) {
    set(key, PlistValue(value), value ? "true" : "false");
}

void Settings::setInt(const std::string& key, int value) {
    set(key, PlistValue(value), std::to_string(value));
}

void Settings::setFloat(const std::string& key, float value) {
    // Stored as the double nearest the float's shortest text, so the file says "0.1", not
    // 0.10000000149011612, and reads back as the same float.
    std::string text = formatReal(value);
    double stored = value;
    parseNumber(text, stored);
    set(key, PlistValue(stored), text);
}

void Settings::setDouble(const std::string& key, double value) {
    set(key, PlistValue(value), formatReal(value));
}

void Settings::setString(const std::string& key, const std::string& value) {
    set(key, PlistValue(value), value);
}

void Settings::removeKey(const std::string& key) {
    ensureLoaded();
    values_.remove(key);
}

bool Settings::flush() {
    // Flushing before any other access must read the file first, or it would be replaced by an
    // empty dictionary.
    ensureLoaded();
    if (!FileUtils::instance()->writeFileAtomically(path_, writePlist(values_))) {
        log("Settings: could not save %s", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace lark
