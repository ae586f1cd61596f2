#pragma once
// SessionTrackerService: one notion of a play session and of the player's lifetime figures. A
// session begins when the service starts, and again inside the running process after the
// application stayed out of focus for 600 s or more, or when the registry forces a new session.
// Play time is the game timer's (time out of focus never counts). Adds its figures to every event
// and to the user properties.
//
// The records live in the store under "SessionTrackerService.PlayerActivity" and
// "SessionTrackerService.PlayerStaticData".
//
// Threading: main thread only (the game timer and the registry raise their events there).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/session/session_records.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/object.h"
#include "platform/runtime/value.h"
#include "services/core/service_contracts.h"

namespace Quorim {
class ApplicationIdService;
class OnlineDateService;
class DataCache;
namespace DataCacheLocalNS {
class DataCacheLocal;
}
namespace GameTimer {
class GameTimerService;
}
}  // namespace Quorim

namespace Quorim::Analytics {

class AnalyticsService;

struct Session_trackerVersion {
    static constexpr const char* Version = "1.4.6-preview-develop.1";
};

class SessionTrackerService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* CONTEXT_SETTER_KEY = "SessionTrackerService";
    static constexpr double BACKGROUND_TIMEOUT_SECONDS = 600;

    // What the tracker works with; taken from the registry at start unless given beforehand.
    struct Dependencies {
        AnalyticsService* analytics = nullptr;
        ApplicationIdService* applicationId = nullptr;
        DataCacheLocalNS::DataCacheLocal* dataCache = nullptr;
        OnlineDateService* onlineDate = nullptr;  // none: the device clock
        GameTimer::GameTimerService* gameTimer = nullptr;
        DataCache* cloud = nullptr;  // none: the records stay on the device, no reinstall step
    };

    SessionTrackerService() = default;
    ~SessionTrackerService() override;
    SessionTrackerService(const SessionTrackerService&) = delete;
    SessionTrackerService& operator=(const SessionTrackerService&) = delete;

    void UseDependencies(const Dependencies& dependencies) { deps_ = dependencies, depsGiven_ = true; }

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Detaches from the focus and forced-session events; records, id and play-time marks stay.
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    const std::string& SessionId() const { return _sessionId; }
    int SessionNumber() const;
    rt::DateTime SessionStartDate() const { return _sessionStartDate; }
    const std::vector<FullVersion>& VersionHistory() const;
    std::shared_ptr<PlayerActivity> GetPlayerActivity();
    void SetPlayerActivity(std::shared_ptr<PlayerActivity> activity);  // saves it
    std::shared_ptr<PlayerStaticData> GetPlayerStaticData();
    void SetPlayerStaticData(std::shared_ptr<PlayerStaticData> data);  // does not save

    // Play-time reads update and save the activity record.
    int GetSessionPlayTime();
    int GetTotalPlayTime();
    rt::DateTime GetInstallDateUtc();
    rt::DateTime GetInstallDate();
    int GetDaysSinceInstall();
    // Saturates at 2147483647.
    int GetMillisecondsTimeSinceInstall();

    // The game timer's focus report.
    void OnAppFocusChanged(bool focusIsOn);

private:
    enum class Focus { UNKNOWN, ON, OFF };

    void TakeDependencies();
    void MigrateLegacyActivity();
    void TransferStaticData();
    void UpdateVersionHistory();
    void UpdateSessionData();
    void UpdatePlayTime();
    void ResetSessionData(const std::string& reason);
    void OnForceNewSession();
    void SaveActivity();
    void SaveStaticData();
    void SetUserProperty(const std::string& name, const rt::Value& value);
    rt::DateTime UtcNow() const;
    rt::DateTime Now() const;
    void Subscribe(bool subscribe);

    Dependencies deps_;
    bool depsGiven_ = false;
    std::shared_ptr<PlayerActivity> _playerActivity;
    std::shared_ptr<PlayerStaticData> _playerStaticData;
    std::string _sessionId;
    rt::DateTime _sessionStartDate;
    Focus _lastFocusState = Focus::UNKNOWN;
    double _realTimeSinceStartupAtLostFocus = -1;  // double, so that exactly 600 s compares as 600
    float _totalPlayTimeOnVirtualSessionStart = 0;
    float _timeOfPreviousVirtualSessions = 0;
    float _currentSessionTime = 0;
    int focusHandler_ = -1;
    bool subscribed_ = false;
};

}  // namespace Quorim::Analytics
