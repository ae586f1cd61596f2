/*
 * Decides the install mode from a process-wide override, or from the platform's installer name
 * while none is set.
 */
#include "platform/engine/install_mode.h"

#include <atomic>

#include "platform/engine/application.h"

namespace engine {

namespace {
// -1 stands for no override; every mode is 0 or above, so Unknown (0) can be set too.
std::atomic<int> overridden{-1};
}

ApplicationInstallMode InstallMode::Current() {
    // One load serves both the test and the cast, so a Reset on another thread cannot slip -1 in
    // between.
    if (const int mode = overridden.load(); mode >= 0) return static_cast<ApplicationInstallMode>(mode);
    return Application::installerName().empty() ? ApplicationInstallMode::DeveloperBuild : ApplicationInstallMode::Store;
}

void InstallMode::Set(ApplicationInstallMode mode) { overridden = static_cast<int>(mode); }
void InstallMode::Reset() { overridden = -1; }

std::string InstallMode::Name(ApplicationInstallMode mode) {
    switch (mode) {
        case ApplicationInstallMode::Unknown: return "Unknown";
        case ApplicationInstallMode::Store: return "Store";
        case ApplicationInstallMode::DeveloperBuild: return "DeveloperBuild";
        case ApplicationInstallMode::Adhoc: return "Adhoc";
        case ApplicationInstallMode::Enterprise: return "Enterprise";
        case ApplicationInstallMode::Editor: return "Editor";
    }
    return "Unknown";
}

}  // namespace engine
