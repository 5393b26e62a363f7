#pragma once
// Key-value settings the game keeps between runs: booleans, integers, reals and strings.
//
// The values live in one property-list file, "settings.xml", in the writable directory; it
// is read on first use (and again when the writable directory changes). `flush()` replaces
// the file atomically, so a process killed at any moment leaves the old settings or the new
// ones. Only a regular file of at most kMaxFileBytes is read (a link, a FIFO or a huge file
// is not); a file that cannot be read is renamed to "settings.xml.broken-N", logged, and the
// defaults are used. Keys holding control characters are ignored on reading (logged): they
// could not be saved unchanged. Every set writes the trace line "setting KEY VALUE" (booleans as
// true/false, numbers in decimal). Reads of a missing key, or of a value that does not fit
// the type asked for, return the fallback. The one instance owns the values in memory and
// the path of their file; FileUtils says where the writable directory is.
//
//     auto* s = lark::Settings::instance();
//     int level = s->getInt("foodLevel", 1, 1, 4);   // within 1..4 whatever the file says
//     s->setBool("isMusicOpen", false);
//     s->flush();
#include <cstddef>
#include <string>

#include "support/PlistValue.h"

namespace lark {

class Settings {
public:
    static constexpr const char* kFileName = "settings.xml";
    /// A settings file is a few hundred bytes; a larger one is not read.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    static Settings* instance();

    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);
    /// The same, clamped into [lowest, highest]: a stored number means nothing outside its
    /// range, so none outside it is handed on.
    int getInt(const std::string& key, int fallback, int lowest, int highest);
    float getFloat(const std::string& key, float fallback = 0);
    double getDouble(const std::string& key, double fallback = 0);
    std::string getString(const std::string& key, const std::string& fallback = std::string());
    bool hasKey(const std::string& key);

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void removeKey(const std::string& key);

    /// Writes every value to the file; false (logged) when it could not be written.
    bool flush();
    /// The file the settings belong to.
    std::string filePath();
    /// Forgets unflushed changes and reads the file again on next use.
    void reload();

private:
    Settings() = default;
    void ensureLoaded();
    void load();
    void setAside(const std::string& why);
    void set(const std::string& key, PlistValue value, const std::string& traced);

    std::string path_;     // file the values were read from; empty: not loaded
    PlistValue values_ = PlistValue::dict();
};

}  // namespace lark
