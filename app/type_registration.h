#pragma once
#include <string>
#include <vector>

namespace app {

// Registers the reflected types of every library, lowest layer first. Call once at start, before
// any other thread reads types.
void RegisterAllTypes();

// Connects the start-up to the services above it (the analytics reports of the initializer).
void InstallServiceHooks();

// Registers the platform's native-class stand-ins (the performance readings of this machine).
void InstallPlatformStandIns();

// One line per SDK of what its bridge handed to it: "sdk: <name> events <n> revenues <n>
// conversions <n>".
std::vector<std::string> SdkLines();

}  // namespace app
