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
    // Every loaded scene (the first one made at start has handle 0); the active one by handle.
    struct Loaded {
        int handle;
        int buildIndex;
        std::string name;
        std::string path;
        bool isLoaded;
    };
    std::vector<Loaded> loaded{{0, 0, "", "", true}};
    int activeHandle = 0;
    int nextHandle = 1;
    // While an additive scene is built, new roots belong to it.
    int buildingHandle = -2;
    const Loaded* Find(int handle) const {
        for (auto& l : loaded)
            if (l.handle == handle) return &l;
        return nullptr;
    }
    struct Pending {
        int requestFrame;
        std::function<bool()> apply;  // false: not yet (held back)
    };
    std::vector<Pending> pending;
};

// Applies the loads requested before the current frame; called by the world after its destroys.
void RunDueSceneLoads(World& world);

}  // namespace engine
