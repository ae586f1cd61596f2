/*
 * Chooses the progression's store, loads the records from it and keeps them saved until reset or
 * destruction. AsyncInit takes an injected store first, then a registered store service, then the
 * local store; GetDependencyClasses makes the same choice, so the service AsyncInit asks for is
 * the one declared. Two paths then save: a timer coroutine for the dirty records and the focus
 * hook for all unlocked ones.
 */
#include "data/progression/game_progression_service.h"

#include <exception>

#include "data/local/data_cache_local.h"
#include "data/progression/local_progression_store.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "services/core/services_manager.h"

namespace Quorim::Data {

namespace {
// A function-local static is returned by reference, so a setter that runs during static
// initialization finds it ready. Null means that no service was named.
const rt::TypeInfo*& StoreServiceType() {
    static const rt::TypeInfo* type = nullptr;
    return type;
}
const rt::TypeInfo*& RemoteSettingsServiceType() {
    static const rt::TypeInfo* type = nullptr;
    return type;
}
// A named service counts only when this run's registry holds it, so what the process registered
// earlier (types of a service this run does not start) never changes which store is used.
const rt::TypeInfo* RegisteredOrNull(const rt::TypeInfo* type) {
    if (!type) return nullptr;
    for (const auto& record : ServicesManager::Instance().Services)
        if (&record->type() == type) return type;
    return nullptr;
}
}  // namespace

void GameProgressionService::SetStoreService(const rt::TypeInfo* serviceType) { StoreServiceType() = serviceType; }
void GameProgressionService::SetRemoteSettingsService(const rt::TypeInfo* serviceType) {
    RemoteSettingsServiceType() = serviceType;
}

GameProgressionService::~GameProgressionService() { StopSaveCycle(); }

rt::Task<ServiceInitializationResponse::Ptr> GameProgressionService::AsyncInit() {
    _dataCache = injectedStore_;
    if (const rt::TypeInfo* storeType = RegisteredOrNull(StoreServiceType()); !_dataCache && storeType) {
        // The registry owns the service for the whole process.
        auto* store = dynamic_cast<IProgressionStore*>(ServicesManager::Instance().GetService(*storeType));
        // A registered service that does not implement IProgressionStore fails the start; the
        // local store is no fallback for it.
        if (!store) co_return ServiceInitializationResponse::Failure();
        _dataCache = std::shared_ptr<IProgressionStore>(store, [](IProgressionStore*) {});
    }
    if (!_dataCache) {
        auto* local = ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>();
        if (!local) co_return ServiceInitializationResponse::Failure();
        _dataCache = std::make_shared<LocalProgressionStore>(*local);
    }
    settings = GameProgressionServiceSettings::Instance();
    if (!settings) co_return ServiceInitializationResponse::Failure();

    std::vector<std::shared_ptr<AGameProgression>> records;
    if (settings->progressionProvider) records = settings->progressionProvider->GetGameProgressions();
    gameProgression = std::make_shared<GameProgression>(std::move(records), _dataCache);
    // Runs before the timer and the hook are set up, so a first start cannot save records that
    // have not been read yet.
    gameProgression->Load();

    // Ends the cycle of an earlier AsyncInit, so that two do not go on side by side.
    StopSaveCycle();
    _flushCancellationToken = std::make_unique<rt::CancellationTokenSource>();
    TasksExtensions::HandleBackgroundException(TimerSave(gameProgression, _flushCancellationToken->Token()));

    // The handler captures this. focusHook_ is the last member declared, so it is destroyed first,
    // while gameProgression still exists.
    focusHook_ = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "GameProgressionService", [this](bool hasFocus) { OnApplicationFocus(hasFocus); }, [] {});
    co_return ServiceInitializationResponse::Success();
}

void GameProgressionService::ResetService() {
    // The records stay in memory, so GetProgression still answers after a reset.
    StopSaveCycle();
    focusHook_.reset();
}

std::vector<const rt::TypeInfo*> GameProgressionService::GetDependencyClasses() {
    if (injectedStore_) return {};
    const rt::TypeInfo* store = RegisteredOrNull(StoreServiceType());
    std::vector<const rt::TypeInfo*> types{store ? store : &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()};
    if (const rt::TypeInfo* remote = RegisteredOrNull(RemoteSettingsServiceType())) types.push_back(remote);
    return types;
}

void GameProgressionService::StopSaveCycle() {
    // Moving leaves the member null, so a repeated call does nothing.
    if (auto cancellation = std::move(_flushCancellationToken)) cancellation->Cancel();
}

// Only its parameters are used, so a cancelled wait may end it after the service is gone.
rt::Task<void> GameProgressionService::TimerSave(std::shared_ptr<GameProgression> progression,
                                                 rt::CancellationToken token) {
    while (true) {
        try {
            // The wait comes first, so the first save is due 1000 ms after the start, and each
            // later wait begins once the save before it has ended.
            co_await rt::Delay(SaveIntervalMs, token);
        } catch (const rt::OperationCanceledException&) {
            co_return;
        }
        try {
            progression->SaveDirtyProgressions();
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }
}

void GameProgressionService::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && gameProgression) gameProgression->SaveProgressions();
}

}  // namespace Quorim::Data
