#pragma once
// The executable's checks of what it runs on: the resources folder before start-up, and the load
// faults met while it runs (printed without --verbose; a fault of the game scene ends the run).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/scene_manager.h"

namespace app {

// The files below the resources folder a run cannot do without, with what each is: the services
// list and each scene file of the build list.
std::vector<std::pair<std::string, std::string>> EssentialResources(const std::vector<engine::SceneEntry>& scenes);

// What the resources folder lacks for a run, one line each ("no resources folder at X", "the
// resources folder X lacks QuorimServices/Core/ServicesManager.json (the services list)", ...);
// empty when nothing is missing.
std::vector<std::string> MissingResources(const std::string& folder, const std::vector<engine::SceneEntry>& scenes);

// Prints the load faults met since the last call on `err`, one "quorim_racer: <file>: <field>:
// <what>" line each. True when one of them stops the run: a fatal fault met while the scene
// `fatalScene` was active, or one of a file in `essential` (paths as the resources name them).
bool ReportLoadFaults(std::FILE* err, int fatalScene, const std::vector<std::string>& essential);

}  // namespace app
