#pragma once
// A property-list value: a boolean, integer, real, string, data, date, array or dictionary.
//
// Dictionaries keep their keys in insertion order, as a property-list file lists them, and
// setting a key that exists replaces its value in place. The accessors convert leniently
// (an integer read as a real, a numeric string read as a number) and return the given
// default when the value does not fit, so a reader of artists' files never has to check
// kinds first. A PlistValue owns everything it holds; copies are deep.
//
//     lark::PlistValue root = lark::PlistValue::dict();
//     root.set("3", lark::PlistValue("fav_2.png"));
//     int n = static_cast<int>(root.get("maxParticles").asInteger(100));
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lark {

class PlistValue {
public:
    enum class Kind { None, Bool, Integer, Real, String, Data, Date, Array, Dict };
    struct Member;

    PlistValue() = default;
    explicit PlistValue(bool b) : kind_(Kind::Bool), int_(b) {}
    explicit PlistValue(int i) : kind_(Kind::Integer), int_(i) {}
    explicit PlistValue(int64_t i) : kind_(Kind::Integer), int_(i) {}
    explicit PlistValue(double r) : kind_(Kind::Real), real_(r) {}
    explicit PlistValue(std::string s) : kind_(Kind::String), text_(std::move(s)) {}
    explicit PlistValue(const char* s) : kind_(Kind::String), text_(s ? s : "") {}
    static PlistValue data(std::vector<uint8_t> bytes);
    /// A date, kept as its ISO 8601 text ("2024-01-31T12:00:00Z").
    static PlistValue date(std::string text);
    static PlistValue array();
    static PlistValue dict();
    /// A dictionary of these members in their order, built in linear time; a repeated key
    /// keeps its first place and its last value, as repeated set() calls would.
    static PlistValue dict(std::vector<Member> members);

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isDict() const { return kind_ == Kind::Dict; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }

    /// Bool; a number is true when not zero; a string "true"/"yes"/"1" (any case).
    bool asBool(bool fallback = false) const;
    /// Integer; a real is truncated toward zero; a string is parsed.
    int64_t asInteger(int64_t fallback = 0) const;
    double asReal(double fallback = 0) const;
    /// String or date text; numbers and booleans in their plist spelling.
    std::string asString(const std::string& fallback = std::string()) const;
    /// The bytes of a data value (empty for other kinds).
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    /// Elements of an array, members of a dictionary; 0 for scalars.
    size_t size() const;
    const std::vector<PlistValue>& elements() const { return elements_; }
    /// Appends to an array (a None value becomes an empty array first).
    void append(PlistValue value);

    const std::vector<Member>& members() const { return members_; }
    /// The value under `key`, or null (also when this is not a dictionary).
    const PlistValue* find(const std::string& key) const;
    /// The value under `key`, or a None value.
    const PlistValue& get(const std::string& key) const;
    /// Sets `key` (a None value becomes an empty dictionary first).
    void set(const std::string& key, PlistValue value);
    bool remove(const std::string& key);

    bool operator==(const PlistValue& other) const;
    bool operator!=(const PlistValue& other) const { return !(*this == other); }

private:
    Kind kind_ = Kind::None;
    int64_t int_ = 0;        // Bool and Integer
    double real_ = 0;
    std::string text_;       // String and Date
    std::vector<uint8_t> bytes_;
    std::vector<PlistValue> elements_;
    std::vector<Member> members_;
};

struct PlistValue::Member {
    std::string key;
    PlistValue value;
    bool operator==(const Member& o) const { return key == o.key && value == o.value; }
};

/// Decimal text (blanks around it allowed) to a number, whatever the process locale;
/// false unless the whole text is the number and it fits.
bool parseNumber(std::string_view text, int64_t& out);
bool parseNumber(std::string_view text, double& out);

/// Shortest text that reads back as the same double ("1.5", "0.1", "1e+20").
std::string formatReal(double value);
/// The same for a float: "0.1" for 0.1f, not its double expansion.
std::string formatReal(float value);

}  // namespace lark
