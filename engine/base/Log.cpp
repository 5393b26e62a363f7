/*
 * Writes log lines to standard error and trace lines to standard output, with one mutex shared by
 * both so that lines from different threads do not mix. The same mutex guards the sink pointer and
 * its user value.
 */
#include "base/Log.h"

#include <cstdio>
#include <mutex>

namespace lark {

namespace {
std::mutex& outputMutex() {
    // Built on first use, so logging also works from the static initialisers of other source
    // files.
    static std::mutex m;
    return m;
}
bool gTraceOn = false;
Trace::Sink gSink = nullptr;
void* gSinkUser = nullptr;
}  // namespace

void logv(const char* format, va_list args) {
    std::lock_guard<std::mutex> lock(outputMutex());
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(format, args);
    va_end(args);
}

void logError(const char* tag, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    // Formatted before the lock is taken; text beyond 2047 characters is cut.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(outputMutex());
    std::fprintf(stderr, "E/%s: %s\n", tag, text);
    std::fflush(stderr);
}

void Trace::setEnabled(bool on) { gTraceOn = on; }
bool Trace::enabled() { return gTraceOn; }

void Trace::setSink(Sink sink, void* user) {
    std::lock_guard<std::mutex> lock(outputMutex());
    gSink = sink;
    gSinkUser = user;
}

void Trace::line(const std::string& kind, const std::string& details) {
    std::string text = details.empty() ? kind : kind + " " + details;
    std::lock_guard<std::mutex> lock(outputMutex());
    // The sink runs with the mutex held, so it must not log, trace or call setSink() itself.
    if (gSink) gSink(text, gSinkUser);
    if (!gTraceOn) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace lark
