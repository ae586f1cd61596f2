#pragma once
// ScenesService: loads, unloads and switches scenes and keeps one persistent scene, through the
// controller its settings choose (build list or addressable catalogue). Calls made before the
// service has started fail (tasks) or log an error. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/scriptable_object.h"
#include "presentation/scenes/scenes_controllers.h"
#include "services/core/i_service.h"

namespace Quorim {

struct ScenesVersion {
    static constexpr const char* Version = "1.1.0-preview-restart-command.3";
};

enum class SCENES_CONTROLLER_TYPE : int32_t { REGULAR = 0, ADDRESSABLES = 1 };

class ScenesServiceSettings : public engine::ScriptableObject {
public:
    SCENES_CONTROLLER_TYPE _scenesControllerType = SCENES_CONTROLLER_TYPE::REGULAR;
    SCENES_CONTROLLER_TYPE ScenesControllerType() const { return _scenesControllerType; }
    // Loaded on every use (no copy is kept); null after the loader's error when missing.
    static std::shared_ptr<ScenesServiceSettings> Instance();
};

// Offers the debug editor a command that restarts the game.
class ScenesCommands : public engine::Behaviour {
public:
    static void RestartGame();
};

class ScenesService : public IService {
public:
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    rt::Task<void> LoadScene(std::string name, bool additive, bool setAsActiveScene);
    rt::Task<void> UnloadScene(std::string name);
    rt::Task<void> TransitionToScene(std::string name);
    std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& name, bool additive, bool setAsActiveScene);
    std::shared_ptr<engine::AsyncOperation> UnloadSceneAsync(const std::string& name);
    std::shared_ptr<engine::AsyncOperation> TransitionToSceneAsync(const std::string& name);
    void SetPersistentScene(const std::string& name);
    void Persist(engine::GameObject* go);

    IScenesController* Controller() const { return _scenesController.get(); }
    ScenesCommands* Commands() const { return _commands.Get(); }

private:
    IScenesController* Require() const;
    // The controller, or null with an error log.
    IScenesController* Started() const;
    std::unique_ptr<IScenesController> _scenesController;
    engine::Ref<ScenesCommands> _commands;
};

}  // namespace Quorim
