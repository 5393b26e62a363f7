#pragma once
// Logging and the run trace.
//
// `log()` writes a debug line to standard error, printf-style, as the game's debug lines are
// written. `Trace` writes the runner's machine-readable event lines ("KIND details") to standard
// output when enabled (`./picnic --trace`); each line is flushed at once so lines written by the
// Java host through the same function keep their order. Nothing is owned but the sink
// pointer, which the caller keeps alive while it is set.
//
//     lark::log("loaded %d items", n);
//     lark::Trace::line("scene", "MainMenu");   // prints "scene MainMenu" when tracing
#include <cstdarg>
#include <string>

namespace lark {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list args);

/// A device-log line at error priority under `tag`, written as "E/TAG: LINE".
void logError(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

class Trace {
public:
    static void setEnabled(bool on);
    static bool enabled();
    /// Writes "KIND DETAILS" (or "KIND" when details are empty) when tracing is on.
    static void line(const std::string& kind, const std::string& details = std::string());
    /// Test hook: every line also goes to this sink (null to stop). Called on the writing thread.
    using Sink = void (*)(const std::string& line, void* user);
    static void setSink(Sink sink, void* user);
};

}  // namespace lark
