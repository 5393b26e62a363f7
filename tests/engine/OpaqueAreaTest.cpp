// The largest opaque rectangle a picture is measured with at decode (render/OpaqueArea.h): never
// a pixel that is not opaque, and the largest block-aligned one where there are several.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "render/OpaqueArea.h"

namespace {

using lark::Rect;

// Builds RGBA pixels row by row and fills in only the fourth byte of each, the alpha. The colour
// bytes stay 0, so the result can depend on opacity alone.
std::vector<uint8_t> picture(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = alpha(x, y);
    return rgba;
}

TEST(OpaqueArea, IsTheLargestBlockAlignedRectangleOfOpaquePixels) {
    struct Case {
        const char* what;
        int w, h;
        // Used twice, to paint the picture and later to check the answer pixel by pixel.
        std::function<uint8_t(int, int)> alpha;
        // Blocks are 4 pixels wide and high. With the ring of 5, column 4 spoils the block 4..7
        // and column 27 the block 24..27, so x runs from 8 to 24. Rows likewise leave 8 to 16,
        // which gives 16 x 8.
        Rect expected;
    } cases[] = {
        {"all opaque", 16, 12, [](int, int) { return uint8_t{255}; }, Rect(0, 0, 16, 12)},
        {"a size that is not a multiple of the block: the rest is left out", 18, 13,
         [](int, int) { return uint8_t{255}; }, Rect(0, 0, 16, 12)},
        {"nothing opaque", 16, 16, [](int, int) { return uint8_t{254}; }, Rect()},
        {"a soft ring of 4 around an opaque inside", 32, 24,
         [](int x, int y) { return uint8_t(x < 4 || y < 4 || x >= 28 || y >= 20 ? 100 : 255); }, Rect(4, 4, 24, 16)},
        {"a ring of 5: the blocks it touches are out", 32, 24,
         [](int x, int y) { return uint8_t(x < 5 || y < 5 || x >= 27 || y >= 19 ? 0 : 255); }, Rect(8, 8, 16, 8)},
        {"one pixel short of opaque in the middle splits it: the larger side wins", 40, 8,
         [](int x, int y) { return uint8_t(x == 13 && y == 2 ? 254 : 255); }, Rect(16, 0, 24, 8)},
        {"two opaque islands: the larger", 48, 16,
         [](int x, int) { return uint8_t(x < 8 || (x >= 20 && x < 44) ? 255 : 0); }, Rect(20, 0, 24, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> rgba = picture(c.w, c.h, c.alpha);
        Rect r = lark::opaqueArea(rgba.data(), c.w, c.h);
        EXPECT_EQ(r, c.expected) << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height;
        // Checks the promise itself as well as the expected numbers: every pixel inside must have
        // alpha 255. An empty rectangle passes without a single step.
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
                ASSERT_EQ(c.alpha(x, y), 255) << "a pixel inside that is not opaque: " << x << ", " << y;
    }
}

}  // namespace
