#pragma once
// The heap policy the sprite benchmarks (ours, the SFML yardstick and the plain SFML program) set
// first, so that no figure of theirs depends on where a process's allocations happened to fall.
//
// Mesa's rasteriser takes 64 KiB of scene memory for each draw that changes state and frees it
// when the frame is rasterised. Where nothing else lives above those blocks, glibc's malloc hands
// them back to the kernel at the end of every frame (the heap's top is trimmed past 128 KiB), and
// the next frame faults them in again, page by page: SFML drawing 500 sprites of two alternating
// textures paid 8 ms a frame for it (1.1 ms with the heap kept), while a process whose heap held
// something above them paid nothing. Keeping what is freed (no trimming; blocks below 32 MiB from
// the heap, not mapped one by one) makes every process pay the same, nothing.
//
//     int main(int argc, char** argv) {
//         bench::keepFreedHeap();
//         ...
#include <malloc.h>

namespace bench {

inline void keepFreedHeap() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

}  // namespace bench
