/*
 * Switches, adds and unloads the scenes of a World. A request made during a frame becomes a
 * closure in SceneState::pending, and RunDueSceneLoads later runs those closures from the front,
 * stopping at one that returns false. Replacing and additive loads both record the scene under a
 * fresh handle and then go through Build, which makes its objects. That handle ties together the
 * loaded list, the active fields and the root objects. The build list is shared by the whole
 * process.
 */
#include "platform/engine/scene_manager.h"

#include <climits>

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_state.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// The build index of a scene loaded from a file outside the build list (-1 means kept objects).
constexpr int kNotInBuildList = -2;

std::vector<SceneEntry>& List() {
    static std::vector<SceneEntry> list;
    return list;
}

// A builder function takes precedence over a path, and an entry with neither adds no objects.
// Exceptions are logged and stop here: EndActivationBatch must pair with the Begin below even
// after a failure, and callers then finish their bookkeeping, so a scene that fails halfway stays
// listed as loaded and its operation still completes.
void Build(World& w, const SceneEntry& entry) {
    w.BeginActivationBatch();
    try {
        if (entry.build) {
            entry.build(w);
        } else if (!entry.path.empty()) {
            const std::string file = Resources::Root() + "/" + entry.path + ".json";
            nlohmann::json data = loader::ReadJsonFile(file);
            loader::CheckScene(data, file);
            loader::BuildScene(w, data, file);
        }
    } catch (const LoadError& e) {
        Debug::LogError(e.what());
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    w.EndActivationBatch();
}

// Replaces the current scenes with `entry` (at build index `index`, -1 for none).
void ApplyEntry(World& w, int index, const SceneEntry& entry);

// Replaces the current scene with the one at `index`.
void Apply(World& w, int index) { ApplyEntry(w, index, List()[static_cast<size_t>(index)]); }

// The old objects go first, then the bookkeeping changes, and Build comes last, so code run by the
// build already finds the new scene active. The starting scene has handle 0 and nextHandle starts
// at 1, so the first load gets handle 1, and a Scene value kept from before it no longer matches
// in Find.
void ApplyEntry(World& w, int index, const SceneEntry& entry) {
    w.DestroySceneObjects();
    // A new scene owes no physics time: its physics steps fall on the same frames whatever ran
    // before it, so a seeded run of a scene replays exactly however long the scene before it took.
    w.time().accumulator = 0;
    w.time().fixedTime = w.time().time;
    SceneState& s = w.scenes();
    s.activeBuildIndex = index;
    s.activeName = entry.name;
    s.activePath = entry.path;
    s.activeHandle = s.nextHandle++;
    s.loaded = {{s.activeHandle, index, entry.name, entry.path, true}};
    Build(w, entry);
}

// Builds a scene beside the loaded ones; its new roots belong to it.
void ApplyAdditive(World& w, int index, const SceneEntry& entry) {
    SceneState& s = w.scenes();
    const int handle = s.nextHandle++;
    // Entered as not loaded yet: sceneCount() counts it during the build, but SetActiveScene
    // refuses it until the loop below sets the flag.
    s.loaded.push_back({handle, index, entry.name, entry.path, false});
    const int before = s.buildingHandle;
    // The previous value is kept and put back, so a build started from inside another one hands
    // the outer build its own handle again.
    s.buildingHandle = handle;
    Build(w, entry);
    s.buildingHandle = before;
    // Looked up again by handle, since code run by the build may have changed the list and moved
    // its elements.
    for (auto& l : s.loaded)
        if (l.handle == handle) l.isLoaded = true;
}

void ApplyActive(SceneState& s, const SceneState::Loaded& l) {
    s.activeHandle = l.handle;
    s.activeBuildIndex = l.buildIndex;
    s.activeName = l.name;
    s.activePath = l.path;
}

Scene ToScene(const SceneState::Loaded& l) { return {l.buildIndex, l.name, l.path, l.handle, l.isLoaded}; }

}  // namespace

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { List() = std::move(scenes); }
const std::vector<SceneEntry>& SceneManager::BuildList() { return List(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(List().size()); }

Scene SceneManager::GetActiveScene() {
    World* w = World::Current();
    if (!w) return {};
    const SceneState& s = w->scenes();
    return {s.activeBuildIndex, s.activeName, s.activePath, s.activeHandle, true};
}

namespace {

bool CheckIndex(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < SceneManager::sceneCountInBuildSettings()) return true;
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    return false;
}

}  // namespace

void SceneManager::LoadScene(int buildIndex) {
    World& w = World::Require();
    if (!CheckIndex(buildIndex)) return;
    if (!w.inFrame()) {
        Apply(w, buildIndex);
        return;
    }
    // Due at the end of this frame.
    w.scenes().pending.push_back({w.time().frameCount - 1, [&w, buildIndex] {
                                      Apply(w, buildIndex);
                                      return true;
                                  }});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    World& w = World::Require();
    if (!CheckIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    w.scenes().pending.push_back({w.time().frameCount, [&w, buildIndex, op] {
                                      // Returning false keeps the request at the front of the
                                      // queue, so this test runs again at the next
                                      // RunDueSceneLoads and later requests wait too.
                                      if (!op->allowSceneActivation()) {
                                          op->SetProgress(0.9f);
                                          return false;
                                      }
                                      Apply(w, buildIndex);
                                      op->Complete();
                                      return true;
                                  }});
    return op;
}

namespace {

std::shared_ptr<AsyncOperation> Queue(World& w, std::function<void()> apply) {
    auto op = std::make_shared<AsyncOperation>();
    w.scenes().pending.push_back({w.time().frameCount, [op, apply = std::move(apply)] {
                                      if (!op->allowSceneActivation()) {
                                          op->SetProgress(0.9f);
                                          return false;
                                      }
                                      apply();
                                      op->Complete();
                                      return true;
                                  }});
    return op;
}

// The entry is taken by value and moved into the closure, so a SetBuildList call before the load
// runs does not change what gets built.
std::shared_ptr<AsyncOperation> LoadEntry(int index, SceneEntry entry, LoadSceneMode mode) {
    World& w = World::Require();
    return Queue(w, [&w, index, entry = std::move(entry), mode] {
        if (mode == LoadSceneMode::Single)
            ApplyEntry(w, index, entry);
        else
            ApplyAdditive(w, index, entry);
    });
}

}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    for (size_t i = 0; i < List().size(); ++i)
        if (List()[i].name == name) return LoadEntry(static_cast<int>(i), List()[i], mode);
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneFileAsync(const std::string& name, const std::string& path,
                                                                 LoadSceneMode mode) {
    return LoadEntry(kNotInBuildList, SceneEntry{name, path, nullptr}, mode);
}

// The request keeps the handle, not the name, because several loaded scenes may share a name;
// GetSceneByName picks the first of them in the list.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    World& w = World::Require();
    const Scene scene = GetSceneByName(name);
    if (!scene.IsValid() || w.scenes().loaded.size() < 2) return nullptr;
    const int handle = scene.handle;
    return Queue(w, [&w, handle] {
        SceneState& s = w.scenes();
        w.DestroySceneRoots(handle);
        std::erase_if(s.loaded, [handle](const SceneState::Loaded& l) { return l.handle == handle; });
        // When the active scene goes, the first remaining one takes over. The list can be empty
        // here: with two scenes loaded, two unloads may both pass the size check above before
        // either runs, and front() needs an element.
        if (s.activeHandle == handle && !s.loaded.empty()) ApplyActive(s, s.loaded.front());
    });
}

int SceneManager::sceneCount() {
    World* w = World::Current();
    return w ? static_cast<int>(w->scenes().loaded.size()) : 0;
}

Scene SceneManager::GetSceneAt(int index) {
    World* w = World::Current();
    if (!w || index < 0 || index >= sceneCount()) return {};
    return ToScene(w->scenes().loaded[static_cast<size_t>(index)]);
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    World* w = World::Current();
    if (!w) return {};
    for (auto& l : w->scenes().loaded)
        if (l.name == name) return ToScene(l);
    return {};
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    World* w = World::Current();
    if (!w) return false;
    const SceneState::Loaded* l = w->scenes().Find(scene.handle);
    if (!l || !l->isLoaded) return false;
    ApplyActive(w->scenes(), *l);
    return true;
}

// Filters by handle because two loaded copies of one scene share name and build index. A Scene
// without a handle, such as the result of a failed lookup, gives an empty list.
std::vector<GameObject*> SceneManager::GetRootGameObjects(const Scene& scene) {
    std::vector<GameObject*> out;
    World* w = World::Current();
    if (!w || scene.handle < 0) return out;
    for (GameObject* g : w->RootObjects(INT_MIN))
        if (g->sceneHandle() == scene.handle) out.push_back(g);
    return out;
}

void SceneManager::MoveGameObjectToScene(GameObject* go, const Scene& scene) {
    World* w = World::Current();
    if (!w || !Object::IsAlive(go)) return;
    const SceneState::Loaded* l = w->scenes().Find(scene.handle);
    if (!l) {
        Debug::LogError("MoveGameObjectToScene: the scene is not loaded");
        return;
    }
    if (go->transform()->parent()) {
        Debug::LogError("MoveGameObjectToScene: only root objects can be moved");
        return;
    }
    go->MoveToScene(l->buildIndex, l->handle);
}

void RunDueSceneLoads(World& w) {
    auto& pending = w.scenes().pending;
    // Loads run in request order; one held back by its operation holds back the later ones.
    while (!pending.empty() && pending.front().requestFrame < w.time().frameCount) {
        // A copy, because code run by the load may queue another one, and a growing vector would
        // move the std::function while it runs.
        auto apply = pending.front().apply;
        if (!apply()) break;
        pending.erase(pending.begin());
    }
}

}  // namespace engine
