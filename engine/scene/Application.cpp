/*
 * Holds a process-wide pointer to the newest application and guards the launch callback with a
 * flag.
 */
#include "scene/Application.h"

#include "base/Log.h"

namespace lark {

namespace {
Application* gApplication = nullptr;
}

Application::Application() { gApplication = this; }

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::instance() { return gApplication; }

int Application::run() {
    if (launched_) {
        log("Application: run called again; already launched");
        return 0;
    }
    // Set before the callback, so a nested run() returns early.
    launched_ = true;
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace lark
