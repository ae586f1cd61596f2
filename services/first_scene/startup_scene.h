#pragma once
// The program's first scene: the services initializer, the legacy-save converter and the splash
// screen. The initializer wakes first (its execution order), creating and starting the services;
// the converter then converts an older save once, and the splash hands over to the next scene in
// build order once the services have finished starting. Main thread only.
#include "platform/engine/scene_manager.h"

namespace engine {
class World;
}

namespace Quorim {

void BuildStartupScene(engine::World& world);

// The build-list entry of the first scene ("Startup"); put it first, the game scene after it.
engine::SceneEntry StartupSceneEntry();

}  // namespace Quorim
