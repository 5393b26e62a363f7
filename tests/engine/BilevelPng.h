#pragma once
// Test pictures of any size that cost a few kilobytes: pixel-budget checks need real files
// with huge headers.
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace lark_test {

// A PNG of w x h one-bit grey pixels, all white: a few kilobytes for any size.
inline std::vector<uint8_t> bilevelPng(uint32_t w, uint32_t h) {
    auto be = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
    };
    auto chunk = [&](std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
        be(out, uint32_t(data.size()));
        std::vector<uint8_t> crcd(type, type + 4);
        crcd.insert(crcd.end(), data.begin(), data.end());
        out.insert(out.end(), crcd.begin(), crcd.end());
        be(out, uint32_t(crc32(0, crcd.data(), uInt(crcd.size()))));
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    be(ihdr, w);
    be(ihdr, h);
    ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    const size_t stride = (w + 7) / 8 + 1;
    std::vector<uint8_t> raw(stride * h, 0xff);
    for (size_t y = 0; y < h; ++y) raw[y * stride] = 0;
    uLongf packed = compressBound(uLong(raw.size()));
    std::vector<uint8_t> idat(packed);
    if (compress2(idat.data(), &packed, raw.data(), uLong(raw.size()), 9) != Z_OK) return {};
    idat.resize(packed);
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", {});
    return png;
}

}  // namespace lark_test
