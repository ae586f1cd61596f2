/*
 * Decides at start-up whether this is a first run by looking for keys in the local store, then
 * writes the default flag once the services report a successful start. AsyncInit picks one of two
 * paths, custom keys or the default flag, and the default one alone can register the handler that
 * ends in MarkFirstSessionPass.
 */
#include "services/stored/is_first_session_service.h"

#include <string>

#include "data/local/data_cache_local.h"
#include "platform/runtime/task_errors.h"
#include "services/config/config_getter.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/stored/is_first_session_config.h"

namespace Quorim {

using DataCacheLocalNS::DataCacheLocal;

// The registered handler refers to this object, so it has to be removed before the object goes
// away.
IsFirstSessionService::~IsFirstSessionService() { Unsubscribe(); }

std::vector<const rt::TypeInfo*> IsFirstSessionService::GetDependencyClasses() { return {&rt::TypeOf<DataCacheLocal>()}; }

rt::Task<ServiceInitializationResponse::Ptr> IsFirstSessionService::AsyncInit() {
    // Cleared first, so a start that throws below leaves Detected() false even if an earlier start
    // had set it.
    _detected = false;
    _dataCacheLocal = ServicesManager::Instance().GetService<DataCacheLocal>();
    if (!_dataCacheLocal) throw rt::InvalidOperationException("The local store is not available");
    // Kept once found; while missing it is looked for (and reported) at each start.
    if (!_config)
        _config = ConfigGetter::GetConfigOrCreateInEditor<IsFirstSessionConfig>(IsFirstSessionConfig::kFolderPath,
                                                                                IsFirstSessionConfig::kFileName);
    if (!_config) {
        throw rt::InvalidOperationException(std::string("The first-session settings are missing: ") +
                                            IsFirstSessionConfig::kFolderPath + "/" + IsFirstSessionConfig::kFileName);
    }

    if (!_config->customDetectionKeys.empty()) {
        bool detected = false;
        // One absent key is enough: with "a" stored and "b" missing, "a" leaves detected false and
        // "b" turns it true.
        for (const std::string& key : _config->customDetectionKeys)
            detected = !_dataCacheLocal->HasDataKey(key) || detected;  // every key is looked up
        _detected = detected;
        co_return ServiceInitializationResponse::Success();
    }

    // Presence of the key decides, not the value stored under it.
    _detected = !_dataCacheLocal->HasDataKey(DefaultDetectionKey);
    if (_detected && _config->markFirstSessionPassAutomatically) {
        ServicesManagerEvents::OnServicesInitialized().Add(
            ServiceEventHandler::Of(this, &IsFirstSessionService::OnServicesInitialized));
    }
    co_return ServiceInitializationResponse::Success();
}

void IsFirstSessionService::ResetService() { Unsubscribe(); }

void IsFirstSessionService::Unsubscribe() {
    // No handler is stored; an equal one is built from the same object and method. This also runs
    // when none was added, for example after a start with custom keys.
    ServicesManagerEvents::OnServicesInitialized().Remove(
        ServiceEventHandler::Of(this, &IsFirstSessionService::OnServicesInitialized));
}

void IsFirstSessionService::OnServicesInitialized() {
    if (_config && _config->markFirstSessionPassAutomatically && _config->customDetectionKeys.empty())
        MarkFirstSessionPass();
}

void IsFirstSessionService::MarkFirstSessionPass() {
    // Lets the run be marked before AsyncInit has fetched the store. _detected is not touched, so
    // Detected() keeps its answer for the rest of this run.
    if (!_dataCacheLocal) _dataCacheLocal = ServicesManager::Instance().GetService<DataCacheLocal>();
    if (_dataCacheLocal) _dataCacheLocal->SetBool(DefaultDetectionKey, true);
}

}  // namespace Quorim
