/*
 * Sends a heartbeat event whose spacing depends on how long the player has played in total.
 * AsyncInit reads the schedule, builds a timer and, if a band applies and the section is enabled,
 * starts it and subscribes to the services-ready and focus events. Heartbeat is the common end of
 * both the timer and the services-ready event: it picks the band again, sends, and resets the
 * interval. An empty _timer marks the service as stopped, which Heartbeat and OnFocusChanged check
 * first.
 */
#include "analytics/bridges/heartbeat/launch_heartbeat_tracker_service.h"

#include <algorithm>

#include "analytics/bridges/in_frame.h"
#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/center/analytics_service.h"
#include "analytics/session/session_events.h"
#include "analytics/session/session_tracker_service.h"
#include "data/local/data_cache_local.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Analytics {

// Sorts pointers, so configs keeps its own order and the result points into it; it is valid until
// configs changes. The limit itself is excluded: with the default bands, 3600 s of play gives the
// 60 s band, exactly 7200 s already gives the 600 s band, and 14400 s gives null.
const HeartbeatIntervalConfigurationDto* LaunchHeartbeatDTO::TryGetConfigForPlayTime(float totalPlayTimeSeconds) const {
    std::vector<const HeartbeatIntervalConfigurationDto*> ordered;
    for (const auto& band : configs) ordered.push_back(&band);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->MaximumTrackedPlaytimeSeconds() < b->MaximumTrackedPlaytimeSeconds();
    });
    for (const auto* band : ordered)
        if (band->MaximumTrackedPlaytimeSeconds() > totalPlayTimeSeconds) return band;
    return nullptr;
}

LaunchHeartbeatTrackerService::~LaunchHeartbeatTrackerService() { Detach(); }

std::vector<const rt::TypeInfo*> LaunchHeartbeatTrackerService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()};
    AppendNeighbourTypes<IRemoteSettingsSections>(types);
    types.push_back(&rt::TypeOf<SessionTrackerService>());
    types.push_back(&rt::TypeOf<MainThreadExecutor>());
    return types;
}

float LaunchHeartbeatTrackerService::TotalPlayTime() const {
    // Without a tracker the play time stays 0, so the band with the lowest positive limit keeps
    // applying.
    return _sessionTracker ? static_cast<float>(_sessionTracker->GetTotalPlayTime()) : 0.0f;
}

rt::Task<ServiceInitializationResponse::Ptr> LaunchHeartbeatTrackerService::AsyncInit() {
    if (!depsGiven_) {
        auto& registry = ServicesManager::Instance();
        _analytics = registry.GetService<AnalyticsService>();
        _sessionTracker = registry.GetService<SessionTrackerService>();
        _mainThreadExecutor = registry.GetService<MainThreadExecutor>();
    }
    _section = ReadRemoteSection<LaunchHeartbeatDTO>(SECTION);
    // Cancels the timer and subscriptions of an earlier start, so that a repeated start does not
    // send double heartbeats.
    Detach();
    const std::weak_ptr<char> alive = life_;
    // Copied to a local so that the timer callback, which runs on another thread, does not read
    // members of the service.
    MainThreadExecutor* executor = _mainThreadExecutor;
    // Ticks off the main thread; the heartbeat itself runs in the next frame.
    _timer = rt::RepeatingTimer::Create([this, alive, executor] {
        // The token is checked when the beat runs, not when it is queued, so a beat still waiting
        // when the service is destroyed does nothing. After a mere reset, Heartbeat itself stops
        // at the empty _timer.
        auto beat = [this, alive] {
            if (!alive.expired()) Heartbeat();
        };
        QueueInFrame(executor, beat);
    });
    const HeartbeatIntervalConfigurationDto* band = _section.TryGetConfigForPlayTime(TotalPlayTime());
    // With no band or a disabled section, the timer exists but stays stopped, and no focus handler
    // is added that could start it.
    if (band && _section.enabled) {
        _timer->SetInterval(band->SecondsBetweenHeartbeats() * 1000.0);
        _timer->Start();
        initializedSubscribed_ = true;
        ServicesManagerEvents::OnServicesInitialized().Add(ServiceEventHandler::Of(this, &LaunchHeartbeatTrackerService::Heartbeat));
        focusHandler_ = SessionEvents::OnFocusChanged().Add([this](bool focus) { OnFocusChanged(focus); });
    }
    co_return ServiceInitializationResponse::Success();
}

void LaunchHeartbeatTrackerService::Detach() {
    // Remove gets a newly built handler for the same object and method, so no id is stored and
    // this flag records the subscription instead.
    if (initializedSubscribed_)
        ServicesManagerEvents::OnServicesInitialized().Remove(ServiceEventHandler::Of(this, &LaunchHeartbeatTrackerService::Heartbeat));
    initializedSubscribed_ = false;
    if (focusHandler_) SessionEvents::OnFocusChanged().Remove(focusHandler_);
    focusHandler_ = 0;
    if (_timer) _timer->Dispose();
    _timer.reset();
}

void LaunchHeartbeatTrackerService::ResetService() { Detach(); }

void LaunchHeartbeatTrackerService::OnFocusChanged(bool hasFocus) {
    if (!_timer) return;
    if (hasFocus)
        _timer->Start();
    else
        _timer->Stop();
}

void LaunchHeartbeatTrackerService::AddHeartbeatContextSetter(const std::string& setterKey, HeartbeatContextSetter setter) {
    // A known key has its setter replaced in place, which keeps the calling order; that matters
    // when two setters write the same parameter. An empty setter stays in the list and is skipped
    // by Heartbeat.
    for (auto& entry : _heartbeatContextSetters)
        if (entry.first == setterKey) {
            entry.second = std::move(setter);
            return;
        }
    _heartbeatContextSetters.emplace_back(setterKey, std::move(setter));
}

void LaunchHeartbeatTrackerService::Heartbeat() {
    if (!_timer) return;
    const HeartbeatIntervalConfigurationDto* band = _section.TryGetConfigForPlayTime(TotalPlayTime());
    if (!band) {
        // Past the last band: heartbeats are over for this run.
        _timer->Dispose();
        _timer.reset();
        return;
    }
    if (_analytics) {
        // The dictionary is borrowed and goes back to the pool right after the send, so a setter
        // must not keep a reference to it.
        auto p = AnalyticsService::ParamDictPool().GetOne();
        for (const auto& [key, setter] : _heartbeatContextSetters)
            if (setter) setter(*p);
        _analytics->SendEvent(EVENT_NAME, 1, p.get());
        AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
    }
    // Set on every beat, so a new band takes effect at the first beat past the old limit. A beat
    // at 7190 s keeps 60 s; the one at 7250 s switches to 600 s.
    _timer->SetInterval(band->SecondsBetweenHeartbeats() * 1000.0);
}

}  // namespace Quorim::Analytics
