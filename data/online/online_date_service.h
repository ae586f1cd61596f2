#pragma once
// OnlineDateService: the device clock corrected by the offset to a server's time, read from the
// "Date" header of the connectivity ping. The offset and the last UTC date are kept in the local
// store across runs; without any server time the device clock is used (the fallback, offset zero).
//
// A run that starts with a stored offset and gets no server answer dates `Now` as the device clock
// plus the stored offset, while `UtcNow` goes on from the last stored UTC date advanced by the real
// time since this start-up (the time between runs is not counted until a server time arrives).
//
// A "Date" header that is missing, malformed, or more than MaxServerClockDifferenceDays away from
// the device clock gives no offset: the attempt ends as one without any server answer.
//
// Threading: main thread only; one update attempt at a time, later requests join it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/connectivity/online_status.h"
#include "data/online/a_date_service.h"

namespace Quorim {

namespace DataCacheLocalNS {
class ApplicationEventsHook;
class DataCacheLocal;
}  // namespace DataCacheLocalNS
class OnlineCheckerService;
class OnlineDateSettings;
class PingProxyService;

enum class ONLINE_DATE_SOURCE : int { SYNCED = 0, EMULATED = 1, LOCAL_FALLBACK = 2 };

struct OnlineTimeResult {
    enum class Result : int { SUCCESS = 0, FAILED = 1 };
    Result resultCode = Result::FAILED;
    rt::TimeSpan timespan;  // the offset server - device
};

class OnlineDateService : public ADateService, public IServiceTimeoutOverride {
public:
    static constexpr const char* DIFF_TIME_SPAN_KEY = "OnlineDateService.DiffTimeSpan";
    static constexpr const char* LAST_DATE_UTC_KEY = "OnlineDataService.LastDateUtc";
    static constexpr const char* ContextSetterKey = "OnlineDateService";
    static constexpr int DebugStateClockTimeout = 2;  // seconds
    static constexpr int DebugStatePollMs = 10;
    // A server date further than this from the device clock is taken for a broken answer.
    static constexpr int MaxServerClockDifferenceDays = 365;

    OnlineDateService();
    ~OnlineDateService() override;

    // The analytics hub (when there is one), the local store, the ping and the online checker.
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    int InitTimeoutDelay() override { return -1; }
    // Throws rt::InvalidOperationException without the settings object. Fails only when no offset
    // was stored and the first update leaves none (with _forceOnlineSyncOnFirstSession).
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    rt::Task<void> UpdateRealTime() override { return UpdateRealTime(false); }
    // Starts an attempt or joins the one in flight. An attempt that ended with an error is
    // forgotten like any other, so the next update starts afresh.
    rt::Task<void> UpdateRealTime(bool allowProxyCache);

    ONLINE_DATE_SOURCE OnlineDateSource() const { return _onlineDateSource; }
    bool HasOnlineTime() const { return _onlineDateSource == ONLINE_DATE_SOURCE::SYNCED; }

    static EventHandlers<>& OnlineTimeUpdateStartedEvent();
    static EventHandlers<>& OnlineTimeBackgroundEvent();
    static EventHandlers<const OnlineTimeResult&>& OnlineTimeUpdateEndedEvent();

    // The engine's and the online checker's notifications.
    void ApplicationOnfocusChanged(bool hasFocus);
    void OnOnlineStatusChanged(OnlineStatus status);

protected:
    rt::DateTime GetLastDateUtc() override;
    void SetLastDateUtc(rt::DateTime value) override;

private:
    rt::Task<void> Attempt(bool allowProxyCache);
    rt::Task<void> OnlineStep(bool allowProxyCache);
    rt::Task<std::string> ReadDateHeader(bool allowProxyCache);
    // The server's instant when the header is usable.
    std::optional<rt::DateTime> ParseServerDate(const std::string& header) const;
    bool UpdatesAutomatically() const;
    void StartBackgroundUpdate();

    std::optional<rt::TimeSpan> GetOffset();
    void SetOffset(std::optional<rt::TimeSpan> offset);

    std::shared_ptr<OnlineDateSettings> _settings;
    IService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _localStore = nullptr;
    PingProxyService* _pingProxy = nullptr;
    OnlineCheckerService* _onlineChecker = nullptr;
    ONLINE_DATE_SOURCE _onlineDateSource = ONLINE_DATE_SOURCE::EMULATED;
    std::optional<rt::TimeSpan> _cachedTimeSpan;
    std::optional<rt::DateTime> _cachedLastDateUtc;
    rt::Task<void> _updateOnlineTimeTask;
    int _statusHandlerId = 0;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> _focusHook;
};

}  // namespace Quorim
