#pragma once

namespace app {

// Registers the reflected types of every library, lowest layer first. Call once at start, before
// any other thread reads types.
void RegisterAllTypes();

// Connects the start-up to the services above it (the analytics reports of the initializer).
void InstallServiceHooks();

}  // namespace app
