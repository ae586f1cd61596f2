#pragma once
// GameProgressionService: loads the game's progress records at its start (migrating them when
// the application's version changed), saves the changed ones once a second and all of them when
// the application loses focus.
//
// The records are written through an IProgressionStore: the one given at construction, or else
// the local store service wrapped in a LocalProgressionStore (until the cloud save provides it).
//
// Threading: main thread only. The one-second cycle waits on the clock and resumes on the main
// thread, so its saves never race the records or the store. An error in one save of the cycle
// is logged and the cycle goes on.
#include <memory>
#include <vector>

#include "data/local/application_events_hook.h"
#include "data/progression/game_progression.h"
#include "data/progression/game_progression_service_settings.h"
#include "data/progression/i_progression_store.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::Data {

struct Game_progression_serviceVersion {
    static constexpr const char* Version = "2.0.8-preview-datacache-save-and-upload.1";
};
struct Game_data_serviceVersion {
    static constexpr const char* Version = "1.0.8-preview-generators-connected.1";
};

class GameProgressionService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr int SaveIntervalMs = 1000;

    GameProgressionService() = default;
    explicit GameProgressionService(std::shared_ptr<IProgressionStore> store) : injectedStore_(std::move(store)) {}
    ~GameProgressionService() override;
    GameProgressionService(const GameProgressionService&) = delete;
    GameProgressionService& operator=(const GameProgressionService&) = delete;

    // Failure without a store or without a settings object; a record that cannot be read faults it.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Stops the save cycle and the focus handler.
    void ResetService() override;
    // The store service the records are written through (the local store unless another was named),
    // unless a store was given.
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    // Names the registry service that is the progression's store (it implements IProgressionStore);
    // the cloud save names itself when its types are registered. Taken only when the registry holds
    // it; else (and for null) the local store.
    static void SetStoreService(const rt::TypeInfo* serviceType);
    // Names the remote settings service, the second dependency (after the store), so the
    // progression starts only once the remote settings have; taken only when the registry holds it.
    static void SetRemoteSettingsService(const rt::TypeInfo* serviceType);

    // std::out_of_range when there is no record of type T (or before AsyncInit).
    template <class T> std::shared_ptr<T> GetProgression() const {
        if (!gameProgression) throw std::out_of_range("The given key was not present in the dictionary.");
        return gameProgression->Get<T>();
    }
    GameProgression* Progression() const { return gameProgression.get(); }

private:
    static rt::Task<void> TimerSave(std::shared_ptr<GameProgression> progression, rt::CancellationToken token);
    void OnApplicationFocus(bool hasFocus);
    void StopSaveCycle();

    std::shared_ptr<IProgressionStore> injectedStore_;
    std::shared_ptr<IProgressionStore> _dataCache;
    std::shared_ptr<GameProgressionServiceSettings> settings;
    std::shared_ptr<GameProgression> gameProgression;
    std::unique_ptr<rt::CancellationTokenSource> _flushCancellationToken;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> focusHook_;
};

}  // namespace Quorim::Data
