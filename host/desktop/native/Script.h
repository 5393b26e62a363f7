#pragma once
// The runner's script: one command per line, read and checked whole before anything runs.
//
//     wait S | down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 S
//     fdown ID X Y | fmove ID X Y | fup ID X Y
//     back | menu | background | foreground | context-lost | sheet N | shot FILE | quit
//
// `#` starts a comment, blank lines are skipped, fields are separated by spaces or tabs.
// Coordinates are design points; S is seconds of game time (not negative); N is an integer;
// ID names a finger, 0 to 9 (`down`, `move` and `up` are finger 0); FILE is the rest of the line. Numbers are read the same way whatever the process locale.
//
//     picnic::Script script;
//     picnic::ScriptError error;
//     if (!picnic::parseScript(text, script, error)) report(error.line, error.text, error.message);
#include <string>
#include <vector>

namespace picnic {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Down,
        Move,
        Up,
        FingerDown,
        FingerMove,
        FingerUp,
        Tap,
        Drag,
        Back,
        Menu,
        Background,
        Foreground,
        ContextLost,
        Sheet,
        Shot,
        Quit
    };
    Kind kind = Kind::Quit;
    double args[5] = {0, 0, 0, 0, 0};  // numbers in the order written (a finger's ID is not one)
    int sheetIndex = 0;
    int finger = 0;    // the finger of down, move, up and their f- forms
    std::string path;  // shot
    int line = 0;      // 1-based line in the file
};

using Script = std::vector<ScriptCommand>;

struct ScriptError {
    int line = 0;
    std::string text;     // the line as written, without its line break
    std::string message;  // what is wrong with it
};

/// Fingers a script can use: 0 .. kFingers - 1.
constexpr int kFingers = 10;

/// Parses the whole text; on the first malformed line returns false with `error` filled in.
bool parseScript(const std::string& text, Script& script, ScriptError& error);

/// Reads and parses the script file at `path`; false with `message` (the line for standard
/// error, naming the file and, for a malformed line, its number and text) otherwise.
bool loadScript(const std::string& path, Script& script, std::string& message);

/// Number of 1/60 s frames that make up `seconds` (rounded up, so any positive time runs at least one).
int framesFor(double seconds);

}  // namespace picnic
