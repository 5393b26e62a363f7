/*
 * Ends a failed LARK_ASSERT: one line on standard error, then SIGABRT.
 */
#include "base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace lark {

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "assertion failed at %s:%d: %s (%s)\n", file, line, message, condition);
    // abort() need not flush stdio buffers.
    std::fflush(stderr);
    std::abort();
}

}  // namespace lark
