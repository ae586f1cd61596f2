/*
 * Forwards scene calls to the one controller that the settings choose when the service starts.
 * AsyncInit creates that controller and a game object carrying the restart command. Task calls
 * reach the controller through Require, which throws when there is none, while the others go
 * through Started, which logs and lets them return null or do nothing. ResetService empties the
 * controller but keeps the instance, so calls after a reset still reach it until AsyncInit
 * replaces it.
 */
#include "presentation/scenes/scenes_service.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/task_errors.h"
#include "services/config/config_getter.h"
#include "services/initializer/services_initializer.h"

namespace Quorim {
namespace {
const char* kNotStarted = "The scenes service has not started: there is no scene controller";
}

std::shared_ptr<ScenesServiceSettings> ScenesServiceSettings::Instance() {
    return ConfigGetter::GetConfigOrCreateInEditor<ScenesServiceSettings>("QuorimServices/Core", "ScenesService");
}

void ScenesCommands::RestartGame() {
    // Services are reset before the first scene of the build list loads, so that scene starts
    // against reset services. Without an initializer only the scene is loaded.
    if (auto* initializer = ServicesInitializer::Instance()) initializer->ResetAllServices();
    engine::SceneManager::LoadScene(0);
}

rt::Task<ServiceInitializationResponse::Ptr> ScenesService::AsyncInit() {
    auto settings = ScenesServiceSettings::Instance();
    if (!settings) throw rt::NullReferenceException("Object reference not set to an instance of an object (ScenesServiceSettings)");
    switch (settings->ScenesControllerType()) {
        case SCENES_CONTROLLER_TYPE::ADDRESSABLES:
            _scenesController = std::make_unique<AddressablesScenesController>();
            break;
        case SCENES_CONTROLLER_TYPE::REGULAR:
            _scenesController = std::make_unique<RegularScenesController>();
            break;
        // Reached when the stored number matches no enumerator, for example 2, as only 0 and 1 are
        // defined.
        default:
            throw rt::ArgumentOutOfRangeException("Specified argument was out of the range of valid values. (Parameter "
                                                  "'_scenesControllerType')");
    }
    // The component gets a game object of its own, so ResetService can remove it by destroying
    // that whole object.
    auto* go = engine::GameObject::Create("ScenesCommands");
    _commands = go->AddComponent<ScenesCommands>();
    co_return ServiceInitializationResponse::Success();
}

void ScenesService::ResetService() {
    if (_scenesController) _scenesController->Dispose();
    if (auto* c = _commands.Get()) engine::Object::Destroy(c->gameObject());
    _commands = nullptr;
}

IScenesController* ScenesService::Started() const {
    // Logs and still returns null, so each caller has to test the result.
    if (!_scenesController) engine::Debug::LogError(kNotStarted);
    return _scenesController.get();
}

IScenesController* ScenesService::Require() const {
    if (!_scenesController) throw rt::InvalidOperationException(kNotStarted);
    return _scenesController.get();
}

rt::Task<void> ScenesService::LoadScene(std::string name, bool additive, bool setAsActiveScene) {
    // The name is a by-value parameter: the coroutine frame keeps it alive while the controller's
    // task is awaited.
    co_await Require()->LoadScene(name, additive, setAsActiveScene);
}
rt::Task<void> ScenesService::UnloadScene(std::string name) { co_await Require()->UnloadScene(name); }
rt::Task<void> ScenesService::TransitionToScene(std::string name) { co_await Require()->TransitionToScene(name); }

std::shared_ptr<engine::AsyncOperation> ScenesService::LoadSceneAsync(const std::string& name, bool additive,
                                                                      bool setAsActiveScene) {
    auto* c = Started();
    return c ? c->LoadSceneAsync(name, additive, setAsActiveScene) : nullptr;
}
std::shared_ptr<engine::AsyncOperation> ScenesService::UnloadSceneAsync(const std::string& name) {
    auto* c = Started();
    return c ? c->UnloadSceneAsync(name) : nullptr;
}
std::shared_ptr<engine::AsyncOperation> ScenesService::TransitionToSceneAsync(const std::string& name) {
    auto* c = Started();
    return c ? c->TransitionToSceneAsync(name) : nullptr;
}
void ScenesService::SetPersistentScene(const std::string& name) {
    if (auto* c = Started()) c->SetPersistentScene(name);
}
void ScenesService::Persist(engine::GameObject* go) {
    if (auto* c = Started()) c->Persist(go);
}

}  // namespace Quorim
