#pragma once
// LaunchHeartbeatTrackerService: sends "launch_heart_beat" while the game is in focus during the
// player's early play time: once when the services have finished starting, then at an interval
// that depends on the total play time (by default every 60 s up to 2 h, every 600 s up to 4 h),
// and never again once the play time has passed the last band. The schedule is the remote section
// "launch_heartbeat".
//
// Threading: the timer ticks off the main thread and only queues the heartbeat; the heartbeat, the
// focus handling, start and reset run on the main thread. Reset and destruction cancel the timer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/center/analytics_records.h"
#include "platform/runtime/object.h"
#include "platform/runtime/repeating_timer.h"
#include "services/core/service_contracts.h"

namespace Quorim {
class MainThreadExecutor;
}

namespace Quorim::Analytics {

class AnalyticsService;
class SessionTrackerService;

struct Launch_heartbeat_trackerVersion {
    static constexpr const char* Version = "1.1.0-preview-develop.2";
};

class HeartbeatIntervalConfigurationDto : public rt::Object {
public:
    HeartbeatIntervalConfigurationDto() = default;
    HeartbeatIntervalConfigurationDto(int seconds, float hours) : secondsBetweenHeartbeats(seconds), maximumTrackedPlaytime(hours) {}
    int SecondsBetweenHeartbeats() const { return secondsBetweenHeartbeats; }
    float MaximumTrackedPlaytimeSeconds() const { return maximumTrackedPlaytime * 3600.0f; }

    int secondsBetweenHeartbeats = 0;
    float maximumTrackedPlaytime = 0;  // hours
};

class LaunchHeartbeatDTO : public rt::Object {
public:
    LaunchHeartbeatDTO() : configs{{60, 2.0f}, {600, 4.0f}} {}
    // The band with the lowest limit above the play time (equal limits keep their order); none once
    // every limit is reached.
    const HeartbeatIntervalConfigurationDto* TryGetConfigForPlayTime(float totalPlayTimeSeconds) const;

    bool enabled = true;
    std::vector<HeartbeatIntervalConfigurationDto> configs;
};

class LaunchHeartbeatTrackerService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* SECTION = "launch_heartbeat";
    static constexpr const char* EVENT_NAME = "launch_heart_beat";
    using HeartbeatContextSetter = std::function<void(ParamDict&)>;

    ~LaunchHeartbeatTrackerService() override;
    void UseDependencies(AnalyticsService* analytics, SessionTrackerService* sessionTracker, MainThreadExecutor* executor) {
        _analytics = analytics, _sessionTracker = sessionTracker, _mainThreadExecutor = executor, depsGiven_ = true;
    }

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    void AddHeartbeatContextSetter(const std::string& setterKey, HeartbeatContextSetter setter);
    void Heartbeat();
    void OnFocusChanged(bool hasFocus);
    bool TimerRunning() const { return _timer && _timer->IsRunning(); }

private:
    void Detach();
    float TotalPlayTime() const;

    AnalyticsService* _analytics = nullptr;
    SessionTrackerService* _sessionTracker = nullptr;
    MainThreadExecutor* _mainThreadExecutor = nullptr;
    bool depsGiven_ = false;
    LaunchHeartbeatDTO _section;
    std::shared_ptr<rt::RepeatingTimer> _timer;
    std::vector<std::pair<std::string, HeartbeatContextSetter>> _heartbeatContextSetters;
    std::uint64_t focusHandler_ = 0;
    bool initializedSubscribed_ = false;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Quorim::Analytics
