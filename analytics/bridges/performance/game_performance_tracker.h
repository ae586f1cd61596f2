#pragma once
// GamePerformanceTracker: measures how the game runs on the device and reports it at the next
// launch. Every frame (fed by its Updater) counts in the current context by frame-rate band; every
// gatherInfoInterval seconds it asks the system-performance controller for a CPU and a memory
// reading; every saveEventsInterval seconds, on pause and at quit it saves the reportable contexts
// to "game_performance_local"; at the next start it sends one "game_performance" event per saved
// context and deletes the copy.
//
// Threading: frames, saves, start and reset run on the main thread; readings arrive on the
// plugin's thread and update their context under the tracker's lock; the tracker's own reading
// events are raised on the main thread.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "analytics/bridges/performance/performance_context.h"
#include "analytics/center/handler_list.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"
#include "services/performance/system_performance.h"

namespace Quorim {
class MainThreadExecutor;
namespace DataCacheLocalNS {
class DataCacheLocal;
}
}  // namespace Quorim

namespace Quorim::Analytics {

class AnalyticsService;
class GamePerformanceTracker;

struct Game_performance_trackerVersion {
    static constexpr const char* Version = "1.6.0-preview-develop.2";
};

// Settings object "GamePerformanceTracker" in "QuorimServices/Analytics".
class GamePerformanceTrackerConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Analytics";
    static constexpr const char* kFileName = "GamePerformanceTracker";
    static std::shared_ptr<GamePerformanceTrackerConfig> Instance();
    static void SetInstance(std::shared_ptr<GamePerformanceTrackerConfig> config);

    int saveEventsInterval = 60;
    int gatherInfoInterval = 2;
};

// Feeds the tracker each frame with the unscaled frame time, skipping the frame after a return
// from pause or focus loss (its time spans the time away).
class Updater : public engine::Behaviour {
public:
    std::weak_ptr<GamePerformanceTracker> tracker;
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    bool skipNextFrame_ = false;
};

class GamePerformanceTracker : public rt::Object,
                               public IServiceWithDependencies,
                               public std::enable_shared_from_this<GamePerformanceTracker> {
public:
    static constexpr const char* CACHE_SIZE_KEY = "context_cache_size";
    static constexpr const char* SAVED_KEY = "game_performance_local";
    static constexpr const char* DEFAULT_CONTEXT = "default_context";
    static constexpr const char* EVENT_NAME = "game_performance";
    static constexpr int DEFAULT_CACHE_SIZE = 10;
    static constexpr int MAX_CACHE_SIZE = 1024;

    GamePerformanceTracker();
    ~GamePerformanceTracker() override;
    void UseDependencies(AnalyticsService* analytics, DataCacheLocalNS::DataCacheLocal* dataCache,
                         MainThreadExecutor* mainThreadExecutor) {
        _analytics = analytics, _dataCache = dataCache, _mainThreadExecutor = mainThreadExecutor, depsGiven_ = true;
    }

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    void SetNewContext(const std::string& name);
    void OnFrame(float dt);
    void SaveEvent();
    void SendEvent();
    void QuitStep();
    float GetTotalDeviceRam() const { return controller_ ? controller_->TotalRam() : 0.0f; }
    // The debug read-out (template "PerfUI"), shown as "game_perf_ui_display" says and kept
    // across scene loads; only made where the debug editor is available.
    void DisplayDebugPerfUI();
    // Shows or hides the read-out when it exists.
    void ToggleDebugPerfUI(bool visible);
    static constexpr const char* PERF_UI_TEMPLATE = "PerfUI";

    HandlerList<const CPUUsage&> OnCpuUsageUpdated;
    HandlerList<float> OnRamUsageUpdated;

    // Copies of the cached contexts in cache order, and the reserved cache size (tests).
    std::vector<Context> CachedContexts() const;
    std::size_t CacheCapacity() const { return cacheCapacity_; }

private:
    using ContextPtr = std::shared_ptr<Context>;
    void RegisterPerformance();

    std::shared_ptr<GamePerformanceTrackerConfig> _config;
    PerformanceDto _remote;
    ISystemPerformanceController* controller_ = nullptr;
    AnalyticsService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    MainThreadExecutor* _mainThreadExecutor = nullptr;
    bool depsGiven_ = false;

    // Shared with the reading callbacks, which may outlive a context switch or the tracker; the
    // lock guards every context.
    struct Shared {
        std::mutex mutex;
        ContextPtr current;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::vector<std::pair<std::string, ContextPtr>> cache_;
    std::size_t cacheCapacity_ = DEFAULT_CACHE_SIZE;
    float saveTimer_ = 0;
    float gatherTimer_ = 0;
    engine::GameObject* updaterObject_ = nullptr;
    engine::Ref<engine::GameObject> commandsObject_, perfUiObject_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Quorim::Analytics
