#pragma once
// Byte codecs: base64 text and zlib/gzip compression.
//
// Particle files embed their image as base64 text of gzip- or zlib-compressed bytes;
// property lists carry `data` values as base64. Decoding is strict about the alphabet but
// skips whitespace (line breaks are common in both). Every function returns false (or an
// empty result) on bad input and logs why; none throws. Free functions: results go into the
// caller's buffers, nothing is kept.
//
//     std::vector<uint8_t> packed, image;
//     if (lark::base64Decode(text, packed) && lark::inflateBytes(packed, image)) { ... }
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lark {

std::string base64Encode(const uint8_t* data, size_t size);
std::string base64Encode(const std::vector<uint8_t>& bytes);
/// Standard alphabet with '=' padding (missing padding is tolerated); whitespace skipped.
bool base64Decode(const std::string& text, std::vector<uint8_t>& out);

/// True when the bytes start like a gzip member or a zlib stream.
bool isCompressed(const uint8_t* data, size_t size);
/// Inflates a gzip or zlib stream (told apart by its header) into `out`; output larger than
/// `maxSize` is refused, so a hostile file cannot exhaust memory.
bool inflateBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                  size_t maxSize = 64u << 20);
bool inflateBytes(const std::vector<uint8_t>& in, std::vector<uint8_t>& out,
                  size_t maxSize = 64u << 20);

enum class CompressFormat { Zlib, Gzip };
/// Deflates `data` (default level); false only when zlib fails.
bool deflateBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                  CompressFormat format = CompressFormat::Gzip);

}  // namespace lark
