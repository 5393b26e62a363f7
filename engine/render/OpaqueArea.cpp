/*
 * Finds the largest opaque rectangle in one pass down the picture. Each row of blocks is first
 * reduced to opaque or not, which extends or resets a count of opaque blocks ending at that row in
 * each column. Those counts form a histogram, whose largest rectangle a stack of columns finds,
 * and the best over the rows is scaled back to pixels.
 */
#include "render/OpaqueArea.h"

#include <vector>

namespace lark {

Rect opaqueArea(const uint8_t* rgba, int width, int height) {
    // Division drops a partial block at the right and bottom: a width of 10 gives 2 columns, and
    // the last 2 pixels are left out.
    const int columns = width / kOpaqueBlock, rows = height / kOpaqueBlock;
    if (!rgba || columns <= 0 || rows <= 0) return Rect();
    // Per block column: how many blocks up from this row are opaque (the histogram method).
    std::vector<int> run(static_cast<size_t>(columns) + 1, 0);
    std::vector<int> stack;
    stack.reserve(static_cast<size_t>(columns) + 1);
    std::vector<uint8_t> opaque(static_cast<size_t>(columns));
    long long bestArea = 0;
    int bestX = 0, bestY = 0, bestW = 0, bestH = 0;
    for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < columns; ++bx) opaque[static_cast<size_t>(bx)] = 1;
        for (int y = by * kOpaqueBlock; y < (by + 1) * kOpaqueBlock; ++y) {
            const uint8_t* row = rgba + (static_cast<size_t>(y) * width) * 4 + 3;
            for (int bx = 0; bx < columns; ++bx) {
                const uint8_t* a = row + static_cast<size_t>(bx) * kOpaqueBlock * 4;
                bool all = true;
                for (int i = 0; i < kOpaqueBlock; ++i) all = all && a[i * 4] == 255;
                if (!all) opaque[static_cast<size_t>(bx)] = 0;
            }
        }
        for (int bx = 0; bx < columns; ++bx) run[static_cast<size_t>(bx)] = opaque[static_cast<size_t>(bx)] ? run[static_cast<size_t>(bx)] + 1 : 0;
        // The largest rectangle under this row's histogram; run[columns] = 0 empties the stack.
        stack.clear();
        for (int bx = 0; bx <= columns; ++bx) {
            int h = run[static_cast<size_t>(bx)];
            // The stack holds columns of strictly rising height; a column is popped once a later
            // one is no taller, which fixes its right edge at `bx`. Heights 2, 3, 1 in row 2: at
            // `bx` 2 the 3 pops with area 3, then the 2 reaches back to column 0 with area 4,
            // giving the pixel rectangle at (0, 4), 8 x 8.
            while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= h) {
                int top = stack.back();
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                int th = run[static_cast<size_t>(top)];
                long long area = static_cast<long long>(th) * (bx - left);
                if (area > bestArea) {
                    bestArea = area;
                    bestX = left, bestW = bx - left, bestH = th, bestY = by - th + 1;
                }
            }
            stack.push_back(bx);
        }
    }
    if (bestArea == 0) return Rect();
    return Rect(static_cast<float>(bestX * kOpaqueBlock), static_cast<float>(bestY * kOpaqueBlock),
                static_cast<float>(bestW * kOpaqueBlock), static_cast<float>(bestH * kOpaqueBlock));
}

}  // namespace lark
