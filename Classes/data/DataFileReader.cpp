/*
 * Turns a JSON file or text into a series of visits, one for each object found two levels below
 * the root. Both entry points parse into a local tree and share one walk, which hands the visitor
 * a light view of each entry. The view's readers replace missing or mistyped values with defaults
 * and log them, so a visitor needs no error handling of its own.
 */
#include "data/DataFileReader.h"

#include <cfloat>

#include "base/Log.h"
#include "support/Json.h"

using lark::Json;

// The wanted text is only for the log line; each caller returns its own matching default when this
// gives null.
const Json* DataFileEntry::member(const char* name, const char* wanted) const {
    const Json* value = lark::jsonMember(object_, name);
    if (!value)
        lark::log("%s: entry %d has no \"%s\"; using %s", file_.c_str(), index_, name, wanted);
    return value;
}

std::string DataFileEntry::text(const char* name) const {
    const Json* value = member(name, "\"\"");
    if (!value) return std::string();
    if (value->is_string()) return value->get<std::string>();
    lark::log("%s: entry %d: \"%s\" is not a string; using \"\"", file_.c_str(), index_, name);
    return std::string();
}

float DataFileEntry::number(const char* name) const {
    const Json* value = member(name, "0");
    if (!value) return 0;
    if (value->is_boolean()) return value->get<bool>() ? 1.0f : 0.0f;
    if (!value->is_number()) {
        lark::log("%s: entry %d: \"%s\" is not a number; using 0", file_.c_str(), index_, name);
        return 0;
    }
    double d = value->get<double>();
    // Converting a double outside the float range is undefined, so the check comes before the
    // cast: 1e39 reads as 0, since FLT_MAX is about 3.4e38.
    if (d > FLT_MAX || d < -FLT_MAX) {
        lark::log("%s: entry %d: \"%s\" is out of range; using 0", file_.c_str(), index_, name);
        return 0;
    }
    return float(d);
}

bool DataFileEntry::flag(const char* name) const {
    const Json* value = member(name, "false");
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    // Any number but zero counts as true, so 0.5 and -1 do too.
    if (value->is_number()) return value->get<double>() != 0;
    lark::log("%s: entry %d: \"%s\" is not a boolean; using false", file_.c_str(), index_, name);
    return false;
}

int DataFileReader::forEachEntry(const std::string& file,
                                 const std::function<void(const DataFileEntry&)>& visit) {
    // The tree lives only until this function returns, and entries refer into it, so a visitor
    // must copy whatever it wants to keep.
    Json root;
    if (!lark::readJsonFile(file, root)) {
        lark::log("%s: missing or not valid JSON; no entries read", file.c_str());
        return 0;
    }
    return forEachEntryIn(file, root, visit);
}

int DataFileReader::forEachEntryInText(const std::string& file, const std::string& text,
                                       const std::function<void(const DataFileEntry&)>& visit) {
    Json root;
    if (!lark::parseJson(text, root, file.c_str())) {
        lark::log("%s: not valid JSON; no entries read", file.c_str());
        return 0;
    }
    return forEachEntryIn(file, root, visit);
}

int DataFileReader::forEachEntryIn(const std::string& file, const lark::Json& root,
                                   const std::function<void(const DataFileEntry&)>& visit) {
    // A lone number, string or null is valid JSON but has no groups to walk.
    if (!root.is_structured()) {
        lark::log("%s: the root is neither an object nor an array; no entries read",
                  file.c_str());
        return 0;
    }
    int index = 0;
    int visited = 0;
    // Iterating an object yields its values, so group names play no part and objects and arrays
    // are handled alike.
    for (const Json& group : root) {
        if (!group.is_structured()) {
            lark::log("%s: skipping a plain value at the root", file.c_str());
            continue;
        }
        for (const Json& entry : group) {
            if (entry.is_object()) {
                visit(DataFileEntry(file, index, entry));
                ++visited;
            } else {
                lark::log("%s: skipping entry %d, which is not an object", file.c_str(), index);
            }
            // Advances for skipped entries too, so that logged numbers match places in the file.
            // Groups [{}, 5, {}] and [{}] give the objects indexes 0, 2 and 3, while the returned
            // count is 3. Plain values at the root take no index.
            ++index;
        }
    }
    return visited;
}
