#pragma once
// The command line of the desktop runner.
//
//     ./picnic [--headless] [--size WxH] [--data-dir DIR] [--script FILE] [--trace] [--stats FILE]
//              [--showcase] [--redraw partial|whole] [--frame-hashes FILE]
//
// `--stats FILE` is the benchmark's hook: one line of frame statistics is appended per frame.
// `--redraw` chooses between redrawing only what changed (partial, the default; whole frames
// anyway where the surface does not keep its pixels) and drawing every frame whole.
// `--frame-hashes FILE` reads back every drawn frame and writes one line per frame: its number
// and a 64-bit hash of all its pixels (the proof that both ways draw the same).
// `--showcase` (start on the interaction kit's showcase) is acted on by the Java host, which
// tells the game before the renderer starts; the runner only accepts it.
// Parsing never throws and never exits: a bad argument comes back as an error message that
// the caller prints before leaving with the usage status.
//
//     picnic::RunnerOptions options;
//     std::string error;
//     if (!picnic::parseRunnerOptions(args, options, error)) { fprintf(stderr, "%s\n", ...); return 2; }
#include <string>
#include <vector>

#include "Script.h"

namespace picnic {

struct RunnerOptions {
    bool headless = false;
    int width = 1024;
    int height = 768;
    std::string dataDir;     // chosen by the Java host (its default included), always given
    std::string scriptPath;  // empty: no script
    std::string statsPath;   // empty: no statistics
    std::string frameHashesPath;  // empty: no hashes
    bool partialRedraw = true;
    bool trace = false;
    bool showcase = false;
};

/// False with `error` set on an unknown option, a missing value or a bad size.
bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& options, std::string& error);

/// The options and the script of one run, as every runner reads them: false after printing
/// why to standard error (with the usage line of `program` for a bad option); the caller then
/// leaves with the usage status, 2.
bool readRunRequest(const char* program, const std::vector<std::string>& args, RunnerOptions& options,
                    Script& script);

/// "WxH" with two positive integers up to 16384; false otherwise.
bool parseFrameSize(const std::string& text, int& width, int& height);

}  // namespace picnic
