/*
 * Turns script text into a list of commands, and durations into frame counts. loadScript reads the
 * file and hands its text to parseScript, which cuts it into lines, strips comments and passes
 * each remaining line to parseLine. That looks the first word up in kSyntax, whose operand letters
 * decide how many fields are needed, how each is checked and where it is stored. Problems come
 * back from parseLine as strings, an empty one meaning success, and the first one ends the parse.
 */
#include "Script.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace picnic {

namespace {

using Kind = ScriptCommand::Kind;

struct Syntax {
    const char* name;
    Kind kind;
    const char* operands;  // one letter per operand: n number, t time, i integer, d finger, f file
};

// A row's letters drive both parseLine and usage. The n and t operands fill args in order, and the
// longest row, drag, uses all five slots; a longer one needs a larger array. The f letter works
// only as the sole operand, because parseLine compares the whole string with it.
constexpr Syntax kSyntax[] = {
    {"wait", Kind::Wait, "t"},
    {"down", Kind::Down, "nn"},
    {"move", Kind::Move, "nn"},
    {"up", Kind::Up, "nn"},
    {"fdown", Kind::FingerDown, "dnn"},
    {"fmove", Kind::FingerMove, "dnn"},
    {"fup", Kind::FingerUp, "dnn"},
    {"tap", Kind::Tap, "nn"},
    {"drag", Kind::Drag, "nnnnt"},
    {"back", Kind::Back, ""},
    {"menu", Kind::Menu, ""},
    {"background", Kind::Background, ""},
    {"foreground", Kind::Foreground, ""},
    {"context-lost", Kind::ContextLost, ""},
    {"sheet", Kind::Sheet, "i"},
    {"shot", Kind::Shot, "f"},
    {"quit", Kind::Quit, ""},
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

std::string trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

// Plain decimal only ("12", "-3.5", "1e2"): no hex, no inf or nan, locale-independent.
bool parseNumber(const std::string& field, double& out) {
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+') ++first;
    auto result = std::from_chars(first, last, out, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so "0x10" ends after the 0 and is
    // refused by the ptr test; "inf" and "nan" do parse and are refused by isfinite.
    return result.ec == std::errc() && result.ptr == last && std::isfinite(out);
}

bool parseInteger(const std::string& field, int& out) {
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+') ++first;
    auto result = std::from_chars(first, last, out);
    return result.ec == std::errc() && result.ptr == last;
}

std::string usage(const Syntax& s) {
    static const char* const kNames[] = {"X", "Y", "X2", "Y2", "S"};
    std::string text = s.name;
    std::string ops = s.operands;
    // The kNames order would print X Y X2 Y2 here, so drag is spelled out.
    if (s.kind == Kind::Drag) return text + " X1 Y1 X2 Y2 S";
    for (size_t i = 0, number = 0; i < ops.size(); ++i) {
        char op = ops[i];
        text += ' ';
        if (op == 'n') text += kNames[number++];
        else text += op == 't' ? "S" : op == 'i' ? "N" : op == 'd' ? "ID" : "FILE";
    }
    return text;
}

// Fills `command` from the fields of one line; returns an empty string or what is wrong.
std::string parseLine(const std::string& code, ScriptCommand& command) {
    // There is at least one field, because parseScript has skipped blank lines; fields[0] relies
    // on that.
    std::vector<std::string> fields = splitFields(code);
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (fields[0] == s.name) syntax = &s;
    if (!syntax) return "unknown command \"" + fields[0] + "\"";
    command.kind = syntax->kind;

    std::string ops = syntax->operands;
    if (ops == "f") {
        // Taken from the line and not from the fields, so inner spaces survive: "shot out/first
        // frame.png" gives "out/first frame.png".
        std::string rest = trim(code.substr(code.find(fields[0]) + fields[0].size()));
        if (rest.empty()) return "expected \"" + usage(*syntax) + "\"";
        command.path = rest;
        return {};
    }
    if (fields.size() != ops.size() + 1) return "expected \"" + usage(*syntax) + "\"";
    // number advances only for n and t: "fdown 3 5 6" puts 3 in finger, 5 in args[0] and 6 in
    // args[1].
    for (size_t i = 0, number = 0; i < ops.size(); ++i) {
        const std::string& field = fields[i + 1];
        if (ops[i] == 'i') {
            if (!parseInteger(field, command.sheetIndex)) return "\"" + field + "\" is not an integer";
            continue;
        }
        if (ops[i] == 'd') {
            if (!parseInteger(field, command.finger) || command.finger < 0 || command.finger >= kFingers)
                return "\"" + field + "\" is not a finger (0 to " + std::to_string(kFingers - 1) + ")";
            continue;
        }
        double& value = command.args[number++];
        if (!parseNumber(field, value)) return "\"" + field + "\" is not a number";
        if (ops[i] == 't' && value < 0) return "a time cannot be negative";
    }
    return {};
}

}  // namespace

bool parseScript(const std::string& text, Script& script, ScriptError& error) {
    script.clear();
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();

        // Cut before the command is known, so a # ends a file name too.
        std::string code = line.substr(0, line.find('#'));
        if (trim(code).empty()) continue;
        ScriptCommand command;
        command.line = lineNumber;
        std::string problem = parseLine(code, command);
        if (!problem.empty()) {
            error = {lineNumber, line, problem};
            // No half-read script is left for the caller to run.
            script.clear();
            return false;
        }
        script.push_back(command);
    }
    return true;
}

bool loadScript(const std::string& path, Script& script, std::string& message) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file sets failbit on text, not on in, so it loads as a script with no commands.
    if (!in || in.bad()) {
        message = "cannot read the script " + path;
        return false;
    }
    ScriptError bad;
    if (!parseScript(text.str(), script, bad)) {
        message = "script " + path + ", line " + std::to_string(bad.line) + ": \"" + bad.text + "\": " + bad.message;
        return false;
    }
    return true;
}

int framesFor(double seconds) {
    // A tolerance, so that 0.1 s written in decimal is 6 frames and not 7.
    double frames = std::ceil(seconds * 60.0 - 1e-6);
    // 0 s gives ceil(-0.000001), which is 0, and 0.02 s gives ceil(1.2), so 2 frames. The cap
    // comes before the cast because converting a double outside the range of int is undefined.
    if (frames <= 0) return 0;
    return frames >= INT_MAX ? INT_MAX : static_cast<int>(frames);
}

}  // namespace picnic
