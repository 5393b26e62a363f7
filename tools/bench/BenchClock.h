#pragma once
// Clocks and order statistics shared by the benchmarks (ours and the SFML yardstick, which
// links nothing of the engine).
//
//     double cpu0 = bench::threadCpuSeconds();
//     ... submit a frame ...
//     samples.push_back(bench::threadCpuSeconds() - cpu0);
//     double p99 = bench::percentile(samples, 0.99);
#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

/// CPU time of the calling thread only: a GL driver's own threads are not counted.
inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

inline double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

/// The nearest-rank percentile (p in [0, 1]); 0 for no samples.
template <typename T>
T percentile(std::vector<T> values, double p) {
    if (values.empty()) return T();
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace bench
