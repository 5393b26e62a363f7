// The libFuzzer entry of one target; the build compiles it once per target, naming the
// target's function in PICNIC_FUZZ_TARGET.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why = picnic::fuzz::PICNIC_FUZZ_TARGET(data, size);
    if (!why.empty()) {
        std::fprintf(stderr, "fuzz target failed: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
