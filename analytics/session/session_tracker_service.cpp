/*
 * Keeps two stored records, the player's activity and the static data, and feeds analytics with
 * session, install and play-time figures drawn from them. AsyncInit sets the order: take the
 * services, convert older stored data, load or create the records, note the play-time baseline,
 * then attach to the hub and the events and open a session. Later focus reports and forced
 * sessions pass through ResetSessionData to UpdateSessionData, which renews the id and the count.
 * Play time is recomputed from the game timer and two marks, not accumulated. Records are loaded
 * from the local store but saved through the cloud cache when there is one.
 */
#include "analytics/session/session_tracker_service.h"

#include <algorithm>
#include <limits>

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/session/session_events.h"
#include "data/game_timer/game_timer_service.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "data/online/online_date_service.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/guid.h"
#include "platform/runtime/type_registry.h"
#include "services/application_id/application_id_service.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

using DataCacheLocalNS::DataCacheLocal;

namespace {

// Keys of the older storage layout. They are only read here, by MigrateLegacyActivity; renaming
// one would make its figure fall back to the default for players who still have the old data.
constexpr const char* LEGACY_INSTALL_DATE = "DateUtilitiesInstallDate";
constexpr const char* LEGACY_SESSION_NUMBER = "SessionNumberDataCache";
constexpr const char* LEGACY_TOTAL_PLAYTIME = "TotalPlaytimeDataCache";

// The "s" pattern with the invariant culture gives text that sorts by time and does not vary with
// the device language. It carries no zone marker, so callers that want one append "Z".
std::string Sortable(const rt::DateTime& date) { return date.ToString("s", rt::Culture::Invariant()); }

void Add(AnalyticsObject& record, const char* key, const rt::Value& value) {
    ParametersListExtensions::AddParameter(record.Parameters, key, value, MODE::KEEP_NEW);
}

}  // namespace

// The focus callback and the forced-session handler both point at this object, so they must be
// gone before it is. The game timer has to be alive still if the tracker is subscribed at this
// point.
SessionTrackerService::~SessionTrackerService() { Subscribe(false); }

std::vector<const rt::TypeInfo*> SessionTrackerService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types = {&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<ApplicationIdService>(),
                                              &rt::TypeOf<DataCacheLocal>(), &rt::TypeOf<OnlineDateService>(),
                                              &rt::TypeOf<GameTimer::GameTimerService>()};
    // The records go through the cloud save when the program runs one (its fetch must come first).
    if (ServicesManager::Instance().GetService<DataCache>(true)) types.push_back(&rt::TypeOf<DataCache>());
    return types;
}

void SessionTrackerService::TakeDependencies() {
    // Dependencies given through UseDependencies are kept whole: a pointer left null there stays
    // null and is not filled in from the registry.
    if (depsGiven_) return;
    auto& registry = ServicesManager::Instance();
    deps_.analytics = registry.GetService<AnalyticsService>();
    deps_.applicationId = registry.GetService<ApplicationIdService>();
    deps_.dataCache = registry.GetService<DataCacheLocal>();
    deps_.onlineDate = registry.GetService<OnlineDateService>();
    deps_.gameTimer = registry.GetService<GameTimer::GameTimerService>();
    if (registry.GetService<DataCache>(true)) {
        deps_.cloud = registry.GetService<DataCache>();
        // A cloud cache without a local store behind it is treated as absent, so the save methods
        // fall through to the local store and the reinstall step is skipped.
        if (deps_.cloud && !deps_.cloud->Local()) deps_.cloud = nullptr;
    }
}

rt::Task<ServiceInitializationResponse::Ptr> SessionTrackerService::AsyncInit() {
    TakeDependencies();
    // The migration comes before the transfer, which does nothing until an activity record exists,
    // and both come before the first load, so that the getters below find converted data.
    MigrateLegacyActivity();
    TransferStaticData();
    // Reached with no record when there is no local store or the load gave nothing. The install
    // then counts from now.
    if (!GetPlayerActivity()) {
        auto created = std::make_shared<PlayerActivity>();
        created->installDateTicks = UtcNow().ToFileTimeUtc();
        SetPlayerActivity(created);
    }
    // This new record is not saved here; UpdateVersionHistory adds the running version to it and
    // saves it.
    if (!GetPlayerStaticData()) _playerStaticData = std::make_shared<PlayerStaticData>();
    UpdateVersionHistory();
    // Must follow the load and precede anything that calls UpdatePlayTime. With the baseline still
    // at 0, the first update would replace the lifetime total with this session's time alone.
    _totalPlayTimeOnVirtualSessionStart = _playerActivity->totalPlaytime;
    // Only once the records exist: a start-up that failed before this point leaves the hub nothing
    // of ours to call.
    if (auto* hub = deps_.analytics) {
        // Play time is refreshed before it is copied, so an event carries the value of the moment.
        // UpdatePlayTime also saves, so each run of this setter writes the activity record.
        hub->AddEventContextSetter(CONTEXT_SETTER_KEY, [this](AnalyticsObject& r) {
            if (!_playerActivity || !_playerStaticData) return;
            UpdatePlayTime();
            Add(r, "session_play_time", static_cast<int>(_currentSessionTime));
            Add(r, "total_play_time", static_cast<int>(_playerActivity->totalPlaytime));
            Add(r, "session_id", _sessionId);
            Add(r, "session_number", _playerActivity->nbSessions);
            Add(r, "install_date", Sortable(GetInstallDateUtc()) + "Z");
            Add(r, "install_version", _playerStaticData->InstallVersion());
        });
        hub->AddUserPropertyContextSetter(CONTEXT_SETTER_KEY, [this](AnalyticsObject& r) {
            if (_playerActivity) Add(r, "session_number", _playerActivity->nbSessions);
        });
    }
    Subscribe(true);
    // Opens the first session of the run. A migrated count of 7 becomes 8 here, and a player
    // without earlier data goes from 0 to 1.
    UpdateSessionData();
    SetUserProperty("install_date", Sortable(GetInstallDateUtc()));
    SetUserProperty("install_version", _playerStaticData->InstallVersion());
    SetUserProperty("install_build", _playerStaticData->InstallBuildNumber());
    // The raised count is saved before the event goes out, and it is raised even when there is no
    // analytics service to tell.
    if (deps_.cloud && deps_.cloud->IsReinstall()) {
        ++_playerStaticData->installCount;
        SaveStaticData();
        if (deps_.analytics) {
            ParamDict parameters;
            parameters["install_count"] = rt::Value(_playerStaticData->installCount);
            deps_.analytics->SendEvent("user_reinstall", 0, &parameters);
        }
    }
    co_return ServiceInitializationResponse::Success();
}

void SessionTrackerService::ResetService() { Subscribe(false); }

void SessionTrackerService::Subscribe(bool subscribe) {
    // Makes repeated calls harmless: ResetService followed by the destructor detaches once, and a
    // second start does not attach twice.
    if (subscribe == subscribed_) return;
    subscribed_ = subscribe;
    // Built the same way for both branches, so that Remove names the same object and method that
    // Add was given.
    const auto forced = ServiceEventHandler::Of(this, &SessionTrackerService::OnForceNewSession);
    if (subscribe) {
        if (deps_.gameTimer) focusHandler_ = deps_.gameTimer->AddOnFocusChanged([this](bool on) { OnAppFocusChanged(on); });
        ServicesManagerEvents::OnForceNewSession().Add(forced);
    } else {
        if (deps_.gameTimer && focusHandler_ >= 0) deps_.gameTimer->RemoveOnFocusChanged(focusHandler_);
        focusHandler_ = -1;
        ServicesManagerEvents::OnForceNewSession().Remove(forced);
    }
}

// ---- Migrations ----

void SessionTrackerService::MigrateLegacyActivity() {
    DataCacheLocal* store = deps_.dataCache;
    // An existing activity record ends the migration, so old values cannot overwrite newer ones on
    // later starts. A new player passes through as well and gets a record with the current time, 0
    // sessions and 0 play time.
    if (!store || store->HasDataKey(PlayerActivity::KEY)) return;
    auto activity = std::make_shared<PlayerActivity>();
    activity->installDateTicks = store->GetLong(LEGACY_INSTALL_DATE, UtcNow().ToFileTimeUtc());
    activity->nbSessions = store->GetInt(LEGACY_SESSION_NUMBER, 0);
    activity->totalPlaytime = store->GetFloat(LEGACY_TOTAL_PLAYTIME, 0);
    if (deps_.cloud)
        deps_.cloud->SetObject(PlayerActivity::KEY, activity, true, true, false);
    else
        store->SetObject(PlayerActivity::KEY, activity, true);
}

void SessionTrackerService::TransferStaticData() {
    DataCacheLocal* store = deps_.dataCache;
    // Runs only for a player who has an activity record but no static record yet; the static key
    // it writes keeps later starts out.
    if (!store || !store->HasDataKey(PlayerActivity::KEY) || store->HasDataKey(PlayerStaticData::KEY)) return;
    DRAVLOG_INFO("Transferring static datas.");
    auto activity = GetPlayerActivity();
    if (!activity) return;
    auto data = std::make_shared<PlayerStaticData>();
    // Copies each version once and keeps the order of first appearance: A, B, A becomes A, B. This
    // is stricter than UpdateVersionHistory, which drops only neighbouring repeats.
    for (const auto& v : activity->versionsHistory)
        if (std::find(data->versionHistory.begin(), data->versionHistory.end(), v) == data->versionHistory.end())
            data->versionHistory.push_back(v);
    DRAVLOG_INFO("playerActivity.versionsHistory.Count:" + std::to_string(activity->versionsHistory.size()) +
                 " - versionSet.Count:" + std::to_string(data->versionHistory.size()));
    data->installDateTicks = activity->installDateTicks;
    if (deps_.cloud)
        deps_.cloud->SetObject(PlayerStaticData::KEY, data, true, true, false);
    else
        store->SetObject(PlayerStaticData::KEY, data, true);
    // Kept in memory so that AsyncInit goes on with this very record. The history then leaves the
    // activity record, and the emptied list is stored by the SaveActivity call in
    // UpdateSessionData.
    _playerStaticData = data;
    activity->versionsHistory.clear();
}

void SessionTrackerService::UpdateVersionHistory() {
    auto& history = _playerStaticData->versionHistory;
    // Collapses runs of equal neighbours: A, A, B, A becomes A, B, A, so a return to an earlier
    // version stays visible. The first entry is always kept.
    if (history.size() > 1) {
        std::vector<FullVersion> kept{history.front()};
        for (size_t i = 1; i < history.size(); ++i)
            if (!(history[i] == history[i - 1])) kept.push_back(history[i]);
        history = std::move(kept);
    }
    if (deps_.applicationId) {
        const FullVersion current{deps_.applicationId->Version(), deps_.applicationId->BuildNumber()};
        // Compares with the newest entry only, so starting the same version and build again adds
        // nothing.
        if (history.empty() || !(history.back() == current)) history.push_back(current);
    }
    SaveStaticData();
}

// ---- Sessions and play time ----

void SessionTrackerService::UpdateSessionData() {
    _sessionId = rt::Guid::NewGuid().ToString("N");
    ++_playerActivity->nbSessions;
    _sessionStartDate = UtcNow();
    // Saved at once, so the session is counted even if the run ends before any play-time update.
    SaveActivity();
    SetUserProperty("nb_sessions", _playerActivity->nbSessions);
    SetUserProperty("last_session_date", Sortable(_sessionStartDate) + "Z");
}

void SessionTrackerService::UpdatePlayTime() {
    if (!_playerActivity) return;  // not started
    // The timer covers the whole run, so the time of earlier sessions is taken off. With 900 s on
    // the timer, 700 s before this session and a baseline of 5000 s, the session is 200 s and the
    // total 5200 s. Setting the total rather than adding to it makes repeated calls harmless.
    const float played = deps_.gameTimer ? deps_.gameTimer->GetPlaytimeSinceReset() : 0.0f;
    _currentSessionTime = played - _timeOfPreviousVirtualSessions;
    _playerActivity->totalPlaytime = _currentSessionTime + _totalPlayTimeOnVirtualSessionStart;
    SaveActivity();
}

void SessionTrackerService::OnAppFocusChanged(bool focusIsOn) {
    const Focus state = focusIsOn ? Focus::ON : Focus::OFF;
    // Drops repeated reports of one state. The initial UNKNOWN differs from both, so the first
    // report passes whichever it is.
    if (state == _lastFocusState) return;
    _lastFocusState = state;
    // Real time is needed for the absence, since the game timer stands still while the application
    // is out of focus.
    const double now = rt::Clock::Current().RealtimeSinceStartup();
    if (!focusIsOn) {
        _realTimeSinceStartupAtLostFocus = now;
        UpdatePlayTime();
    } else if (_realTimeSinceStartupAtLostFocus > 0 &&
               now - _realTimeSinceStartupAtLostFocus >= BACKGROUND_TIMEOUT_SECONDS) {
        ResetSessionData("background_timeout");
        _realTimeSinceStartupAtLostFocus = -1;
    }
    // Raised last, so on a return after the timeout listeners hear of the session restart before
    // the focus change.
    SessionEvents::TriggerFocusChanged(focusIsOn);
}

void SessionTrackerService::ResetSessionData(const std::string& reason) {
    if (!_playerActivity) return;  // not started
    // Both marks move together: the timer's present value becomes the new zero and the lifetime
    // total the new baseline. With 900 s and 5200 s here, a timer at 930 s later gives a session
    // of 30 s and a total of 5230 s.
    _timeOfPreviousVirtualSessions = deps_.gameTimer ? deps_.gameTimer->GetPlaytimeSinceReset() : 0.0f;
    _totalPlayTimeOnVirtualSessionStart = _playerActivity->totalPlaytime;
    UpdateSessionData();
    SessionEvents::TriggerSessionRestart(reason);
}

void SessionTrackerService::OnForceNewSession() { ResetSessionData("reset_services"); }

int SessionTrackerService::GetSessionPlayTime() {
    UpdatePlayTime();
    return static_cast<int>(_currentSessionTime);
}

int SessionTrackerService::GetTotalPlayTime() {
    UpdatePlayTime();
    return _playerActivity ? static_cast<int>(_playerActivity->totalPlaytime) : 0;
}

// ---- Records ----

int SessionTrackerService::SessionNumber() const { return _playerActivity ? _playerActivity->nbSessions : 0; }

const std::vector<FullVersion>& SessionTrackerService::VersionHistory() const {
    // A static empty list, so the returned reference stays valid when there is no record.
    static const std::vector<FullVersion> none;
    return _playerStaticData ? _playerStaticData->versionHistory : none;
}

std::shared_ptr<PlayerActivity> SessionTrackerService::GetPlayerActivity() {
    // Loads on first use and then keeps the shared object, so callers and the tracker work on the
    // same record.
    if (!_playerActivity && deps_.dataCache)
        _playerActivity = deps_.dataCache->GetObject<std::shared_ptr<PlayerActivity>>(PlayerActivity::KEY, nullptr, true);
    return _playerActivity;
}

void SessionTrackerService::SetPlayerActivity(std::shared_ptr<PlayerActivity> activity) {
    // A null activity is not written. The stored record stays, and the next GetPlayerActivity
    // loads it again.
    _playerActivity = std::move(activity);
    SaveActivity();
}

std::shared_ptr<PlayerStaticData> SessionTrackerService::GetPlayerStaticData() {
    if (!_playerStaticData && deps_.dataCache)
        _playerStaticData =
            deps_.dataCache->GetObject<std::shared_ptr<PlayerStaticData>>(PlayerStaticData::KEY, nullptr, true);
    return _playerStaticData;
}

void SessionTrackerService::SetPlayerStaticData(std::shared_ptr<PlayerStaticData> data) {
    _playerStaticData = std::move(data);
}

// Cloud-saved when the cloud save runs; the keys and the stored form stay those of the local store.
void SessionTrackerService::SaveActivity() {
    if (!_playerActivity) return;
    if (deps_.cloud)
        deps_.cloud->SetObject(PlayerActivity::KEY, _playerActivity, true, true, false);
    else if (deps_.dataCache)
        deps_.dataCache->SetObject(PlayerActivity::KEY, _playerActivity, true);
}

void SessionTrackerService::SaveStaticData() {
    if (!_playerStaticData) return;
    if (deps_.cloud)
        deps_.cloud->SetObject(PlayerStaticData::KEY, _playerStaticData, true, true, false);
    else if (deps_.dataCache)
        deps_.dataCache->SetObject(PlayerStaticData::KEY, _playerStaticData, true);
}

rt::DateTime SessionTrackerService::GetInstallDateUtc() {
    auto data = GetPlayerStaticData();
    return data ? data->InstallDateUtc() : rt::DateTime::MinValue();
}

rt::DateTime SessionTrackerService::GetInstallDate() {
    auto data = GetPlayerStaticData();
    return data ? data->InstallDate() : rt::DateTime::MinValue();
}

int SessionTrackerService::GetDaysSinceInstall() {
    // Counts calendar days, not spans of 24 hours: installed at 23:50 and asked at 00:10 the next
    // day gives 1.
    return static_cast<int>((Now().Date() - GetInstallDate().Date()).Ticks() / rt::TimeSpan::TicksPerDay);
}

int SessionTrackerService::GetMillisecondsTimeSinceInstall() {
    // Worked out in 64 bits and capped before the cast, because an int holds only about 24.8 days
    // of milliseconds.
    const std::int64_t ms = (UtcNow() - GetInstallDateUtc()).Ticks() / rt::TimeSpan::TicksPerMillisecond;
    return static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
}

rt::DateTime SessionTrackerService::UtcNow() const {
    return deps_.onlineDate ? deps_.onlineDate->UtcNow() : rt::DateTime::UtcNow();
}

rt::DateTime SessionTrackerService::Now() const {
    return deps_.onlineDate ? deps_.onlineDate->Now() : rt::DateTime::Now();
}

void SessionTrackerService::SetUserProperty(const std::string& name, const rt::Value& value) {
    // Without an analytics service the value is dropped, not kept for later.
    if (deps_.analytics) deps_.analytics->SetUserProperty(name, value);
}

}  // namespace Quorim::Analytics
