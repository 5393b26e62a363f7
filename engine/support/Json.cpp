/*
 * Parses JSON text or files without exceptions and reads members with a fallback for missing or
 * unsuitable values. readJsonFile() loads text through FileUtils and passes it to parseJson(); the
 * typed readers all look their member up with jsonMember(), so they also accept a value that is
 * not an object.
 */
#include "support/Json.h"

#include <cmath>
#include <cstdint>

#include "base/Log.h"
#include "support/FileUtils.h"

namespace lark {

bool isValidJson(const std::string& text) { return Json::accept(text); }

bool parseJson(const std::string& text, Json& out, const char* source) {
    // With exceptions off, a syntax error yields a discarded value; it is replaced by null below
    // so that callers can still query it.
    out = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        log("json %s: not valid JSON", source);
        out = nullptr;
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, Json& out) {
    // Set first because a failed read skips parseJson(), which would otherwise do the resetting.
    out = nullptr;
    FileUtils* files = FileUtils::instance();
    std::string full = files->fullPathForFilename(path), text;
    return files->readFile(full, text) && parseJson(text, out, full.c_str());
}

const Json* jsonMember(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // Points into object, so it is valid only while that value lives and is not changed.
    return it == object.end() ? nullptr : &*it;
}

double jsonNumber(const Json& object, const char* key, double fallback) {
    const Json* v = jsonMember(object, key);
    if (!v) return fallback;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    return fallback;
}

float jsonFloat(const Json& object, const char* key, float fallback) {
    return static_cast<float>(jsonNumber(object, key, fallback));
}

int jsonInt(const Json& object, const char* key, int fallback) {
    const Json* v = jsonMember(object, key);
    if (!v) return fallback;
    // Must come before the is_number_integer() test, which is also true for unsigned values. Large
    // ones are clamped: 3000000000 gives 2147483647.
    if (v->is_number_unsigned()) {
        unsigned long long u = v->get<unsigned long long>();
        return u > INT32_MAX ? INT32_MAX : static_cast<int>(u);
    }
    if (v->is_number_integer()) {
        long long i = v->get<long long>();
        if (i > INT32_MAX) return INT32_MAX;
        if (i < INT32_MIN) return INT32_MIN;
        return static_cast<int>(i);
    }
    if (v->is_number_float()) {
        double d = v->get<double>();
        // Converting NaN or an out-of-range double to int is undefined behaviour, hence the checks
        // before the cast. The cast itself cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (std::isnan(d)) return fallback;
        if (d >= 2147483647.0) return INT32_MAX;
        if (d <= -2147483648.0) return INT32_MIN;
        return static_cast<int>(d);
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    return fallback;
}

bool jsonBool(const Json& object, const char* key, bool fallback) {
    const Json* v = jsonMember(object, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    // Compared as a double, so 0.5 is true; a cast to int would make it false.
    if (v->is_number()) return v->get<double>() != 0;
    return fallback;
}

std::string jsonString(const Json& object, const char* key, const std::string& fallback) {
    const Json* v = jsonMember(object, key);
    if (!v || !v->is_string()) return fallback;
    return v->get<std::string>();
}

}  // namespace lark
