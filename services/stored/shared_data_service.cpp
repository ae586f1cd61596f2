/*
 * Chooses a storage backend at start-up and passes shared values through to it. AsyncInit replaces
 * the backend, hands it the local store and then writes the version entries through the service's
 * own SetString. The backend pointer is the only state, and each accessor tests it, so calls
 * before AsyncInit or after ResetService are harmless.
 */
#include "services/stored/shared_data_service.h"

#include "data/local/data_cache_local.h"
#include "platform/engine/application.h"
#include "platform/runtime/task_errors.h"
#include "services/application_id/application_id_service.h"
#include "services/core/services_manager.h"
#include "services/stored/android_controller.h"
#include "services/stored/editor_controller.h"

namespace Quorim {

using DataCacheLocalNS::DataCacheLocal;

std::vector<const rt::TypeInfo*> SharedDataService::GetDependencyClasses() {
    return {&rt::TypeOf<ApplicationIdService>(), &rt::TypeOf<DataCacheLocal>()};
}

std::string SharedDataService::VersionKeyPrefix(const std::string& appSlug, const std::string& packageIdentifier) {
    // With slug "game", the identifier "com.x.game.ota" gives "game.ota" and "com.x.game" gives
    // "game", so the two builds write separate entries.
    return packageIdentifier.ends_with(OtaSuffix) ? appSlug + OtaSuffix : appSlug;
}

rt::Task<ServiceInitializationResponse::Ptr> SharedDataService::AsyncInit() {
    ServicesManager& services = ServicesManager::Instance();
    auto* applicationId = services.GetService<ApplicationIdService>();
    auto* dataCacheLocal = services.GetService<DataCacheLocal>();

    ResetService();  // a backend left from an earlier run is not kept
    if (engine::Application::isEditor())
        _controller = std::make_unique<EditorController>();
    else
        _controller = std::make_unique<AndroidController>();
    // The store may be null here; the editor backend then acts as if empty.
    _controller->Init(dataCacheLocal);

    // The backend is already in place at this point, so after this failure the accessors still
    // reach it until ResetService runs.
    if (!applicationId) throw rt::InvalidOperationException("The application identity service is not available");
    // Read before writing anything: without the identity settings these throw and the start fails.
    const std::string prefix = VersionKeyPrefix(applicationId->AppSlug(), engine::Application::identifier());
    const std::string version = applicationId->Version();
    const std::string build = std::to_string(applicationId->BuildNumber());
    // In an editor run with slug "game" this ends up in the local store as
    // "SharedData_game_version"; the device backend discards it.
    SetString(prefix + "_version", version);
    SetString(prefix + "_build", build);
    co_return ServiceInitializationResponse::Success();
}

void SharedDataService::ResetService() {
    // Reset comes before the release because it needs the live backend; a second call finds a null
    // pointer and does nothing.
    if (_controller) _controller->Reset();
    _controller.reset();
}

void SharedDataService::SetString(const std::string& key, const std::string& value) {
    if (_controller) _controller->SetString(key, value);
}

void SharedDataService::SetInt(const std::string& key, int value) {
    if (_controller) _controller->SetInt(key, value);
}

void SharedDataService::SetFloat(const std::string& key, float value) {
    if (_controller) _controller->SetFloat(key, value);
}

std::optional<std::string> SharedDataService::GetString(const std::string& key) {
    // No value means there is no backend. A backend that lacks the key gives an engaged optional
    // holding an empty string.
    if (!_controller) return std::nullopt;
    return _controller->GetString(key);
}

std::optional<int> SharedDataService::GetInt(const std::string& key) {
    return _controller ? _controller->GetInt(key) : std::nullopt;
}

std::optional<float> SharedDataService::GetFloat(const std::string& key) {
    return _controller ? _controller->GetFloat(key) : std::nullopt;
}

bool SharedDataService::CanShareData() { return _controller && _controller->CanShareData(); }

}  // namespace Quorim
