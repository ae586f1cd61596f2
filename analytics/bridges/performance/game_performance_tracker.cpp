/*
 * Collects frame times and CPU and memory readings per named context and reports them at the next
 * start. Updater supplies the frames: OnFrame counts them and starts readings and saves on two
 * timers, while pause and quit save as well. cache_ holds the first context made for each name and
 * shared_->current takes the new figures; both are used under the mutex in shared_. AsyncInit has
 * to send the stored copy before the first SaveEvent, because each save replaces it whole.
 */
#include "analytics/bridges/performance/game_performance_tracker.h"

#include <algorithm>

#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/bridges/performance/performance_debug.h"
#include "analytics/center/analytics_service.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefab.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/type_registry.h"
#include "services/config/kept_settings.h"
#include "services/core/services_manager.h"
#include "services/editor_flags/in_game_editor.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Analytics {

std::shared_ptr<GamePerformanceTrackerConfig> GamePerformanceTrackerConfig::Instance() {
    return KeptSettings<GamePerformanceTrackerConfig>::Get();
}
void GamePerformanceTrackerConfig::SetInstance(std::shared_ptr<GamePerformanceTrackerConfig> config) {
    KeptSettings<GamePerformanceTrackerConfig>::Set(std::move(config));
}

// ---- Updater ----

void Updater::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

void Updater::Update() {
    if (skipNextFrame_) {
        skipNextFrame_ = false;
        return;
    }
    if (auto t = tracker.lock()) t->OnFrame(engine::Time::unscaledDeltaTime());
}

void Updater::OnApplicationPause(bool paused) {
    if (paused) {
        // The platform may end a paused app without a quit call, so this can be the last chance to
        // store the figures.
        if (auto t = tracker.lock()) t->SaveEvent();
    } else {
        skipNextFrame_ = true;
    }
}

void Updater::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) skipNextFrame_ = true;
}

void Updater::OnApplicationQuit() {
    if (auto t = tracker.lock()) t->QuitStep();
}

// ---- tracker ----

GamePerformanceTracker::GamePerformanceTracker() {
    // A stored size from an older or damaged store must not turn into a huge reservation.
    cacheCapacity_ = static_cast<std::size_t>(
        std::clamp(engine::Preferences::GetInt(CACHE_SIZE_KEY, DEFAULT_CACHE_SIZE), 1, MAX_CACHE_SIZE));
    // This is only a reservation: the cache still grows past it when more context names appear.
    cache_.reserve(cacheCapacity_);
    _config = GamePerformanceTrackerConfig::Instance();
    controller_ = &SystemPerformance::Controller();
}

GamePerformanceTracker::~GamePerformanceTracker() {
    if (updaterObject_ && engine::World::Current()) engine::Object::Destroy(updaterObject_);
}

std::vector<const rt::TypeInfo*> GamePerformanceTracker::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>(),
                                           &rt::TypeOf<MainThreadExecutor>()};
    AppendNeighbourTypes<IRemoteSettingsSections>(types);
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> GamePerformanceTracker::AsyncInit() {
    // After UseDependencies the registry is not asked, even for pointers given as null; the other
    // methods test _dataCache and _analytics before use.
    if (!depsGiven_) {
        auto& registry = ServicesManager::Instance();
        _analytics = registry.GetService<AnalyticsService>();
        _dataCache = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
        _mainThreadExecutor = registry.GetService<MainThreadExecutor>();
    }
    _remote.performance = ReadRemoteSection<PerformanceSettingsDto>(PerformanceDto::SECTION);
    if (!updaterObject_ && engine::World::Current()) {
        updaterObject_ = engine::GameObject::Create("GamePerformanceTracker");
        // The component holds a weak pointer, so it does not keep the tracker alive.
        // weak_from_this gives an empty pointer unless a shared_ptr owns the tracker, and the
        // Updater would then feed it no frames.
        updaterObject_->AddComponent<Updater>()->tracker = weak_from_this();
    }
    SetNewContext(DEFAULT_CONTEXT);
    if (InGameEditor::IsAvailable && !commandsObject_.Get() && engine::World::Current()) {
        engine::GameObject* object = engine::GameObject::Create(GamePerformanceTrackerCommands::OBJECT_NAME);
        object->AddComponent<GamePerformanceTrackerCommands>()->Init(this, _dataCache);
        commandsObject_ = object;
        DisplayDebugPerfUI();
    }
    // Must come before any SaveEvent, which writes the same key and would replace the figures of
    // the last run. There is no co_await above, so no frame can come in between on the main
    // thread.
    SendEvent();
    co_return ServiceInitializationResponse::Success();
}

void GamePerformanceTracker::ResetService() {
    // Saved before the cache is emptied, since SaveEvent writes what cache_ holds; the next
    // AsyncInit then sends it.
    if (_dataCache) SaveEvent();
    {
        std::lock_guard lock(shared_->mutex);
        cache_.clear();
    }
    saveTimer_ = gatherTimer_ = 0;
    if (updaterObject_ && engine::World::Current()) engine::Object::Destroy(updaterObject_);
    updaterObject_ = nullptr;
    for (auto* ref : {&commandsObject_, &perfUiObject_}) {
        if (engine::GameObject* object = ref->Get()) engine::Object::Destroy(object);
        *ref = {};
    }
}

void GamePerformanceTracker::DisplayDebugPerfUI() {
    const std::shared_ptr<engine::Prefab> perfUi = engine::Resources::LoadPrefab(PERF_UI_TEMPLATE);
    if (!perfUi) {
        engine::Debug::LogWarning(engine::Resources::LastError());
        return;
    }
    engine::GameObject* object = perfUi->Instantiate();
    object->SetActive(_dataCache && _dataCache->GetBool(GamePerformanceTrackerCommands::PERF_UI_DISPLAY_KEY, false));
    engine::Object::DontDestroyOnLoad(object);
    perfUiObject_ = object;
}

void GamePerformanceTracker::ToggleDebugPerfUI(bool visible) {
    if (engine::GameObject* object = perfUiObject_.Get()) object->SetActive(visible);
}

// Starts a fresh context and folds the one before it into its name's cached entry. For the order
// menu, level, menu, the first two go into cache_ as they are made; the second menu context is
// only the current one, and its figures join the first one's at the next switch if they are
// reportable.
void GamePerformanceTracker::SetNewContext(const std::string& name) {
    std::lock_guard lock(shared_->mutex);
    if (ContextPtr previous = shared_->current) {
        auto it = std::find_if(cache_.begin(), cache_.end(), [&](const auto& e) { return e.first == previous->Name(); });
        // The first context of a name is that name's accumulated one and never added to itself.
        if (it != cache_.end() && it->second != previous) it->second->MergeContext(*previous);
    }
    auto next = std::make_shared<Context>(name, controller_ ? controller_->CoreNumber() : 0, GetTotalDeviceRam());
    shared_->current = next;
    const bool known = std::any_of(cache_.begin(), cache_.end(), [&](const auto& e) { return e.first == name; });
    if (!known) cache_.emplace_back(name, next);
}

void GamePerformanceTracker::OnFrame(float dt) {
    {
        // The lock ends with this block because RegisterPerformance and SaveEvent below take the
        // same mutex, which is not recursive.
        std::lock_guard lock(shared_->mutex);
        if (shared_->current) shared_->current->RegisterFrame(dt);
    }
    saveTimer_ += dt;
    gatherTimer_ += dt;
    const int gather = _config ? _config->gatherInfoInterval : 2;
    const int save = _config ? _config->saveEventsInterval : 60;
    // The timers restart from zero without carrying the excess: with frames of 0.75 s and an
    // interval of 2, a reading is asked for at 2.25 s and again 2.25 s later. An interval of 0 or
    // less fires on every frame.
    if (gatherTimer_ >= static_cast<float>(gather)) {
        RegisterPerformance();
        gatherTimer_ = 0;
    }
    if (saveTimer_ >= static_cast<float>(save)) {
        SaveEvent();
        saveTimer_ = 0;
    }
}

void GamePerformanceTracker::RegisterPerformance() {
    if (!controller_) return;
    ContextPtr context;
    {
        // Only the pointer is taken under the lock. The controller is called after its release, as
        // an answer given during the call would lock the same mutex again.
        std::lock_guard lock(shared_->mutex);
        context = shared_->current;
    }
    if (!context) return;
    // The callbacks may outlast the tracker: shared and context keep alive what they write to,
    // while alive only tells whether this may still be used.
    const std::weak_ptr<char> alive = life_;
    const std::shared_ptr<Shared> shared = shared_;
    // The answers may come on the plugin's thread: the context is updated under the lock, and the
    // tracker's events are raised on the main thread while the context is still the current one.
    if (_remote.performance.cpuUsage)
        controller_->GetCpuUsage(
            [this, alive, shared, context](float percent) {
                const CPUUsage reading(percent);
                bool current = false;
                {
                    std::lock_guard lock(shared->mutex);
                    context->RegisterCpu(reading);
                    // A late answer still counts in the context it was asked for, but raises no
                    // event once another context is current.
                    current = shared->current == context;
                }
                if (current)
                    rt::MainQueue().Post([this, alive, reading] {
                        // Tested here, on the main thread and right before this is used; a test
                        // made on the plugin's thread could be outdated by the time the queue
                        // runs.
                        if (!alive.expired()) OnCpuUsageUpdated.Invoke(reading);
                    });
            },
            nullptr);
    if (_remote.performance.ramUsage)
        controller_->GetRamUsage(
            [this, alive, shared, context](float megabytes) {
                bool current = false;
                {
                    std::lock_guard lock(shared->mutex);
                    context->RegisterRam(megabytes);
                    current = shared->current == context;
                }
                if (current)
                    rt::MainQueue().Post([this, alive, megabytes] {
                        if (!alive.expired()) OnRamUsageUpdated.Invoke(megabytes);
                    });
            },
            nullptr);
}

std::vector<Context> GamePerformanceTracker::CachedContexts() const {
    std::lock_guard lock(shared_->mutex);
    std::vector<Context> out;
    for (const auto& [name, context] : cache_) out.push_back(*context);
    return out;
}

// Writes a full snapshot each time. The cached contexts keep accumulating, so a later save
// replaces the earlier one and nothing is counted twice. With no reportable context an empty list
// is stored, from which SendEvent sends nothing.
void GamePerformanceTracker::SaveEvent() {
    if (!_dataCache) return;
    ContextPerformanceDto dto;
    {
        std::lock_guard lock(shared_->mutex);
        for (const auto& [name, context] : cache_)
            if (context->ShouldContextBeTracked()) dto.perfContexts.push_back(*context);
    }
    _dataCache->SetObject(SAVED_KEY, dto);
    _dataCache->Save();
}

void GamePerformanceTracker::SendEvent() {
    if (!_dataCache || !_dataCache->HasDataKey(SAVED_KEY)) return;
    const ContextPerformanceDto dto = _dataCache->GetObject<ContextPerformanceDto>(SAVED_KEY);
    if (_analytics) {
        for (const Context& c : dto.perfContexts) {
            const float frames = static_cast<float>(c._totalFrameCount);
            const float cpuReadings = static_cast<float>(c._cpuGatherCount);
            // Gives shares between 0 and 1, also for the low, medium and high CPU keys that end in
            // percent: 30 slow frames of 120 give 0.25. A whole of zero gives 0 and avoids the
            // division.
            auto fraction = [](int part, float whole) { return whole > 0 ? static_cast<float>(part) / whole : 0.0f; };
            auto p = AnalyticsService::ParamDictPool().GetOne();
            p->insert_or_assign("context", c._name);
            p->insert_or_assign("avg_fps", c.avgFps());
            p->insert_or_assign("frame_count", frames);
            p->insert_or_assign("very_slow_frame_rate", fraction(c._verySlowFrameCount, frames));
            p->insert_or_assign("slow_frame_rate", fraction(c._slowFrameCount, frames));
            p->insert_or_assign("regular_frame_rate", fraction(c._regularFrameCount, frames));
            p->insert_or_assign("fast_frame_rate", fraction(c._fastFrameCount, frames));
            p->insert_or_assign("avg_cpu_percent", cpuReadings > 0 ? c._cpuUsage / cpuReadings : 0.0f);
            p->insert_or_assign("low_cpu_percent", fraction(c._lowCpuCount, cpuReadings));
            p->insert_or_assign("medium_cpu_percent", fraction(c._mediumCpuCount, cpuReadings));
            p->insert_or_assign("high_cpu_percent", fraction(c._highCpuCount, cpuReadings));
            p->insert_or_assign("max_cpu_usage", c._maxCpuUsage);
            p->insert_or_assign("max_ram_usage", c._maxRamUsage);
            p->insert_or_assign("avg_ram", c._ramGatherCount > 0 ? c._ramUsage / static_cast<float>(c._ramGatherCount) : 0.0f);
            p->insert_or_assign("total_device_ram", c._totalDeviceRam);
            p->insert_or_assign("core_number", std::to_string(c._coreNumber));
            p->insert_or_assign("elapsed_time", c._elapsedTime);
            _analytics->SendEvent(EVENT_NAME, 0, p.get());
            AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
        }
    }
    // Removed after the loop so that a later start does not send the same figures again.
    _dataCache->DeleteKey(SAVED_KEY);
}

void GamePerformanceTracker::QuitStep() {
    SaveEvent();
    std::size_t count = 0;
    {
        std::lock_guard lock(shared_->mutex);
        count = cache_.size();
    }
    // The number of names seen becomes the next launch's reservation; an empty cache stores 0,
    // which the constructor raises to 1.
    engine::Preferences::SetInt(CACHE_SIZE_KEY, static_cast<int>(count));
    engine::Preferences::Save();
}

}  // namespace Quorim::Analytics
