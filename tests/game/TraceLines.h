#pragma once
// Picking trace lines out of what a stage collected.
#include <string>
#include <vector>

namespace tracelines {

/// The lines of one kind ("scene", "dialog", "sound", ...), details only, in order.
inline std::vector<std::string> ofKind(const std::vector<std::string>& trace, const std::string& kind) {
    std::vector<std::string> found;
    for (const std::string& line : trace)
        if (line.compare(0, kind.size() + 1, kind + " ") == 0) found.push_back(line.substr(kind.size() + 1));
    return found;
}

}  // namespace tracelines
