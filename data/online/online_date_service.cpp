/*
 * Keeps a date that runs on the device clock shifted by a server offset, and refreshes that offset
 * through the connectivity ping. AsyncInit restores what the store holds; UpdateRealTime then runs
 * Attempt, which goes through OnlineStep, ReadDateHeader and ParseServerDate. A usable header ends
 * in SetLastDateUtc and SetOffset, which write both the cached member and the local store. Without
 * one, Attempt works with whatever GetOffset still finds. Focus and online-status notifications
 * start further attempts until the source is SYNCED. OnlineStep and ReadDateHeader rely on
 * _settings, which AsyncInit sets.
 */
#include "data/online/online_date_service.h"

#include <exception>
#include <limits>
#include <utility>

#include "backend/connectivity/online_checker_service.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "data/local/application_events_hook.h"
#include "data/local/data_cache_local.h"
#include "data/online/online_date_settings.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/date_time_offset.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim {
namespace {

using DataCacheLocalNS::DataCacheLocal;

// What the store holds under a key with no value.
constexpr std::int64_t kNoValue = std::numeric_limits<std::int64_t>::min();

// These strings are sent to analytics as "online_date_source", so changing one changes the
// reported data.
const char* SourceName(ONLINE_DATE_SOURCE source) {
    switch (source) {
        case ONLINE_DATE_SOURCE::SYNCED: return "SYNCED";
        case ONLINE_DATE_SOURCE::EMULATED: return "EMULATED";
        case ONLINE_DATE_SOURCE::LOCAL_FALLBACK: return "LOCAL_FALLBACK";
    }
    return "";
}

}  // namespace

OnlineDateService::OnlineDateService() = default;

// The status handler captures this, so it has to be removed before the object goes; an id of 0
// means none is registered.
OnlineDateService::~OnlineDateService() {
    if (_onlineChecker && _statusHandlerId) _onlineChecker->OnOnlineStatusChanged.Remove(_statusHandlerId);
}

// The three events are function-local statics: each is built on first use and shared by all
// instances, so its handlers outlive any one service.
EventHandlers<>& OnlineDateService::OnlineTimeUpdateStartedEvent() {
    static EventHandlers<> event;
    return event;
}
EventHandlers<>& OnlineDateService::OnlineTimeBackgroundEvent() {
    static EventHandlers<> event;
    return event;
}
EventHandlers<const OnlineTimeResult&>& OnlineDateService::OnlineTimeUpdateEndedEvent() {
    static EventHandlers<const OnlineTimeResult&> event;
    return event;
}

std::vector<const rt::TypeInfo*> OnlineDateService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types = AnalyticsDependency();
    types.push_back(&rt::TypeOf<DataCacheLocal>());
    types.push_back(&rt::TypeOf<PingProxyService>());
    types.push_back(&rt::TypeOf<OnlineCheckerService>());
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> OnlineDateService::AsyncInit() {
    _settings = OnlineDateSettings::Instance();
    // Missing settings end the initialization with an exception rather than a Failure response.
    if (!_settings) {
        throw rt::InvalidOperationException(std::string("Config not found at ") + OnlineDateSettings::kFolderPath + "/" +
                                            OnlineDateSettings::kFileName);
    }
    ServicesManager& services = ServicesManager::Instance();
    _analytics = FindAnalyticsService();
    _localStore = services.GetService<DataCacheLocal>();
    _pingProxy = services.GetService<PingProxyService>();
    _onlineChecker = services.GetService<OnlineCheckerService>();

    // Start from what the last run left: the local date with the stored offset, the UTC date from
    // the stored last date plus the real time since start-up.
    const std::optional<rt::TimeSpan> storedOffset = GetOffset();
    // _lastSeconds and _lastDate form a pair, the date and the start-up clock reading at which it
    // was true, and must be set together.
    if (storedOffset) {
        _lastSeconds = RealtimeSinceStartup();
        _lastDate = rt::DateTime::Now() + *storedOffset;
    }
    // Zero places the stored UTC date at the moment of start-up. If the stored date is 10:00 and
    // the application has run for 30 seconds, UTC time reads 10:00:30.
    if (_localStore && _localStore->GetLong(LAST_DATE_UTC_KEY, kNoValue) != kNoValue) _lastSecondsUtc = 0;

    // Added before the check for manual updates, so events carry the online date in both modes.
    // The date is computed when the setter is called, not here.
    AddEventContextSetter(_analytics, ContextSetterKey, [this](AnalyticsAttributeList& parameters) {
        const std::string date = FormatRecordDate(GetUtcDateAtSecondsSinceStartup(RealtimeSinceStartup(), false));
        ParametersListExtensions::AddParameter(parameters, "online_date", date, MODE::KEEP_NEW);
        ParametersListExtensions::AddParameter(parameters, "online_date_source", SourceName(_onlineDateSource),
                                               MODE::KEEP_NEW);
    });
    // In MANUAL mode initialization succeeds even with no offset, and neither the status handler
    // nor the focus hook is installed.
    if (!UpdatesAutomatically()) co_return ServiceInitializationResponse::Success();

    if (_onlineChecker) {
        _statusHandlerId = _onlineChecker->OnOnlineStatusChanged.Add([this](OnlineStatus s) { OnOnlineStatusChanged(s); });
    }
    _focusHook = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "OnlineDateService", [this](bool hasFocus) { ApplicationOnfocusChanged(hasFocus); }, [] {});

    // Without a stored offset there is nothing to date from, so initialization waits for the first
    // attempt and accepts a cached proxy answer. Attempt normally leaves at least a zero offset,
    // which makes this a success.
    if (!storedOffset) {
        co_await UpdateRealTime(true);
        co_return GetOffset() ? ServiceInitializationResponse::Success() : ServiceInitializationResponse::Failure();
    }
    // A stored offset is good enough to start with, so the refresh runs without being awaited.
    StartBackgroundUpdate();
    co_return ServiceInitializationResponse::Success();
}

void OnlineDateService::ResetService() {
    if (_onlineChecker && _statusHandlerId) _onlineChecker->OnOnlineStatusChanged.Remove(_statusHandlerId);
    // Clearing the id keeps the destructor from removing the same handler a second time.
    _statusHandlerId = 0;
    _focusHook.reset();
}

bool OnlineDateService::UpdatesAutomatically() const {
    return _settings && _settings->_serviceUpdateState == OnlineDateSettings::ServiceUpdateStateEnum::AUTOMATIC;
}

void OnlineDateService::StartBackgroundUpdate() { TasksExtensions::HandleBackgroundException(UpdateRealTime(false)); }

void OnlineDateService::ApplicationOnfocusChanged(bool hasFocus) {
    // Once the source is SYNCED, focus changes neither start an attempt nor raise the background
    // event. A run that only has a stored offset stays EMULATED and so keeps trying on each
    // return.
    if (!UpdatesAutomatically() || HasOnlineTime()) return;
    if (hasFocus) {
        StartBackgroundUpdate();
    } else {
        OnlineTimeBackgroundEvent().Invoke();
    }
}

void OnlineDateService::OnOnlineStatusChanged(OnlineStatus status) {
    if (!UpdatesAutomatically() || HasOnlineTime()) return;
    if (status == OnlineStatus::ONLINE) StartBackgroundUpdate();
}

rt::Task<void> OnlineDateService::UpdateRealTime(bool allowProxyCache) {
    // A caller that joins a running attempt gets that attempt's proxy cache choice; its own
    // allowProxyCache is ignored.
    if (!_updateOnlineTimeTask) _updateOnlineTimeTask = Attempt(allowProxyCache);
    // The local copy keeps this caller tied to the attempt it awaits, even if the member is
    // replaced meanwhile.
    const rt::Task<void> update = _updateOnlineTimeTask;
    try {
        co_await update;
    } catch (...) {
        // Several callers may await the same attempt, and one that resumes earlier may already
        // have started another. The comparison makes sure only the finished attempt is cleared,
        // not its successor.
        if (_updateOnlineTimeTask == update) _updateOnlineTimeTask = {};
        throw;
    }
    if (_updateOnlineTimeTask == update) _updateOnlineTimeTask = {};
}

rt::Task<void> OnlineDateService::Attempt(bool allowProxyCache) {
    OnlineTimeUpdateStartedEvent().Invoke();
    bool online = false;
    if (_onlineChecker) online = co_await _onlineChecker->IsOnline();
    if (online) {
        // Errors of the online step are logged and dropped so that the stored offset can still be
        // applied below. An exception from IsOnline above is not caught here and reaches the
        // callers of UpdateRealTime.
        try {
            co_await OnlineStep(allowProxyCache);
        } catch (const std::exception& e) {
            Logging::DravLog::Exception(e);
        }
    }
    const std::optional<rt::TimeSpan> offset = GetOffset();
    if (!offset) {
        OnlineTimeUpdateEndedEvent().Invoke(OnlineTimeResult{OnlineTimeResult::Result::FAILED, rt::TimeSpan::Zero()});
        // With this setting nothing is stored, GetOffset stays empty, and AsyncInit reports
        // Failure.
        if (_settings && _settings->_forceOnlineSyncOnFirstSession) co_return;
        // The zero offset is stored as well, so the next attempt or run finds an offset and takes
        // the path below instead of this one.
        SetOffset(rt::TimeSpan::Zero());
        SyncFromDeviceClock();
        _onlineDateSource = ONLINE_DATE_SOURCE::LOCAL_FALLBACK;
        TriggerOnTimeUpdated();
        co_return;
    }
    // The UTC base is left alone: it holds the server time after a successful step, and otherwise
    // goes on from the stored last date.
    _lastSeconds = RealtimeSinceStartup();
    _lastDate = rt::DateTime::Now() + *offset;
    TriggerOnTimeUpdated();
    // SUCCESS here means that an offset is available, be it fresh or stored; HasOnlineTime tells
    // whether a server date was accepted.
    OnlineTimeUpdateEndedEvent().Invoke(OnlineTimeResult{OnlineTimeResult::Result::SUCCESS, *offset});
}

rt::Task<void> OnlineDateService::OnlineStep(bool allowProxyCache) {
    using DebugState = OnlineDateSettings::DebugStateEnum;
    const double start = RealtimeSinceStartup();
    // Polls every 10 ms until the debug state changes or 2 seconds have passed. If it is still
    // WAITING_FOR_CLOCK after that, neither check below matches and the real ping is made.
    while (_settings->_debugState == DebugState::WAITING_FOR_CLOCK &&
           RealtimeSinceStartup() - start < DebugStateClockTimeout) {
        co_await rt::Delay(DebugStatePollMs);
    }
    if (_settings->_debugState == DebugState::FAILURE) {
        // Erases the stored offset too, which sends Attempt down its branch for a missing offset.
        SetOffset(std::nullopt);
        co_return;
    }
    if (_settings->_debugState == DebugState::SUCCESS) {
        // Simulates agreement with the server by a zero offset. The source is left as it was, so
        // HasOnlineTime does not become true through this.
        SetOffset(rt::TimeSpan::Zero());
        co_return;
    }
    const std::string header = co_await ReadDateHeader(allowProxyCache);
    const std::optional<rt::DateTime> server = ParseServerDate(header);
    // Returning early leaves the previous offset and UTC date untouched.
    if (!server) co_return;
    SetLastDateUtc(*server);
    _lastSecondsUtc = RealtimeSinceStartup();
    // The sign matters, as Attempt adds the offset to the device time: server 12:05 against device
    // 12:00 stores +5 minutes, and the device's 12:00 is then dated 12:05.
    SetOffset(*server - rt::DateTime::UtcNow());
    _onlineDateSource = ONLINE_DATE_SOURCE::SYNCED;
}

std::optional<rt::DateTime> OnlineDateService::ParseServerDate(const std::string& header) const {
    // Empty is how ReadDateHeader reports that it got no answer, so it is not logged as an error.
    if (header.empty()) return std::nullopt;
    const std::optional<rt::DateTimeOffset> parsed = rt::DateTimeOffset::Parse(header);
    if (!parsed) {
        Logging::DravLog::Error("[OnlineDateService] Unreadable server date: " + header);
        return std::nullopt;
    }
    const rt::DateTime server = parsed->UtcDateTime();
    const rt::TimeSpan difference = server - rt::DateTime::UtcNow();
    const rt::TimeSpan limit = rt::TimeSpan::FromDays(MaxServerClockDifferenceDays);
    // Both directions are tested because the device clock may be ahead or behind. A difference of
    // exactly 365 days still passes.
    if (difference > limit || difference < -limit) {
        Logging::DravLog::Error("[OnlineDateService] Server date too far from the device clock: " + header);
        return std::nullopt;
    }
    return server;
}

rt::Task<std::string> OnlineDateService::ReadDateHeader(bool allowProxyCache) {
    const int retries = _settings->_onlineCheckRetryCount;
    // The count is of retries, not pings: with 3 retries and a 200 ms delay there are up to four
    // pings and 600 ms of waiting. Connectivity is asked again each round, and going offline ends
    // the loop at once.
    for (int retry = 0;; ++retry) {
        if (!_onlineChecker || !_pingProxy) co_return std::string();
        const bool online = co_await _onlineChecker->IsOnline();
        if (!online) co_return std::string();
        if (retry > 0) co_await rt::Delay(_settings->_delayBetweenRetries);
        // A cached answer is taken as it is on the first try only.
        const PingResponse::Ptr response = co_await _pingProxy->PingAsync(allowProxyCache && retry == 0);
        // A successful ping ends the loop whatever its "Date" header holds; only failed pings are
        // repeated.
        if (response->Result == PingResult::Success) co_return response->Header("Date");
        if (retry >= retries) co_return std::string();
    }
}

std::optional<rt::TimeSpan> OnlineDateService::GetOffset() {
    if (_cachedTimeSpan) return _cachedTimeSpan;
    if (!_localStore) return std::nullopt;
    const std::int64_t stored = _localStore->GetLong(DIFF_TIME_SPAN_KEY, kNoValue);
    // The absence of a value is not cached, so the store is asked again on the next call.
    if (stored == kNoValue) return std::nullopt;
    _cachedTimeSpan = rt::TimeSpan(stored);
    return _cachedTimeSpan;
}

void OnlineDateService::SetOffset(std::optional<rt::TimeSpan> offset) {
    _cachedTimeSpan = offset;
    // Offsets are stored as raw ticks. An empty offset is written as kNoValue, which GetOffset
    // reads back as none.
    if (_localStore) _localStore->SetLong(DIFF_TIME_SPAN_KEY, offset ? offset->Ticks() : kNoValue);
}

rt::DateTime OnlineDateService::GetLastDateUtc() {
    if (_cachedLastDateUtc) return *_cachedLastDateUtc;
    if (_localStore) {
        const std::int64_t stored = _localStore->GetLong(LAST_DATE_UTC_KEY, kNoValue);
        if (stored != kNoValue) {
            try {
                // The stored number is a Windows file time, not ticks like the offset, and must
                // match what SetLastDateUtc writes.
                _cachedLastDateUtc = rt::DateTime::FromFileTimeUtc(stored);
                return *_cachedLastDateUtc;
            } catch (const std::out_of_range&) {
                // A value no run could have written: read as no date.
            }
        }
    }
    return ADateService::GetLastDateUtc();
}

void OnlineDateService::SetLastDateUtc(rt::DateTime value) {
    ADateService::SetLastDateUtc(value);
    // GetLastDateUtc prefers this cached value, so it has to change together with the base class
    // and the store.
    _cachedLastDateUtc = value;
    if (_localStore) _localStore->SetLong(LAST_DATE_UTC_KEY, value.ToFileTimeUtc());
}

}  // namespace Quorim
