#pragma once
// The runner's side of `--trace`: lines written by the Java host (and the runner) go to standard
// output through C stdio, one write and one flush per line, so they keep their order with the
// library's own trace lines, which go the same way.
#include <string>

namespace picnic {

void setRunnerTraceEnabled(bool on);
bool runnerTraceEnabled();
/// Writes "KIND DETAILS" (just "KIND" when details are empty) when tracing is on.
void writeTraceLine(const std::string& kind, const std::string& details);

}  // namespace picnic
