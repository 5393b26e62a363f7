/*
 * Writes trace lines to standard output while an atomic flag is on, under a mutex that keeps lines
 * from different threads whole.
 */
#include "TraceOutput.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace picnic {

namespace {
std::atomic<bool> gTraceOn{false};
std::mutex gTraceMutex;
}  // namespace

void setRunnerTraceEnabled(bool on) {
    gTraceOn = on;
}
bool runnerTraceEnabled() {
    return gTraceOn;
}

void writeTraceLine(const std::string& kind, const std::string& details) {
    if (!gTraceOn) return;
    std::string text = details.empty() ? kind : kind + " " + details;
    // The line is complete before the lock is taken, which then covers just the write and flush.
    text += '\n';
    std::lock_guard<std::mutex> lock(gTraceMutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace picnic
