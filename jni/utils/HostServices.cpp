/*
 * Holds the two process-wide pointers that decide who answers device requests: an installed
 * service, or the JNI side when null. Each pointer changes atomically, but not the pair.
 */
#include "jni/utils/HostServices.h"

#include <atomic>

#include "jni/utils/SystemFunctionManager.h"

namespace kelbridge {

namespace {
std::atomic<SystemServices*> gSystem{nullptr};
std::atomic<SheetServices*> gSheet{nullptr};
}  // namespace

void useServices(SystemServices* system, SheetServices* sheet) {
    gSystem = system;
    gSheet = sheet;
}

SystemServices& systemServices() {
    SystemServices* installed = gSystem.load();
    return installed ? *installed : *SystemFunctionManager::getInstance();
}

SheetServices* installedSheetServices() { return gSheet.load(); }

}  // namespace kelbridge
