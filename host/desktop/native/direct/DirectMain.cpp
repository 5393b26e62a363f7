// picnic_direct: the desktop runner without a JVM. The same options, script and trace as
// ./picnic, with the game linked into this program and driven through the engine's host
// facade; the device services are answered by the stand-in (StandInServices.h). It exists so
// that a whole run can be checked by tools that cannot live beside a JVM, LeakSanitizer first.
//
//     build/picnic_direct --headless --data-dir /tmp/run --script play.txt --trace
//
// The assets folder is $PICNIC_ASSETS, else the source tree's assets/. Exit status as ./picnic:
// 0 done, 1 failure, 2 bad options or a malformed script line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "../Runner.h"
#include "../RunnerOptions.h"
#include "../Script.h"
#include "../TraceOutput.h"
#include "DirectLink.h"
#include "StandInServices.h"
#include "base/Log.h"
#include "jni/utils/HostServices.h"
#include "platform/Host.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// What the Java host works out when no folder is given: picnic-kitchen under the XDG data home.
std::filesystem::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "picnic-kitchen";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "picnic-kitchen";
}

std::filesystem::path assetsDir() {
    const char* chosen = std::getenv("PICNIC_ASSETS");
    return std::filesystem::absolute(chosen && *chosen ? chosen : PICNIC_ASSETS_DIR);
}

}  // namespace

int main(int argc, char** argv) {
    picnic::RunnerOptions options;
    picnic::Script script;
    if (!picnic::readRunRequest("picnic_direct", std::vector<std::string>(argv + 1, argv + argc), options, script))
        return kExitUsage;
    std::error_code failed;
    std::filesystem::path dataDir = std::filesystem::absolute(
        options.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options.dataDir), failed);
    std::filesystem::path writable = dataDir / "writable";
    std::filesystem::create_directories(writable, failed);
    if (failed) {
        std::fprintf(stderr, "picnic: cannot create the data folder %s: %s\n", dataDir.c_str(),
                     failed.message().c_str());
        return kExitFailure;
    }
    options.dataDir = dataDir.string();

    lark::Host::instance()->setPaths(assetsDir().string(), writable.string() + "/");
    if (options.trace) {
        picnic::setRunnerTraceEnabled(true);
        lark::Trace::setEnabled(true);
    }
    if (options.showcase) AppDelegate::setStartsOnShowcase(true);

    picnic::StandInServices services(options.dataDir);
    kelbridge::useServices(&services, &services);
    int status;
    {
        picnic::DirectLink game(services);
        picnic::Runner runner(game, std::move(options), std::move(script));
        status = runner.run();
    }
    kelbridge::useServices(nullptr, nullptr);
    return status;
}
