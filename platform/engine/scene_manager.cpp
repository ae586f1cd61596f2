#include "platform/engine/scene_manager.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/load_faults.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_state.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

std::vector<SceneEntry>& List() {
    static std::vector<SceneEntry> list;
    return list;
}

// Replaces the current scene with the one at `index`.
void Apply(World& w, int index) {
    const SceneEntry& entry = List()[static_cast<size_t>(index)];
    w.DestroySceneObjects();
    // A new scene owes no physics time: its physics steps fall on the same frames whatever ran
    // before it, so a seeded run of a scene replays exactly however long the scene before it took.
    w.time().accumulator = 0;
    w.time().fixedTime = w.time().time;
    SceneState& s = w.scenes();
    s.activeBuildIndex = index;
    s.activeName = entry.name;
    s.activePath = entry.path;
    w.BeginActivationBatch();
    const std::string file = entry.path.empty() ? entry.name : Resources::Root() + "/" + entry.path + ".json";
    std::string fault;
    try {
        if (entry.build) {
            entry.build(w);
        } else if (!entry.path.empty()) {
            // A fault of what the file names fails the file: it is reported once, as the scene's.
            LoadFaults::Scope loading;
            nlohmann::json data = loader::ReadJsonFile(file);
            loader::CheckScene(data, file);
            loader::BuildScene(w, data, file);
        }
    } catch (const LoadError& e) {
        fault = e.what();
    } catch (const std::exception& e) {
        fault = file + ": " + e.what();
    } catch (...) {
        fault = file + ": an unknown error";
    }
    if (!fault.empty()) LoadFaults::Report(file, fault, true);
    w.EndActivationBatch();
}

}  // namespace

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { List() = std::move(scenes); }
const std::vector<SceneEntry>& SceneManager::BuildList() { return List(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(List().size()); }

Scene SceneManager::GetActiveScene() {
    World* w = World::Current();
    if (!w) return {};
    const SceneState& s = w->scenes();
    return {s.activeBuildIndex, s.activeName, s.activePath};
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

void RunDueSceneLoads(World& w) {
    auto& pending = w.scenes().pending;
    // Loads run in request order; one held back by its operation holds back the later ones.
    while (!pending.empty() && pending.front().requestFrame < w.time().frameCount) {
        auto apply = pending.front().apply;
        if (!apply()) break;
        pending.erase(pending.begin());
    }
}

}  // namespace engine
