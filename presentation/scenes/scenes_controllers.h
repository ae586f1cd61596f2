#pragma once
// The scene controllers behind the scenes service: load, unload and switch scenes, keep a record
// of the scenes they loaded and one persistent scene that survives scene changes.
// RegularScenesController handles scenes of the build list by name; AddressablesScenesController
// scenes of the addressable catalogue by address. Waits poll every 25 ms on the main thread.
// Errors and warnings go to the engine's log. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/addressables/addressables.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/runtime/task.h"

namespace Quorim {

class IScenesController {
public:
    virtual ~IScenesController() = default;
    virtual engine::Scene ActiveScene() const { return engine::SceneManager::GetActiveScene(); }
    virtual void Persist(engine::GameObject* go) = 0;
    virtual void SetPersistentScene(const std::string& name) = 0;
    virtual rt::Task<void> TransitionToScene(std::string name) = 0;
    virtual rt::Task<void> LoadScene(std::string name, bool additive, bool setAsActiveScene) = 0;
    virtual rt::Task<void> UnloadScene(std::string name) = 0;
    virtual std::shared_ptr<engine::AsyncOperation> TransitionToSceneAsync(const std::string& name) = 0;
    virtual std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& name, bool additive,
                                                                   bool setAsActiveScene) = 0;
    virtual std::shared_ptr<engine::AsyncOperation> UnloadSceneAsync(const std::string& name) = 0;
    virtual void Dispose() = 0;
    virtual std::vector<std::string> RecordedNames() const = 0;
    const engine::Scene& PersistentScene() const { return _persistentScene; }

protected:
    void PersistInto(engine::GameObject* go);
    // Moves the roots that appeared in `previous` while a load ran into the new active scene.
    static void MoveNewRoots(const engine::Scene& previous, const std::vector<engine::GameObject*>& before,
                             const engine::Scene& target);
    engine::Scene _persistentScene;
};

class RegularScenesController : public IScenesController {
public:
    void Persist(engine::GameObject* go) override { PersistInto(go); }
    void SetPersistentScene(const std::string& name) override;
    rt::Task<void> TransitionToScene(std::string name) override;
    rt::Task<void> LoadScene(std::string name, bool additive, bool setAsActiveScene) override;
    rt::Task<void> UnloadScene(std::string name) override;
    std::shared_ptr<engine::AsyncOperation> TransitionToSceneAsync(const std::string& name) override;
    std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& name, bool additive,
                                                           bool setAsActiveScene) override;
    std::shared_ptr<engine::AsyncOperation> UnloadSceneAsync(const std::string& name) override;
    void Dispose() override;
    std::vector<std::string> RecordedNames() const override;

    rt::Task<void> UnloadSceneWithNoCheck(std::string name);
    bool CanUnloadScene(const std::string& name);
    std::shared_ptr<engine::AsyncOperation> UnloadSceneWithNoCheckAsync(const std::string& name);

private:
    engine::Scene* Recorded(const std::string& name);
    void Forget(const std::string& name);
    std::vector<std::pair<std::string, engine::Scene>> _scenes;
};

class AddressablesScenesController : public IScenesController {
public:
    void Persist(engine::GameObject* go) override { PersistInto(go); }
    void SetPersistentScene(const std::string& address) override;
    rt::Task<void> TransitionToScene(std::string address) override;
    rt::Task<void> LoadScene(std::string address, bool additive, bool setAsActiveScene) override;
    rt::Task<void> UnloadScene(std::string address) override;
    // Not available for addressable scenes.
    std::shared_ptr<engine::AsyncOperation> TransitionToSceneAsync(const std::string& name) override;
    std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& name, bool additive,
                                                           bool setAsActiveScene) override;
    std::shared_ptr<engine::AsyncOperation> UnloadSceneAsync(const std::string& name) override;
    void Dispose() override;
    std::vector<std::string> RecordedNames() const override;

    rt::Task<void> UnloadSceneWithNoCheck(std::string address);

private:
    engine::AsyncOperationHandle* Recorded(const std::string& address);
    static engine::Scene SceneOf(const engine::AsyncOperationHandle& h);
    std::vector<std::pair<std::string, engine::AsyncOperationHandle>> _scenes;
};

}  // namespace Quorim
