/*
 * Turns the argument list into option fields and, when a path was given, a parsed script, so that
 * a run starts only from input that has been checked. readRunRequest drives it: options first,
 * since they supply the script path, then loadScript. Failures travel up as a false return with
 * text in a string, and readRunRequest is the one place here that prints. Arguments are read left
 * to right, so a repeated option keeps its last value.
 */
#include "RunnerOptions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace picnic {

namespace {

constexpr int kMaxFrameSide = 16384;

// The number must fill the whole range: from_chars takes no leading space or plus sign, and
// result.ptr == last turns down trailing text, so "768x2" fails. Zero, negative and overflowing
// values fail too. out may already be written when this returns false.
bool parseSide(const char* first, const char* last, int& out) {
    if (first == last) return false;
    auto result = std::from_chars(first, last, out);
    return result.ec == std::errc() && result.ptr == last && out > 0 && out <= kMaxFrameSide;
}

}  // namespace

bool parseFrameSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Locals keep the caller's size untouched until both sides have passed.
    int w = 0, h = 0;
    const char* begin = text.data();
    if (!parseSide(begin, begin + x, w) || !parseSide(begin + x + 1, begin + text.size(), h)) return false;
    width = w;
    height = h;
    return true;
}

bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the following argument, whatever it looks like, and moves i past it so the loop
        // does not read it as an option: "--script --trace" makes "--trace" the path.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--showcase") {
            options.showcase = true;
        } else if (arg == "--size") {
            std::string size;
            if (!value(size)) return false;
            if (!parseFrameSize(size, options.width, options.height)) {
                error = "--size wants WxH in pixels (e.g. 1024x768), not \"" + size + "\"";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return false;
        } else if (arg == "--script") {
            if (!value(options.scriptPath)) return false;
        } else if (arg == "--stats") {
            if (!value(options.statsPath)) return false;
        } else if (arg == "--frame-hashes") {
            if (!value(options.frameHashesPath)) return false;
        } else if (arg == "--redraw") {
            std::string how;
            if (!value(how)) return false;
            if (how != "partial" && how != "whole") {
                error = "--redraw wants partial or whole, not \"" + how + "\"";
                return false;
            }
            options.partialRedraw = how == "partial";
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

bool readRunRequest(const char* program, const std::vector<std::string>& args, RunnerOptions& options,
                    Script& script) {
    std::string error;
    if (!parseRunnerOptions(args, options, error)) {
        std::fprintf(stderr,
                     "picnic: %s\nusage: %s [--headless] [--size WxH] [--data-dir DIR] [--script FILE] [--trace] "
                     "[--stats FILE] [--showcase] [--redraw partial|whole] [--frame-hashes FILE]\n",
                     error.c_str(), program);
        return false;
    }
    // Without a path, script stays as the caller passed it.
    if (!options.scriptPath.empty() && !loadScript(options.scriptPath, script, error)) {
        std::fprintf(stderr, "picnic: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace picnic
