/*
 * Converts text between standard UTF-8 and the modified form JNI uses, one code point at a time.
 * Both directions decode with readSequence, which moves forward by at least one byte on every
 * path, so the loops end on any input. Surrogates come out of it undecided: toModifiedUtf8
 * replaces them, while fromModifiedUtf8 joins proper pairs and replaces the rest.
 */
#include "jni/utils/ModifiedUtf8.h"

#include <cstdint>

namespace kelbridge {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Reads the sequence at text[i] and moves i past it. Three-byte surrogates come back as they
// are (modified UTF-8 is made of them); anything malformed reads as U+FFFD and skips one byte.
char32_t readSequence(std::string_view text, size_t& i, bool acceptC080) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The only overlong form let through, and only when reading modified text. In standard input
    // the same two bytes are malformed and give two U+FFFD, one for each byte.
    if (acceptC080 && lead == 0xC0 && i + 1 < text.size() && byte(i + 1) == 0x80) {
        i += 2;
        return 0;
    }
    size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // E0 80 AF would decode to 0x2F, which fits in one byte, so it is refused. Two-byte forms need
    // no such test because their lead starts at C2.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

void appendThreeBytes(std::string& out, char32_t c) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

void appendBelowSupplementary(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        appendThreeBytes(out, c);
    }
}

void appendStandard(std::string& out, char32_t c) {
    if (c < 0x10000) {
        appendBelowSupplementary(out, c);
        return;
    }
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

void appendModified(std::string& out, char32_t c) {
    if (c == 0) {
        out += "\xC0\x80";
    } else if (c < 0x10000) {
        appendBelowSupplementary(out, c);
    } else {
        // For U+1F600, v is 0xF600: the upper bits give 0xD83D and the lower ten give 0xDE00, six
        // bytes in all.
        const char32_t v = c - 0x10000;
        appendThreeBytes(out, 0xD800 + (v >> 10));
        appendThreeBytes(out, 0xDC00 + (v & 0x3FF));
    }
}

}  // namespace

std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    // Covers four-byte characters growing to six. Zeros and malformed bytes grow more, and the
    // string then reallocates.
    out.reserve(utf8.size() + utf8.size() / 2);
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = readSequence(utf8, i, false);
        if (isSurrogate(c)) c = kReplacement;  // standard UTF-8 may not carry surrogates
        appendModified(out, c);
    }
    return out;
}

std::string fromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t i = 0; i < modified.size();) {
        char32_t c = readSequence(modified, i, true);
        if (isHighSurrogate(c)) {
            // A trial position: i moves on only if a low surrogate follows. A high surrogate
            // followed by "A" gives U+FFFD, and the "A" is then read again on its own.
            size_t next = i;
            const char32_t low = next < modified.size() ? readSequence(modified, next, true) : 0;
            if (isLowSurrogate(low)) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i = next;
            } else {
                c = kReplacement;
            }
        } else if (isLowSurrogate(c)) {
            c = kReplacement;
        }
        appendStandard(out, c);
    }
    return out;
}

}  // namespace kelbridge
