#pragma once
// Scene bookkeeping of one world: the active scene and the loads waiting for their frame.
// Main thread only; internal to the engine (the public face is scene_manager.h).
#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

struct SceneState {
    int activeBuildIndex = 0;
    std::string activeName;
    std::string activePath;
    struct Pending {
        int requestFrame;
        std::function<bool()> apply;  // false: not yet (held back)
    };
    std::vector<Pending> pending;
};

// Applies the loads requested before the current frame; called by the world after its destroys.
void RunDueSceneLoads(World& world);

}  // namespace engine
