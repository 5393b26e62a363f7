/*
 * Checks the base64 and zlib/gzip helpers against known vectors, round trips and damaged input.
 * Good data is encoded or deflated, turned back and compared byte for byte with what went in. The
 * refusal tests start from a non-empty output vector where stale bytes could hide a fault, so they
 * prove that a failed call leaves it empty. The tests share nothing but `bytesOf` and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/Codec.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // The lengths cover the three padding cases: "fo" is 16 bits, so it takes three characters and
    // one "=", "f" takes two and "==", and "foo" fills its group exactly.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, coded] : vectors) {
        EXPECT_EQ(lark::base64Encode(bytesOf(plain)), coded);
        std::vector<uint8_t> out;
        EXPECT_TRUE(lark::base64Decode(coded, out)) << coded;
        EXPECT_EQ(out, bytesOf(plain)) << coded;
    }
}

TEST(Base64, SkipsWhitespaceAndToleratesMissingPadding) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(lark::base64Decode("\n\tZm9v\r\n YmE=\n", out));
    EXPECT_EQ(out, bytesOf("fooba"));
    // Six characters carry 36 bits: four whole bytes, with four spare bits dropped.
    EXPECT_TRUE(lark::base64Decode("Zm9vYg", out));
    EXPECT_EQ(out, bytesOf("foob"));
}

TEST(Base64, RefusesForeignCharactersAndCutText) {
    // "Z" and "Zm9vY" leave one character over, which is 6 bits and too few for a byte. "Zm9v==="
    // pads a group that is already full, and "Zm-_" uses the URL-safe alphabet.
    for (const char* bad : {"Zm9v!", "Zm=9v", "Z", "Zm9vY", "Zm9v===", "Zm-_"}) {
        std::vector<uint8_t> out{1};
        EXPECT_FALSE(lark::base64Decode(bad, out)) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(uint8_t(i));
    std::vector<uint8_t> back;
    ASSERT_TRUE(lark::base64Decode(lark::base64Encode(all), back));
    EXPECT_EQ(back, all);
}

TEST(Compression, GzipAndZlibRoundTripAndAreDetected) {
    std::mt19937 random(7);
    std::vector<uint8_t> data(300000);
    // Of every 97 bytes, 50 are noise and 47 follow a ramp, so the data still shrinks but has
    // plenty of literals. The fixed seed keeps the run repeatable.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i % 97 < 50 ? random() : i);
    for (auto format : {lark::CompressFormat::Gzip, lark::CompressFormat::Zlib}) {
        std::vector<uint8_t> packed, back;
        ASSERT_TRUE(lark::deflateBytes(data.data(), data.size(), packed, format));
        EXPECT_TRUE(lark::isCompressed(packed.data(), packed.size()));
        EXPECT_LT(packed.size(), data.size());
        ASSERT_TRUE(lark::inflateBytes(packed, back));
        EXPECT_EQ(back, data);
    }
}

TEST(Compression, BadStreamsFailCleanly) {
    std::vector<uint8_t> text = bytesOf(std::string(5000, 'x'));
    std::vector<uint8_t> packed, out;
    ASSERT_TRUE(lark::deflateBytes(text.data(), text.size(), packed));

    std::vector<uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
    std::vector<uint8_t> corrupt = packed;
    // Offsets 12 and 13 lie past both a 2-byte zlib and a plain 10-byte gzip header, so the format
    // is still recognised and the damage is met while inflating.
    corrupt[12] ^= 0xff;
    corrupt[13] ^= 0x55;
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"not compressed (a PNG header)", {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}},
        {"empty", {}},
        {"truncated", cut},
        {"corrupt", corrupt},
    };
    for (const auto& [what, bytes] : cases) {
        out = {1, 2, 3};
        EXPECT_FALSE(lark::inflateBytes(bytes, out)) << what;
        EXPECT_TRUE(out.empty()) << what;
    }
}

TEST(Compression, OutputBeyondTheLimitIsRefused) {
    std::vector<uint8_t> zeros(1 << 20, 0), packed, out;
    ASSERT_TRUE(lark::deflateBytes(zeros.data(), zeros.size(), packed, lark::CompressFormat::Zlib));
    // The limit is inclusive: 65536 is too small for 1048576 zeros, while a limit of exactly
    // 1048576 passes.
    EXPECT_FALSE(lark::inflateBytes(packed, out, 1 << 16));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(lark::inflateBytes(packed, out, 1 << 20));
    EXPECT_EQ(out.size(), zeros.size());
}

}  // namespace
