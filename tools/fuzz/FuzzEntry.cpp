// The libFuzzer entry of one target; the build compiles it once per target, naming the
// target's function in PICNIC_FUZZ_TARGET.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"

namespace {
// libFuzzer's -close_fd_mask=2 silences the readers' log lines; the reason for a failure must
// still be seen, so it goes to a copy of standard error taken before that.
int gReportFd = 2;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    int fd = ::dup(2);
    if (fd >= 0) gReportFd = fd;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why = picnic::fuzz::PICNIC_FUZZ_TARGET(data, size);
    if (!why.empty()) {
        std::string line = "fuzz target failed: " + why + "\n";
        if (::write(gReportFd, line.data(), line.size()) < 0) std::perror("fuzz");
        std::abort();
    }
    return 0;
}
