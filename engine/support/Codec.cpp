/*
 * Converts bytes to and from base64 text and packs or unpacks them with zlib. Each call is
 * independent: the functions share only the constant alphabet, and every decoder clears the
 * caller's buffer first and again on failure, so partial output is never left behind. Embedded
 * data is typically run through base64Decode() and then inflateBytes(), which checks the header
 * with isCompressed() before zlib sees it.
 */
#include "support/Codec.h"

#include <zlib.h>

#include <algorithm>

#include "base/Log.h"

namespace lark {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: gives the index 0 to 63, or -1 for a character outside it. '=' also gives
// -1, so base64Decode() handles padding before calling this.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string base64Encode(const uint8_t* data, size_t size) {
    std::string out;
    // Four characters for each started group of three bytes, which is the exact final length: 4
    // bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // Three bytes form one 24-bit number that is cut into four sextets. "Man" is 0x4D616E,
        // giving 19, 22, 5 and 46, or "TWFu".
        uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // The remaining one or two bytes are filled up with zero bits, and '=' replaces the sextets
    // that carry no data: "M" alone becomes "TQ==".
    if (size - i == 1) {
        uint32_t v = uint32_t(data[i]) << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string base64Encode(const std::vector<uint8_t>& bytes) {
    return base64Encode(bytes.data(), bytes.size());
}

bool base64Decode(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0, padding = 0;
    for (unsigned char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = sextet(c);
        // Once a '=' has been seen, only whitespace and further '=' may follow.
        if (v < 0 || padding) {
            log("base64: invalid character 0x%02x", c);
            out.clear();
            return false;
        }
        // acc is never reset: old bits move out at the top, and the uint8_t cast below keeps just
        // the eight wanted. Over a group of four characters, bits ends each step at 6, 4, 2 and 0.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    // A lone sextet carries no whole byte: the text was cut.
    if (bits >= 6 || padding > 2) {
        log("base64: truncated input");
        out.clear();
        return false;
    }
    return true;
}

bool isCompressed(const uint8_t* data, size_t size) {
    if (size < 2) return false;
    // These two bytes are the gzip magic number.
    if (data[0] == 0x1f && data[1] == 0x8b) return true;
    // zlib: deflate method, and the header checksum holds.
    return (data[0] & 0x0f) == 8 && (data[0] >> 4) <= 7 && ((data[0] << 8) | data[1]) % 31 == 0;
}

bool inflateBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxSize) {
    out.clear();
    if (!isCompressed(data, size)) {
        log("inflate: neither a gzip nor a zlib stream");
        return false;
    }
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {  // +32: detect gzip or zlib from the header
        log("inflate: zlib init failed");
        return false;
    }
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    // The first guess is four times the input with a floor of 4096: 1000 bytes start at 4096, 2000
    // bytes at 8000. The loop doubles it when it fills up.
    out.resize(size * 4 < 4096 ? 4096 : std::min(size * 4, maxSize));
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.total_out == out.size()) {
            if (out.size() >= maxSize) {
                log("inflate: output exceeds %zu bytes", maxSize);
                inflateEnd(&zs);
                out.clear();
                return false;
            }
            out.resize(std::min(out.size() * 2, maxSize));
        }
        // Set anew in each round, because resize() may have moved the buffer; total_out is the
        // count of bytes already written.
        zs.next_out = out.data() + zs.total_out;
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        // Z_OK with no input left but room in the output means that the stream stopped before its
        // end marker. Without this test a cut file would not be reported as truncated here.
        if (rc != Z_OK || (zs.avail_in == 0 && zs.avail_out != 0)) {
            log("inflate: corrupt or truncated stream (%s)", zs.msg ? zs.msg : "no more input");
            inflateEnd(&zs);
            out.clear();
            return false;
        }
    }
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return true;
}

bool inflateBytes(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t maxSize) {
    return inflateBytes(in.data(), in.size(), out, maxSize);
}

bool deflateBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out, CompressFormat format) {
    out.clear();
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own header.
    int windowBits = format == CompressFormat::Gzip ? 15 + 16 : 15;
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        log("deflate: zlib init failed");
        return false;
    }
    // deflateBound() covers the worst case, so a single deflate() call with Z_FINISH is enough and
    // any result but Z_STREAM_END counts as failure.
    out.resize(deflateBound(&zs, static_cast<uLong>(size)) + 32);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        log("deflate: failed (%d)", rc);
        out.clear();
        return false;
    }
    out.resize(zs.total_out);
    return true;
}

}  // namespace lark
