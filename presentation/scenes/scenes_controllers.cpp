/*
 * Loads, unloads and switches scenes through the engine and keeps, per controller, a list pairing
 * each key with its scene or load handle, next to one persistent scene. The task methods start an
 * engine operation, poll until it has finished and then update the list. The regular controller's
 * operation-returning methods do not wait: they finish the bookkeeping in a completion callback. A
 * load that does not ask to be additive is turned into unloads plus an additive load once a
 * persistent scene is set, so that scene stays. The shared list can change at each suspension, so
 * entries are looked up again or copied rather than held by pointer.
 */
#include "presentation/scenes/scenes_controllers.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "platform/runtime/culture.h"

namespace Quorim {
namespace {

using engine::SceneManager;

constexpr int kPoll = 25;
// Conditions are named locals before they are awaited: g++ 12 mishandles closure temporaries
// inside a co_await expression.

rt::Task<void> Until(std::function<bool()> condition) {
    // The condition is taken by value, so the coroutine frame owns it until the move; a reference
    // parameter could dangle once the caller's temporary is gone.
    co_await TasksExtensions::WaitUntil(std::move(condition), kPoll, -1);
}
rt::Task<void> While(std::function<bool()> condition) {
    co_await TasksExtensions::WaitWhile(std::move(condition), kPoll, -1);
}

// Unloads the scene of that name and waits until it is gone. False when the engine gives no
// unload (the only loaded scene): nothing is unloaded and the caller's task ends.
rt::Task<bool> UnloadAndWait(std::string name) {
    // The name is a by-value parameter because the second wait still needs it after several
    // suspensions.
    auto op = SceneManager::UnloadSceneAsync(name);
    if (!op) co_return false;
    {
        // Capturing the shared pointer by copy keeps the operation alive for as long as it is
        // polled.
        std::function<bool()> condition = [op] { return op->isDone(); };
        co_await Until(condition);
    }
    {
        // A finished operation is not taken as proof: the second wait ends when the engine no
        // longer finds a valid scene of that name, so callers drop their record after the scene
        // has really left.
        std::function<bool()> condition = [name] { return SceneManager::GetSceneByName(name).IsValid(); };
        co_await While(condition);
    }
    co_return true;
}

// Scenes are compared by handle, and a negative handle matches nothing, not even another negative
// one: 5 and 5 give true, -1 and -1 give false. An unset persistent scene with a negative handle
// therefore equals no recorded scene.
bool SameScene(const engine::Scene& a, const engine::Scene& b) { return a.handle >= 0 && a.handle == b.handle; }

std::string Lower(const std::string& s) {
    std::string out = s;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// SetPersistentScene has to succeed first; without a valid persistent scene the object stays where
// it is and only an error is logged.
void IScenesController::PersistInto(engine::GameObject* go) {
    if (!_persistentScene.IsValid()) {
        engine::Debug::LogError("Before persisting an object you need to set the persistent scene");
        return;
    }
    SceneManager::MoveGameObjectToScene(go, _persistentScene);
}

void IScenesController::MoveNewRoots(const engine::Scene& previous, const std::vector<engine::GameObject*>& before,
                                     const engine::Scene& target) {
    // Roots are told apart by pointer: with A and B in the earlier list and A, B and C now, only C
    // moves. The earlier pointers are compared but never dereferenced, so a root destroyed during
    // the load does no harm.
    for (engine::GameObject* root : SceneManager::GetRootGameObjects(previous))
        if (std::find(before.begin(), before.end(), root) == before.end()) SceneManager::MoveGameObjectToScene(root, target);
}

// --- Build list -----------------------------------------------------------------------------

engine::Scene* RegularScenesController::Recorded(const std::string& name) {
    // The result points into the vector, so adding or erasing an entry invalidates it. Use it at
    // once or copy the scene, and do not hold it across a co_await.
    for (auto& [n, s] : _scenes)
        if (n == name) return &s;
    return nullptr;
}

void RegularScenesController::Forget(const std::string& name) {
    // An unknown name erases nothing, so forgetting twice is harmless.
    std::erase_if(_scenes, [&](const auto& e) { return e.first == name; });
}

std::vector<std::string> RegularScenesController::RecordedNames() const {
    std::vector<std::string> out;
    for (auto& e : _scenes) out.push_back(e.first);
    return out;
}

void RegularScenesController::SetPersistentScene(const std::string& name) {
    if (!Recorded(name)) {
        // A scene this controller did not load, such as the one the game started in, can still
        // become persistent if it is the active one. It is then added to the list, so later loads
        // and unloads know it.
        engine::Scene active = SceneManager::GetActiveScene();
        if (active.IsValid() && active.name == name) {
            _scenes.emplace_back(name, active);
        } else {
            engine::Debug::LogError("Scene " + name + " can not be set as persistent, it has not been loaded");
            return;
        }
    }
    // The lookup cannot return null here, since the name was either found or just added. The scene
    // is copied, so later changes to the list do not reach it.
    _persistentScene = *Recorded(name);
}

rt::Task<void> RegularScenesController::LoadScene(std::string name, bool additive, bool setAsActiveScene) {
    if (Recorded(name)) {
        engine::Debug::LogWarning("Tried to load an already loaded scene " + name);
        co_return;
    }
    // A real single load would drop the persistent scene as well. With Hud persistent and Level1
    // recorded, a single load of Level2 becomes: unload Level1, then add Level2.
    if (!additive && _persistentScene.IsValid()) {
        // The names are copied first because each unload erases its entry from the list, which
        // would invalidate an iteration over it.
        std::vector<std::string> others;
        for (auto& [n, s] : _scenes)
            if (!SameScene(s, _persistentScene)) others.push_back(n);
        for (auto& n : others) co_await UnloadSceneWithNoCheck(n);
        additive = true;
    }
    // The active scene and its roots have to be captured before the load starts; afterwards new
    // roots could not be told from old ones.
    const engine::Scene previous = SceneManager::GetActiveScene();
    std::vector<engine::GameObject*> before;
    // After a true single load the previous scene is gone, so there is nothing to move out of it.
    const bool moveRoots = additive && setAsActiveScene;
    if (moveRoots) before = SceneManager::GetRootGameObjects(previous);
    auto op = SceneManager::LoadSceneAsync(name, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!op) co_return;  // not in the build list (logged by the engine)
    {
        std::function<bool()> condition = [op] { return op->isDone(); };
        co_await Until(condition);
    }
    {
        std::function<bool()> condition = [name] { return SceneManager::GetSceneByName(name).isLoaded; };
        co_await Until(condition);
    }
    // A single load replaced every other scene: the record names only what is loaded.
    if (!additive) _scenes.clear();
    // The scene is fetched after both waits, so the list holds it in its loaded state.
    _scenes.emplace_back(name, SceneManager::GetSceneByName(name));
    if (setAsActiveScene) {
        // A copy, not the pointer: other calls may change the list while the waits below are
        // suspended.
        engine::Scene target = *Recorded(name);
        {
            // The condition has a side effect: every poll asks for the switch again until the
            // engine accepts it.
            std::function<bool()> condition = [target] { return SceneManager::SetActiveScene(target); };
            co_await Until(condition);
        }
        {
            std::function<bool()> condition = [target] { return SameScene(SceneManager::GetActiveScene(), target); };
            co_await Until(condition);
        }
        // Moving comes after the switch, because until then new objects could still land in the
        // previous scene.
        if (moveRoots) MoveNewRoots(previous, before, target);
    }
}

bool RegularScenesController::CanUnloadScene(const std::string& name) {
    // The persistent check ignores case while the record lookup does not: with Main persistent, a
    // request for main is refused with an error, but hud does not find a recorded Hud and gives
    // the warning.
    if (_persistentScene.IsValid() && Lower(_persistentScene.name) == Lower(name)) {
        engine::Debug::LogError("Tried to unload the persistent scene " + name +
                                ". Set a different active scene before unloading it");
        return false;
    }
    if (Recorded(name)) return true;
    engine::Debug::LogWarning("Tried to unload a scene that was not loaded " + name);
    return false;
}

rt::Task<void> RegularScenesController::UnloadScene(std::string name) {
    if (CanUnloadScene(name)) co_await UnloadSceneWithNoCheck(name);
}

rt::Task<void> RegularScenesController::UnloadSceneWithNoCheck(std::string name) {
    // When the engine gives no unload the entry stays, so the scene still counts as loaded and a
    // new load of it is refused.
    const bool gone = co_await UnloadAndWait(name);
    if (gone) Forget(name);
}

rt::Task<void> RegularScenesController::TransitionToScene(std::string name) {
    // A refused unload, for a persistent or unrecorded active scene, is only logged; the load
    // below runs all the same.
    co_await UnloadScene(ActiveScene().name);
    co_await LoadScene(name, true, true);
}

std::shared_ptr<engine::AsyncOperation> RegularScenesController::UnloadSceneWithNoCheckAsync(const std::string& name) {
    auto op = SceneManager::UnloadSceneAsync(name);
    // The callback holds its own copy of the name, as the parameter is a reference that may be
    // gone by then. It also captures this, so the controller has to outlive the operation.
    if (op) op->OnCompleted([this, name] { Forget(name); });
    return op;
}

std::shared_ptr<engine::AsyncOperation> RegularScenesController::LoadSceneAsync(const std::string& name, bool additive,
                                                                                bool setAsActiveScene) {
    if (Recorded(name)) {
        engine::Debug::LogWarning("Tried to load an already loaded scene " + name);
        return nullptr;
    }
    if (!additive && _persistentScene.IsValid()) {
        std::vector<std::string> others;
        for (auto& [n, s] : _scenes)
            if (!SameScene(s, _persistentScene)) others.push_back(n);
        // These unloads are started but not awaited, so the additive load below may begin while
        // they still run; each callback removes its own entry.
        for (auto& n : others) UnloadSceneWithNoCheckAsync(n);
        additive = true;
    }
    const engine::Scene previous = SceneManager::GetActiveScene();
    std::vector<engine::GameObject*> before;
    const bool moveRoots = additive && setAsActiveScene;
    if (moveRoots) before = SceneManager::GetRootGameObjects(previous);
    auto op = SceneManager::LoadSceneAsync(name, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!op) return nullptr;
    // Unlike in LoadScene, the entry is made before the load has finished, so a second request for
    // the same name is refused meanwhile. The callback replaces it with the loaded scene.
    _scenes.emplace_back(name, SceneManager::GetSceneByName(name));
    op->OnCompleted([this, name, setAsActiveScene, moveRoots, previous, before] {
        // Looked up again because the vector may have changed since; after Dispose or an unload
        // there is no entry, and the scene is then not made active either.
        engine::Scene* rec = Recorded(name);
        if (!rec) return;
        *rec = SceneManager::GetSceneByName(name);  // loaded now
        if (!setAsActiveScene) return;
        SceneManager::SetActiveScene(*rec);
        if (moveRoots) MoveNewRoots(previous, before, *rec);
    });
    return op;
}

std::shared_ptr<engine::AsyncOperation> RegularScenesController::UnloadSceneAsync(const std::string& name) {
    // A null result means either a refused request, which has been logged, or an engine that gave
    // no unload.
    if (!CanUnloadScene(name)) return nullptr;
    return UnloadSceneWithNoCheckAsync(name);
}

std::shared_ptr<engine::AsyncOperation> RegularScenesController::TransitionToSceneAsync(const std::string& name) {
    // The unload's operation is dropped and not waited for; the caller gets the one of the load.
    UnloadSceneAsync(ActiveScene().name);
    return LoadSceneAsync(name, true, true);
}

void RegularScenesController::Dispose() {
    // Only the bookkeeping is cleared and loaded scenes stay loaded. Load callbacks still pending
    // find no entry and do nothing.
    _scenes.clear();
    _persistentScene = {};
}

// --- Addressable catalogue ------------------------------------------------------------------

engine::AsyncOperationHandle* AddressablesScenesController::Recorded(const std::string& address) {
    for (auto& [a, h] : _scenes)
        if (a == address) return &h;
    return nullptr;
}

engine::Scene AddressablesScenesController::SceneOf(const engine::AsyncOperationHandle& h) {
    auto* instance = h.ResultAs<engine::SceneInstance>();
    // The scene is looked up afresh by its name instead of using the copy inside the result; a
    // handle without a scene result gives a default Scene.
    return instance ? engine::SceneManager::GetSceneByName(instance->scene.name) : engine::Scene{};
}

std::vector<std::string> AddressablesScenesController::RecordedNames() const {
    std::vector<std::string> out;
    for (auto& e : _scenes) out.push_back(e.first);
    return out;
}

void AddressablesScenesController::SetPersistentScene(const std::string& address) {
    engine::AsyncOperationHandle* h = Recorded(address);
    // Only a recorded address qualifies; an active scene loaded elsewhere is not adopted as in the
    // regular controller.
    if (h && h->IsValid() && SceneOf(*h).IsValid()) {
        _persistentScene = SceneOf(*h);
        return;
    }
    engine::Debug::LogError("Scene " + address + " can not be set as persistent, it has not been loaded");
}

rt::Task<void> AddressablesScenesController::LoadScene(std::string address, bool additive, bool setAsActiveScene) {
    if (Recorded(address)) {
        engine::Debug::LogWarning("Tried to load an already loaded scene " + address);
        co_return;
    }
    if (!additive && _persistentScene.IsValid()) {
        std::vector<std::string> others;
        for (auto& [a, h] : _scenes)
            if (!SameScene(SceneOf(h), _persistentScene)) others.push_back(a);
        for (auto& a : others) co_await UnloadSceneWithNoCheck(a);
        additive = true;
    }
    const engine::Scene previous = SceneManager::GetActiveScene();
    std::vector<engine::GameObject*> before;
    const bool moveRoots = additive && setAsActiveScene;
    if (moveRoots) before = SceneManager::GetRootGameObjects(previous);
    // Loading and activation are separate steps here: the handle completes first, and
    // ActivateAsync below then brings the scene up.
    auto handle = engine::Addressables::LoadSceneAsync(
        address, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single, false, 100);
    {
        std::function<bool()> condition = [handle] { return handle.IsDone(); };
        co_await Until(condition);
    }
    auto* instance = handle.ResultAs<engine::SceneInstance>();
    // A failed load (logged by the asset system) records nothing; the task ends.
    if (!instance) co_return;
    if (!additive) _scenes.clear();
    // Recorded before activation, so a second request for this address is refused while activation
    // is still awaited.
    _scenes.emplace_back(address, handle);
    auto activation = instance->ActivateAsync();
    {
        std::function<bool()> condition = [activation] { return activation->isDone(); };
        co_await Until(condition);
    }
    if (setAsActiveScene) {
        // The address doubles as the scene name here, in the unload and in the persistent check,
        // so the two have to be equal.
        const engine::Scene target = SceneManager::GetSceneByName(address);
        {
            // Either an accepted switch or a target that is already active ends this wait.
            std::function<bool()> condition = [target] {
                return SceneManager::SetActiveScene(target) || SameScene(SceneManager::GetActiveScene(), target);
            };
            co_await Until(condition);
        }
        {
            std::function<bool()> condition = [target] { return SameScene(SceneManager::GetActiveScene(), target); };
            co_await Until(condition);
        }
        if (moveRoots) MoveNewRoots(previous, before, target);
    }
}

rt::Task<void> AddressablesScenesController::UnloadScene(std::string address) {
    // This comparison is case-sensitive, unlike the one in the regular controller.
    if (_persistentScene.IsValid() && _persistentScene.name == address) {
        engine::Debug::LogError("Tried to unload the persistent scene " + address + ".");
        co_return;
    }
    if (!Recorded(address)) {
        engine::Debug::LogWarning("Tried to unload a scene not loaded " + address);
        co_return;
    }
    co_await UnloadSceneWithNoCheck(address);
}

rt::Task<void> AddressablesScenesController::UnloadSceneWithNoCheck(std::string address) {
    const bool gone = co_await UnloadAndWait(address);
    // Without an unload the entry and its handle are both kept, since the scene is still loaded.
    if (!gone) co_return;
    // The scene is gone: its load handle is given back too.
    if (auto* h = Recorded(address))
        if (h->IsValid()) engine::Addressables::Release(*h);
    std::erase_if(_scenes, [&](const auto& e) { return e.first == address; });
}

rt::Task<void> AddressablesScenesController::TransitionToScene(std::string address) {
    co_await UnloadScene(ActiveScene().name);
    co_await LoadScene(address, true, true);
}

std::shared_ptr<engine::AsyncOperation> AddressablesScenesController::TransitionToSceneAsync(const std::string&) {
    // Thrown on each call, so a caller going through the service gets an exception here, not the
    // null it gets before the service has started.
    throw std::logic_error("NotImplementedException: TransitionToSceneAsync is not available for addressable scenes");
}
std::shared_ptr<engine::AsyncOperation> AddressablesScenesController::LoadSceneAsync(const std::string&, bool, bool) {
    throw std::logic_error("NotImplementedException: LoadSceneAsync is not available for addressable scenes");
}
std::shared_ptr<engine::AsyncOperation> AddressablesScenesController::UnloadSceneAsync(const std::string&) {
    throw std::logic_error("NotImplementedException: UnloadSceneAsync is not available for addressable scenes");
}

void AddressablesScenesController::Dispose() {
    _scenes.clear();
    _persistentScene = {};
}

}  // namespace Quorim
