/*
 * Creates boxed texts through the autorelease pool and parses them on demand with the C library,
 * which skips leading spaces and stops at the first character that does not fit, so "12px" reads
 * as 12.
 */
#include "base/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace lark {

String* String::create(const std::string& text) { return createAutoreleased<String>(text); }

String* String::createWithFormat(const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return create(text);
}

int String::intValue() const { return static_cast<int>(std::strtol(text_.c_str(), nullptr, 10)); }
float String::floatValue() const { return std::strtof(text_.c_str(), nullptr); }
double String::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

bool String::boolValue() const {
    const char* s = text_.c_str();
    if (strcasecmp(s, "true") == 0 || strcasecmp(s, "yes") == 0) return true;
    // Parsed as a double so that "0.5" counts as true.
    return std::strtod(s, nullptr) != 0;
}

}  // namespace lark
