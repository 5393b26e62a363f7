#pragma once
// A text in a Ref box, for the places that hold shared objects (arrays, dictionaries,
// notification objects).
//
// Owns its text. Numbers are read leniently: text that is not a number reads as 0.
//
//     auto* s = lark::String::create("42");
//     array->addObject(s);             // the array retains it
//     int n = s->intValue();           // 42
#include <string>

#include "base/Ref.h"

namespace lark {

class String : public Ref {
public:
    static String* create(const std::string& text = std::string());
    /// printf-style; the text is cut at 4 KiB.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    bool init(const std::string& text) { text_ = text; return true; }

    const char* getCString() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    size_t length() const { return text_.size(); }
    void setString(const std::string& text) { text_ = text; }

    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    /// "true", "yes" and any non-zero number are true.
    bool boolValue() const;

    bool isEqual(const String* other) const { return other && other->text_ == text_; }

private:
    std::string text_;
};

}  // namespace lark
