#pragma once
// engine::SceneManager: the build list of scenes, the active scene and scene loads.
//
// A scene is built either by a registered C++ function or from a JSON scene file under the
// resources folder (see prefab.h for the object format). Loading a scene by build index replaces
// the current one at the end of a frame: every object not kept across loads is destroyed
// (OnDisable, OnDestroy), the new scene becomes active and is built, and its behaviours wake
// together in execution order (Awake, OnEnable); their Start runs in the next frame. Game time not
// yet simulated by physics steps is dropped, so the new scene's physics steps fall on the same
// frames whatever ran before it.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/async_operation.h"

namespace engine {

class World;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class GameObject;

struct Scene {
    int buildIndex = -1;
    std::string name;
    std::string path;
    int handle = -1;  // of a loaded scene; -1 for none
    bool isLoaded = false;
    bool IsValid() const { return handle >= 0 || buildIndex >= 0 || !name.empty(); }
    bool operator==(const Scene& o) const { return handle == o.handle && name == o.name; }
};

struct SceneEntry {
    std::string name;
    // Scene file below the resources folder ("Scenes/Game" for "Scenes/Game.json"); used when no
    // builder is given.
    std::string path;
    std::function<void(World&)> build;
};

class SceneManager {
public:
    // The process-wide build list, in build order.
    static void SetBuildList(std::vector<SceneEntry> scenes);
    static const std::vector<SceneEntry>& BuildList();
    static int sceneCountInBuildSettings();

    static Scene GetActiveScene();
    // Loads the scene at the end of the current frame (at once when called outside a frame).
    // An index outside the build list logs an error and changes nothing.
    static void LoadScene(int buildIndex);
    // Loads the scene at the end of a later frame (at least the next one); the operation's
    // progress is 0.9 while activation is held back (allowSceneActivation false), and it completes
    // once the scene is built. Null, with an error log, for an index outside the build list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Several scenes may be loaded at once: an additive load builds a scene beside the loaded ones
    // (its objects belong to it; the active scene stays), a single load replaces them all.
    // By name from the build list; null, with an error log, for a name not in it.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
    // A scene file below the resources folder, loaded under `name` (the addressable scenes); such a
    // scene's build index is -2.
    static std::shared_ptr<AsyncOperation> LoadSceneFileAsync(const std::string& name, const std::string& path,
                                                              LoadSceneMode mode);
    // Destroys the scene's objects at the end of a later frame; null when no loaded scene has that
    // name or it is the only one.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // The first loaded scene of that name; an invalid scene when none.
    static Scene GetSceneByName(const std::string& name);
    // False, and nothing changes, for a scene that is not loaded.
    static bool SetActiveScene(const Scene& scene);
    static std::vector<GameObject*> GetRootGameObjects(const Scene& scene);
    // Moves a root object into a loaded scene.
    static void MoveGameObjectToScene(GameObject* go, const Scene& scene);
};

}  // namespace engine
