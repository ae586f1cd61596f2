#pragma once
// IsFirstSessionService: tells, during start-up, whether this run is the player's first one, and
// marks the first run as passed once the whole start-up has succeeded, so a first run whose
// start-up fails is detected again at the next start. The mark is a flag in the local store.
//
// Main thread only (start-up and the registry's events run there).
#include <memory>
#include <vector>

#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}
class IsFirstSessionConfig;

struct IsFirstSessionVersion {
    static constexpr const char* Version = "1.0.0-preview-first-implementation.2";
};

class IsFirstSessionService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* DefaultDetectionKey = "IsFirstSession.Flag";

    IsFirstSessionService() = default;
    ~IsFirstSessionService() override;
    IsFirstSessionService(const IsFirstSessionService&) = delete;
    IsFirstSessionService& operator=(const IsFirstSessionService&) = delete;

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    // Works out Detected from the local store; with the default flag on a first run it waits for
    // the services' successful start to mark the run as passed. Completes at once; without the
    // settings it fails and Detected stays false.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Stops waiting for the services' start.
    void ResetService() override;

    // This run is a first run; false before the initialization.
    bool Detected() const { return _detected; }
    // Stores the default flag (true under DefaultDetectionKey).
    void MarkFirstSessionPass();

private:
    void OnServicesInitialized();
    void Unsubscribe();

    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;  // owned by the registry
    std::shared_ptr<IsFirstSessionConfig> _config;
    bool _detected = false;
};

}  // namespace Quorim
