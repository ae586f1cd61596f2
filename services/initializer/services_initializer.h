#pragma once
// The program's entry: a component of the first scene that creates every service named in its
// settings, registers them with the registry, orders them behind their dependencies and
// initializes them (one after another, or on strong devices up to eight at once behind a gate),
// then sets the registry's final status and raises its events. One per process, kept across scene
// loads; a second one destroys itself.
//
// Main thread only. Runs interleave on the main thread; nothing here blocks.
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/runtime/task.h"
#include "services/core/services_locator_status.h"
#include "services/initializer/services_init_analytics.h"
#include "services/initializer/services_initializer_settings.h"
#include "services/initializer/services_initializer_stats.h"

namespace Quorim {

class IService;
class PrewaitContext;
class ServiceWrapper;

enum class RESET_MODE : int { ONLY_LIST = 0, ALSO_FAILED = 1, ALL = 2 };

class ServicesInitializer : public engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -10;
    static constexpr float SlowInitWarningThreshold = 0.1f;
    static constexpr int MAX_CONCURRENT_INITS = 8;
    static constexpr int MIN_CORE_NUMBER_FOR_PARALLEL_ANDROID = 8;
    static constexpr float MIN_TOTAL_RAM_MB_FOR_PARALLEL_ANDROID = 4096.0f;
    static constexpr const char* SERVICES_INITIALIZATION_COMPLETE = "all_services_initialization_complete";
    static constexpr const char* SERVICE_INITIALIZATION_COMPLETE = "single_service_initialization_complete";

    // The live initializer, or null.
    static ServicesInitializer* Instance();

    // Placed first in the order, with their dependencies (full type names).
    std::vector<std::string> earlyServiceTypes{"Quorim.Zurorororiz.ZurorororizProvider", "Quorim.Analytics.AdjustProvider"};

    int ExecutionOrder() const override { return kExecutionOrder; }
    void Awake() override;
    void OnDestroy() override;

    // Creates and registers the services; once per process (nothing unless the registry is
    // NOT_STARTED).
    void InstantiateServices();
    // Runs (or joins) an initialization run and yields the registry status it ends in.
    rt::Task<ServicesLocatorStatus> InitializeServices();
    // Resets the services that `resetMode` selects plus `additionalServices`; starts no new run.
    void ResetServices(const std::vector<IService*>& additionalServices, RESET_MODE resetMode, bool forceNewSession);
    void ResetAllServices() { ResetServices({}, RESET_MODE::ALL, true); }
    // The failed, slow and pending services of the registry, as text.
    static std::string GetInitializationError();
    // At least 8 processor cores and 4096 MB of memory.
    static bool CanRunParallelInitialization();

    ServicesInitializerStats& stats() { return *stats_; }
    // Loaded on first use and kept; while missing, every use looks again.
    std::shared_ptr<ServicesInitializerSettings> Settings();

private:
    using Record = std::shared_ptr<ServiceWrapper>;
    using Gate = std::shared_ptr<PrewaitContext>;
    struct RunOutcome {
        bool anyFailed = false;
        bool globalFailure = false;
        std::optional<std::string> details;
    };

    rt::Task<ServicesLocatorStatus> RunInitialization(std::shared_ptr<ServicesInitializerSettings> settings);
    std::vector<Record> OrderServices();
    void AppendAfterDependencies(const Record& record, std::vector<Record>& ordered, std::vector<ServiceWrapper*>& path);
    rt::Task<RunOutcome> InitializeServicesSequentially(std::vector<Record> ordered);
    rt::Task<RunOutcome> InitializeServicesInParallel(std::vector<Record> ordered);
    rt::Task<void> InitializeInParallelSlot(Record record, int index, int count, Gate gate, std::shared_ptr<RunOutcome> outcome);
    rt::Task<bool> InitializeService(Record record, Gate gate);
    rt::Task<bool> InitializeDependencies(Record record, Gate gate);
    void AfterServiceFinished(const Record& record, int index, int count);
    bool ShouldMonitorService(const ServiceWrapper& record) const;
    void SendServiceCompletion(const ServiceWrapper& record, int index);
    rt::Task<void> DeliverServiceCompletion(std::shared_ptr<AnalyticsParams> params);
    void SendGlobalCompletion(ServicesLocatorStatus finalStatus, const std::optional<std::string>& details);
    void OnInitializationComplete(ServicesLocatorStatus finalStatus);
    // The cached analytics service, or the checked fetch of it (cached when found).
    IService* AnalyticsService();
    std::shared_ptr<ServicesInitializer> Self();

    std::shared_ptr<ServicesInitializerSettings> settings_;
    std::unique_ptr<ServicesInitializerStats> stats_ = std::make_unique<ServicesInitializerStats>();
    std::optional<rt::TaskCompletionSource<ServicesLocatorStatus>> runCompletion_;
    Gate prewaitContext_;
    IService* analyticsService_ = nullptr;
    // Services on a dependency cycle, found while ordering: they never start.
    std::unordered_set<const ServiceWrapper*> cyclic_;
};

}  // namespace Quorim
