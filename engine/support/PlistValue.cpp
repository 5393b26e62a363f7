/*
 * Builds, converts, edits and compares property-list values, and turns text into numbers and back.
 * A value's kind tag decides which of its storage fields counts, so the conversions, edits and
 * comparison check it first. Numeric strings go through parseNumber, and reals become text through
 * formatReal. Which pair handles floating point depends on whether the C++ library has
 * floating-point from_chars and to_chars. Lookups hand out pointers or references into the value
 * itself, so they last only while its member list stays unchanged.
 */
#include "support/PlistValue.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include <unordered_map>

namespace lark {

namespace {
// Static, so get() can return a reference to it on a miss. A chain such as get("a").get("b") then
// stays valid when "a" is absent, since a None value has no members.
const PlistValue kNone;

// Casting a double outside the int64_t range is undefined, so such values are clamped: 1e300 gives
// INT64_MAX, while -2.7 simply becomes -2. NaN fails both range comparisons and must be caught
// before them.
int64_t truncateToInteger(double r, int64_t fallback) {
    if (std::isnan(r)) return fallback;
    if (r >= 9.2233720368547758e18) return INT64_MAX;
    if (r <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(r);
}
}  // namespace

namespace {
// Text without surrounding blanks and without a leading '+', which from_chars refuses.
std::string_view numberText(std::string_view text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = text.find_last_not_of(" \t\r\n");
    text = text.substr(b, e - b + 1);
    // " +12 " becomes "12". In "+-5" the plus stays, so the parse fails instead of reading -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}
}  // namespace

// from_chars, unlike strtod, ignores the process locale (the host may set one).
bool parseNumber(std::string_view text, int64_t& out) {
    text = numberText(text);
    if (text.empty()) return false;
    // Parsing stops at the first character that does not fit, so the end pointer is compared too:
    // "12px" is refused, though `out` already holds 12 by then. Callers must ignore `out` on
    // false.
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

#if defined(__cpp_lib_to_chars)
bool parseNumber(std::string_view text, double& out) {
    text = numberText(text);
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string formatReal(double value) {
    char buf[64];
    // to_chars writes no terminating zero; the string's length comes from the returned end
    // pointer.
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string formatReal(float value) {
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}
#else
// A C++ library without floating-point from_chars / to_chars (the browser's): the C library's
// conversions, which there never follow a locale, held to what from_chars takes (no hex) and
// to the shortest text that reads back as the same value.
bool parseNumber(std::string_view text, double& out) {
    text = numberText(text);
    // strtod would read "0x10" as 16.
    if (text.empty() || text.find_first_of("xX") != std::string_view::npos) return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = value;
    return true;
}

namespace {
// Tries one more significant digit each round until the text reads back equal: 0.5 stops at "0.5",
// in the first round. 17 digits are enough for any double and 9 for any float. `read` must match
// the type, or 0.1f would be compared with the double 0.1 and gain needless digits.
template <typename Real>
std::string shortestText(Real value, int mostDigits, Real (*read)(const char*, char**)) {
    char buf[64];
    for (int digits = 1; digits <= mostDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        // NaN never equals itself, so it leaves the loop explicitly.
        if (std::isnan(value) || read(buf, nullptr) == value) break;
    }
    return buf;
}
}  // namespace

std::string formatReal(double value) { return shortestText<double>(value, 17, std::strtod); }

std::string formatReal(float value) { return shortestText<float>(value, 9, std::strtof); }
#endif

PlistValue PlistValue::data(std::vector<uint8_t> bytes) {
    PlistValue v;
    v.kind_ = Kind::Data;
    v.bytes_ = std::move(bytes);
    return v;
}

// The text is stored unchecked. asString returns it, but the numeric accessors give their fallback
// for a date.
PlistValue PlistValue::date(std::string text) {
    PlistValue v;
    v.kind_ = Kind::Date;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::array() {
    PlistValue v;
    v.kind_ = Kind::Array;
    return v;
}

PlistValue PlistValue::dict() {
    PlistValue v;
    v.kind_ = Kind::Dict;
    return v;
}

PlistValue PlistValue::dict(std::vector<Member> members) {
    PlistValue v = dict();
    v.members_.reserve(members.size());
    // Maps each key to its index in members_, sparing a scan per member. Members a=1, b=2, a=3 end
    // as a=3, b=2.
    std::unordered_map<std::string, size_t> place;
    place.reserve(members.size());
    for (Member& m : members) {
        auto [at, fresh] = place.emplace(m.key, v.members_.size());
        if (fresh) v.members_.push_back(std::move(m));
        else v.members_[at->second].value = std::move(m.value);
    }
    return v;
}

// Strings are matched whole and untrimmed, so "2" or " yes" gives the fallback.
bool PlistValue::asBool(bool fallback) const {
    switch (kind_) {
        case Kind::Bool:
        case Kind::Integer: return int_ != 0;
        case Kind::Real: return real_ != 0;
        case Kind::String:
            if (!strcasecmp(text_.c_str(), "true") || !strcasecmp(text_.c_str(), "yes") || text_ == "1")
                return true;
            if (!strcasecmp(text_.c_str(), "false") || !strcasecmp(text_.c_str(), "no") || text_ == "0")
                return false;
            return fallback;
        default: return fallback;
    }
}

int64_t PlistValue::asInteger(int64_t fallback) const {
    switch (kind_) {
        case Kind::Bool:
        case Kind::Integer: return int_;
        case Kind::Real: return truncateToInteger(real_, fallback);
        case Kind::String: {
            int64_t i;
            // Integer parsing comes first because a double cannot hold every integer above 2^53.
            // "12.9" fails here, is read as a real and gives 12; a whole number too large for
            // int64_t also goes that way and is clamped.
            if (parseNumber(text_, i)) return i;
            double r;
            if (parseNumber(text_, r)) return truncateToInteger(r, fallback);
            return fallback;
        }
        default: return fallback;
    }
}

double PlistValue::asReal(double fallback) const {
    switch (kind_) {
        case Kind::Bool:
        case Kind::Integer: return static_cast<double>(int_);
        case Kind::Real: return real_;
        case Kind::String: {
            double r;
            return parseNumber(text_, r) ? r : fallback;
        }
        default: return fallback;
    }
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (kind_) {
        case Kind::Bool: return int_ ? "true" : "false";
        case Kind::Integer: return std::to_string(int_);
        case Kind::Real: return formatReal(real_);
        case Kind::String:
        case Kind::Date: return text_;
        default: return fallback;
    }
}

size_t PlistValue::size() const {
    if (kind_ == Kind::Array) return elements_.size();
    if (kind_ == Kind::Dict) return members_.size();
    return 0;
}

// On a kind other than None or Array the value is silently dropped.
void PlistValue::append(PlistValue value) {
    if (kind_ == Kind::None) kind_ = Kind::Array;
    if (kind_ != Kind::Array) return;
    elements_.push_back(std::move(value));
}

// Linear scan. The pointer refers into members_, so adding or removing a member can leave it
// dangling.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (auto& m : members_)
        if (m.key == key) return &m.value;
    return nullptr;
}

const PlistValue& PlistValue::get(const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? *v : kNone;
}

void PlistValue::set(const std::string& key, PlistValue value) {
    if (kind_ == Kind::None) kind_ = Kind::Dict;
    if (kind_ != Kind::Dict) return;
    for (auto& m : members_) {
        if (m.key == key) {
            m.value = std::move(value);
            return;
        }
    }
    members_.push_back({key, std::move(value)});
}

bool PlistValue::remove(const std::string& key) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->key == key) {
            // Returning at once avoids using the invalidated iterator, and is enough because set()
            // and dict() keep keys unique.
            members_.erase(it);
            return true;
        }
    }
    return false;
}

// Kinds must match, so integer 1 differs from real 1.0. Dictionaries compare member by member in
// order, so the same pairs in another order are unequal.
bool PlistValue::operator==(const PlistValue& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::None: return true;
        case Kind::Bool:
        case Kind::Integer: return int_ == o.int_;
        // Two NaNs count as equal, so a value holding one still equals its copy.
        case Kind::Real: return real_ == o.real_ || (std::isnan(real_) && std::isnan(o.real_));
        case Kind::String:
        case Kind::Date: return text_ == o.text_;
        case Kind::Data: return bytes_ == o.bytes_;
        case Kind::Array: return elements_ == o.elements_;
        case Kind::Dict: return members_ == o.members_;
    }
    return false;
}

}  // namespace lark
