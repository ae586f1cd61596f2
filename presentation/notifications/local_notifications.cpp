/*
 * Collects notifications from the registered schedulers, lets remote settings change the list, and
 * hands the result to the platform in firing order. The controller base drives this flow from a
 * single clock reading, while its subclasses supply the platform steps for permission, scheduling,
 * cancelling and reading the notification that opened the app. Metadata stored under the
 * platform's id at scheduling time is looked up again on opening and merged into the analytics
 * event. The settings instance must be set first, because access through Required throws without
 * it.
 */
#include "presentation/notifications/local_notifications.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "analytics/bridges/neighbours/remote_sections.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/local_notifications.h"
#include "platform/engine/native_bridge.h"
#include "platform/engine/permission.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/task_errors.h"
#include "services/config/kept_settings.h"
#include "platform/runtime/guid.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"
#include "services/logging/drav_log.h"

namespace Quorim::Notifications {

using Logging::DravLog;

namespace {

// ParseUnit matches against these names too, so changing one also changes which remote text is
// accepted.
const char* UnitName(TIME_UNITS unit) {
    switch (unit) {
        case TIME_UNITS::Seconds: return "Seconds";
        case TIME_UNITS::Minutes: return "Minutes";
        case TIME_UNITS::Hours: return "Hours";
        case TIME_UNITS::Days: return "Days";
        case TIME_UNITS::Months: return "Months";
        case TIME_UNITS::Years: return "Years";
        case TIME_UNITS::None: return "None";
    }
    return "Seconds";
}

// Ignores case, so "minutes" and "MINUTES" both match. The loop relies on the units being numbered
// 0 to 6; a unit numbered higher would not be recognised. Unknown text gives nullopt and leaves
// the fallback to the caller.
std::optional<TIME_UNITS> ParseUnit(const std::string& text) {
    std::string lower(text);
    // The unsigned char parameter is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (int i = 0; i <= 6; ++i) {
        std::string name = UnitName(static_cast<TIME_UNITS>(i));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == lower) return static_cast<TIME_UNITS>(i);
    }
    return std::nullopt;
}

// Zero ticks stand for a date that was not given.
bool IsZero(const rt::DateTime& d) { return d.Ticks() == 0; }

std::string Text(const std::optional<std::string>& v) { return v.value_or(""); }

// Why a notification whose date the calendar cannot hold is not scheduled.
std::string DelayOutOfRange(std::int32_t duration, TIME_UNITS unit) {
    return "a delay of " + std::to_string(duration) + " " + UnitName(unit) + " is out of range";
}

// An absent text becomes a default value instead of an empty string, so events can tell the two
// apart.
rt::Value OptionalText(const std::optional<std::string>& v) { return v ? rt::Value(*v) : rt::Value(); }

// Keys the resume event sets itself; metadata may not give them again.
bool IsReservedKey(const std::string& key) {
    // Must match the keys that CheckAppResumedFromNotification sets before merging metadata, since
    // its insert_or_assign would otherwise let metadata replace them.
    return key == "notif" || key == "notification_id" || key == "notification_time";
}

}  // namespace

// May give null; Required is the variant that throws instead.
std::shared_ptr<LocalNotificationsSettings> LocalNotificationsSettings::Instance() {
    return KeptSettings<LocalNotificationsSettings>::Get();
}

void LocalNotificationsSettings::SetInstance(std::shared_ptr<LocalNotificationsSettings> settings) {
    KeptSettings<LocalNotificationsSettings>::Set(std::move(settings));
}

std::shared_ptr<LocalNotificationsSettings> LocalNotificationsSettings::Required() {
    auto settings = Instance();
    if (!settings)
        throw rt::NullReferenceException("Object reference not set to an instance of an object (LocalNotificationsSettings)");
    return settings;
}

namespace {

// The controllers run only once the service has started, which needs the asset (kept from then on).
LocalNotificationsSettings& Settings() { return *LocalNotificationsSettings::Required(); }

}  // namespace

// ---- Notif ----

Notif::Notif(std::int32_t duration, TIME_UNITS timeUnit, std::string title, std::string message,
             std::optional<std::string> callbackData)
    : fixedDate(false), duration(duration), timeUnit(timeUnit), title(std::move(title)), message(std::move(message)),
      callbackData(std::move(callbackData)) {}

// Setting fixedDate makes FireTime, GetTriggerDate and GetTriggerDelay use the date and ignore
// duration and unit.
Notif::Notif(rt::DateTime date, std::string title, std::string message, std::optional<std::string> callbackData)
    : fixedDate(true), date(date), title(std::move(title)), message(std::move(message)),
      callbackData(std::move(callbackData)) {}

// The default is filled in when asked for, so the stored title stays empty and ToString shows it
// that way.
std::string Notif::TitleOrDefault() const {
    return title.empty() ? Settings().notifTitle : title;
}

// Adds the duration to the current clock by the calendar, so a month has its real length here,
// unlike in GetDelay. Seconds and None share the default case. An out-of-range result is not
// caught here; FireTime handles that.
rt::DateTime Notif::GetDate() const {
    const rt::DateTime now = rt::DateTime::Now();
    switch (timeUnit) {
        case TIME_UNITS::Minutes: return now.AddMinutes(duration);
        case TIME_UNITS::Hours: return now.AddHours(duration);
        case TIME_UNITS::Days: return now.AddDays(duration);
        case TIME_UNITS::Months: return now.AddMonths(duration);
        case TIME_UNITS::Years: return now.AddYears(duration);
        default: return now.AddSeconds(duration);
    }
}

rt::DateTime Notif::GetTriggerDate() const { return fixedDate ? date : GetDate(); }

// Gives the delay in seconds and ignores fixedDate; GetTriggerDelay deals with fixed dates before
// calling it.
std::int64_t Notif::GetDelay() const {
    // Widened before multiplying: 1000 months are 2,592,000,000 seconds, more than 32 signed bits
    // can hold.
    const std::int64_t count = duration;
    switch (timeUnit) {
        case TIME_UNITS::Minutes: return count * 60;
        case TIME_UNITS::Hours: return count * 3600;
        case TIME_UNITS::Days: return count * 86400;
        // A month counts as 30 days, so 2 months are 5,184,000 seconds whatever the calendar says.
        case TIME_UNITS::Months: return count * 2592000;
        case TIME_UNITS::Years: {
            // Years are measured as a calendar span from now, so leap days count. One reading
            // serves both ends; two readings would add the time between them to the span.
            const rt::DateTime now = rt::DateTime::Now();
            return (now.AddYears(duration) - now).Ticks() / rt::TimeSpan::TicksPerSecond;
        }
        default: return count;
    }
}

// A fixed date is returned as it stands, even when past; the filter in GetNotificationsToSchedule
// deals with those. Otherwise the delay is added to base, so 2 minutes give base plus 120,000 ms.
// When a date step throws out_of_range the answer is nullopt, which callers treat as a refusal of
// this one notification.
std::optional<rt::DateTime> Notif::FireTime(rt::DateTime base) const {
    if (fixedDate) return date;
    try {
        const rt::DateTime fire = base.AddMilliseconds(GetTriggerDelay(base));
        GetTriggerDate();  // the sent event reports it: it must exist too
        return fire;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

// Milliseconds from now to the trigger. The value is negative for a fixed date already past, and
// the scheduling filter relies on that.
double Notif::GetTriggerDelay(rt::DateTime now) const {
    if (fixedDate) return (date - now).TotalMilliseconds();
    return static_cast<double>(GetDelay()) * 1000.0;
}

std::string Notif::ToString() const {
    const std::string flag = fixedDate ? "True" : "False";
    if (fixedDate)
        return "Date: " + date.ToString() + ", Title: " + title + ", Message: " + message +
               ", CallbackData: " + Text(callbackData) + ", Fixed Date: " + flag;
    return "Duration: " + std::to_string(duration) + ", TimeUnit: " + UnitName(timeUnit) + ", Title: " + title +
           ", Message: " + message + ", CallbackData: " + Text(callbackData) + ", Fixed Date: " + flag;
}

// ---- Remote overrides ----

TIME_UNITS NotificationConfig::TimeUnit() {
    // The text is parsed on first use and the result kept. The flag is set before parsing, so a
    // bad text is logged once and then stays at Seconds. An empty text leaves the field's initial
    // unit.
    if (!_timeUnitRead && !timeUnit.empty()) {
        _timeUnitRead = true;
        if (auto unit = ParseUnit(timeUnit)) {
            _timeUnit = *unit;
        } else {
            DravLog::Error("Failed parsing time unit " + timeUnit);
            _timeUnit = TIME_UNITS::Seconds;
        }
    }
    return _timeUnit;
}

rt::DateTime NotificationConfig::Date() {
    if (IsZero(_date) && !date.empty()) {
        // For a local date the UTC mark is cut off: "2030-01-01T10:00:00.000Z" becomes
        // "2030-01-01T10:00:00", so the clock time is kept instead of being shifted by the zone.
        if (isLocalDate)
            for (size_t at = date.find(".000Z"); at != std::string::npos; at = date.find(".000Z")) date.erase(at, 5);
        // The document's dates are machine text: read them the same way whatever the culture.
        if (auto parsed = rt::DateTime::ParseRoundTrip(date)) {
            // UTC dates become local time, while dates of another kind are taken as they stand.
            _date = parsed->Kind() == rt::DateTimeKind::Utc ? parsed->ToLocalTime() : *parsed;
        } else {
            DravLog::Error("Failed parsing date " + date);
        }
    }
    return _date;
}

// Needs either a positive duration with a real unit or a date that could be read.
bool NotificationConfig::HasTimeTrigger() {
    return (duration > 0 && TimeUnit() != TIME_UNITS::None) || !IsZero(Date());
}

// The test for creating a new notification from a remote entry. The title is not required because
// TitleOrDefault can supply one; callback data is, because it identifies the notification.
bool NotificationConfig::IsComplete() {
    return HasTimeTrigger() && !message.empty() && callbackData && !callbackData->empty();
}

namespace {

// Anything but an array gives an empty list, and array elements that are not objects are skipped
// without a log.
std::vector<NotificationConfig> ReadConfigs(const nlohmann::json& list) {
    std::vector<NotificationConfig> out;
    if (!list.is_array()) return out;
    for (const auto& e : list) {
        if (!e.is_object()) continue;
        // One entry of the wrong shape is refused alone, with its reason.
        try {
            NotificationConfig c;
            // Fetched as raw JSON so that the type and range can be checked before converting.
            const nlohmann::json duration = e.value("duration", nlohmann::json(0));
            const double count = duration.is_number() ? duration.get<double>() : NAN;
            // The negated test also catches NaN, which stands for a value that is not a number,
            // because comparisons with NaN are false. The floor test refuses 2.5 but lets 3.0
            // through as 3. Both must come before the cast, since converting a double outside the
            // integer's range is undefined.
            if (!(count >= INT32_MIN && count <= INT32_MAX) || count != std::floor(count))
                throw std::out_of_range("duration " + duration.dump() + " is not a 32-bit whole number");
            c.duration = static_cast<std::int32_t>(count);
            // A missing key takes the default, but a key present with the wrong type makes value()
            // throw, so a numeric title refuses the whole entry.
            c.timeUnit = e.value("timeUnit", std::string());
            c.date = e.value("date", std::string());
            c.isLocalDate = e.value("isLocalDate", false);
            c.title = e.value("title", std::string());
            c.message = e.value("message", std::string());
            // Checked by hand, so callback data of another type is left unset instead of refusing
            // the entry.
            if (e.contains("callbackData") && e["callbackData"].is_string()) c.callbackData = e["callbackData"].get<std::string>();
            out.push_back(std::move(c));
        } catch (const std::exception& error) {
            DravLog::Error(std::string("Remote notification entry refused: ") + error.what());
        }
    }
    return out;
}

}  // namespace

// The flag decides whether remote data counts, not the lists. It is cleared first and set after
// both lists have been read, so an early return or a parse error can leave older entries in the
// lists without their being applied.
void LocalNotificationsRemoteController::Init(const std::optional<std::string>& sectionJson) {
    _hasRemoteData = false;
    if (!sectionJson) return;
    try {
        const nlohmann::json section = nlohmann::json::parse(*sectionJson);
        if (!section.is_object()) return;
        _notificationsToAdd = ReadConfigs(section.value("notificationsToAdd", nlohmann::json()));
        _notificationsToRemove = ReadConfigs(section.value("notificationsToRemove", nlohmann::json()));
        _hasRemoteData = !_notificationsToAdd.empty() || !_notificationsToRemove.empty();
    } catch (const std::exception&) {
        _hasRemoteData = false;
    }
}

void LocalNotificationsRemoteController::InitFromRemoteSettings() {
    auto* remote = FindNeighbourService<Analytics::IRemoteSettingsSections>();
    // Without the service Init receives nullopt, which switches off any remote data read earlier.
    Init(remote ? remote->GetSectionJson("local_notifications") : std::nullopt);
}

// Zero, None and empty text mean "not given", so an entry can change these fields but cannot clear
// them.
void LocalNotificationsRemoteController::OverrideNotif(Notif& target, NotificationConfig& entry) {
    if (entry.duration > 0) target.duration = entry.duration;
    if (entry.TimeUnit() != TIME_UNITS::None) target.timeUnit = entry.TimeUnit();
    if (!IsZero(entry.Date())) target.date = entry.Date();
    if (!entry.title.empty()) target.title = entry.title;
    if (!entry.message.empty()) target.message = entry.message;
}

// Entries are matched by callback data. Overrides and additions run before removals, so a removal
// can also take out a notification that was added just above.
void LocalNotificationsRemoteController::ApplyRemoteSettings(std::vector<Notif>& list) {
    if (!_hasRemoteData) return;
    for (auto& entry : _notificationsToAdd) {
        // Without this check, an entry lacking callback data would match the first local
        // notification that also lacks it.
        if (!entry.callbackData || entry.callbackData->empty()) continue;
        // A delay the calendar cannot hold is refused alone; the rest of the document still applies.
        if (entry.duration > 0 && entry.TimeUnit() != TIME_UNITS::None &&
            !Notif(entry.duration, entry.TimeUnit(), "", "", std::nullopt).FireTime(rt::DateTime::Now())) {
            DravLog::Error("Remote notification " + *entry.callbackData + " refused: " +
                           DelayOutOfRange(entry.duration, entry.TimeUnit()));
            continue;
        }
        // Changes the first match; further notifications with the same callback data stay as they
        // are.
        auto found = std::find_if(list.begin(), list.end(), [&](const Notif& n) { return n.callbackData == entry.callbackData; });
        if (found != list.end()) {
            OverrideNotif(*found, entry);
            continue;
        }
        // An incomplete entry may adjust an existing notification, as above, but cannot create
        // one.
        if (!entry.IsComplete()) continue;
        // When an entry gives both a date and a duration, the date wins.
        if (IsZero(entry.Date()))
            list.emplace_back(entry.duration, entry.TimeUnit(), entry.title, entry.message, entry.callbackData);
        else
            list.emplace_back(entry.Date(), entry.title, entry.message, entry.callbackData);
    }
    for (auto& entry : _notificationsToRemove) {
        auto found = std::find_if(list.begin(), list.end(), [&](const Notif& n) { return n.callbackData == entry.callbackData; });
        if (found != list.end()) list.erase(found);
    }
}

// ---- Payload ----

void NotificationPayload::FillDictionary(Analytics::ParamDict& dict) const {
    // Both the sent and the tapped event are filled here, so a key changed here changes in both.
    // Keys already in the dictionary are overwritten.
    dict.insert_or_assign("analytics_label", OptionalText(AnalyticLabel));
    dict.insert_or_assign("sent_date", rt::Value(SentDate));
    dict.insert_or_assign("firebase_campaign_name", OptionalText(CampaignName));
    dict.insert_or_assign("sender_id", OptionalText(SenderId));
    dict.insert_or_assign("is_local_notification", rt::Value(LocalNotification));
}

// A text that cannot be read is logged with its reason and gives nullopt, so no tapped event
// follows from it.
std::optional<NotificationPayload> NotificationBridgeAndroid::MapToPayload(const std::string& json) {
    AndroidNotificationReading reading = ReadAndroidNotification(json);
    if (!reading.notification) {
        engine::Debug::LogWarning("Notification payload ignored, " + reading.error);
        return std::nullopt;
    }
    return MapToPayload(*reading.notification);
}

// The presence of AnalyticsData separates a push from a local notification and decides the date,
// the label and the LocalNotification flag.
NotificationPayload NotificationBridgeAndroid::MapToPayload(const AndroidNotification& n) {
    NotificationPayload p;
    // A push was sent at its campaign's time; a local notification's date is its fire time.
    const rt::DateTime sent = n.AnalyticsData ? n.AnalyticsData->SentTime() : n.FireTime();
    if (n.AnalyticsData) {
        const NotificationUserInfo& d = *n.AnalyticsData;
        const std::optional<std::string> label = d.NotificationIdentifier();
        // The identifier from the analytics data comes first, and the intent data is used when
        // there is none.
        p.AnalyticLabel = label ? label : n.IntentData;
        p.CampaignName = d.CampaignName;
        p.SenderId = d.From;
    } else {
        p.AnalyticLabel = n.IntentData;
        p.CampaignName = "";
        p.SenderId = "";
    }
    p.SentDate = sent.ToString();
    p.LocalNotification = !n.AnalyticsData;
    return p;
}

// The cold start argument is not used. If the handler class is not in the app, the method returns
// before making any other native call.
std::optional<NotificationPayload> NotificationBridgeAndroid::GetNotificationPayload(bool) {
    if (!engine::NativeBridge::HasClass(HandlerClass)) return std::nullopt;
    auto activity = engine::NativeBridge::CurrentActivity();
    engine::NativeValue intent = engine::NativeBridge::CallInstance(*activity, "getIntent", {});
    engine::NativeValue context = engine::NativeBridge::CallInstance(*activity, "getApplicationContext", {});
    engine::NativeValue answer = engine::NativeBridge::CallStatic(HandlerClass, "getNotificationExtras", {context, intent});
    // get_if gives null when the answer holds another type, so a null or non-text answer counts as
    // no notification, like an empty one.
    const auto* json = std::get_if<std::string>(&answer);
    if (!json || json->empty()) return std::nullopt;
    return MapToPayload(*json);
}

void AnalyticsNotificationEvents::SendLocalNotificationSentEvent(const Notif& notification) const {
    if (!send_) return;
    NotificationPayload payload;
    // The date reported is the planned trigger, not the moment of scheduling. For a duration,
    // GetTriggerDate works it out again from the current clock.
    payload.SentDate = notification.GetTriggerDate().ToString();
    payload.LocalNotification = true;
    payload.AnalyticLabel = notification.callbackData;
    Analytics::ParamDict parameters;
    payload.FillDictionary(parameters);
    send_("notification_sent", parameters);
}

void AnalyticsNotificationEvents::HandleNotification(bool isColdstart) const {
    NotificationBridgeAndroid bridge;
    // Without a payload, as on an ordinary launch, no event is sent.
    if (auto payload = bridge.GetNotificationPayload(isColdstart)) SendNotificationTappedEvent(*payload);
}

void AnalyticsNotificationEvents::SendNotificationTappedEvent(const NotificationPayload& payload) const {
    if (!send_) return;
    Analytics::ParamDict parameters;
    payload.FillDictionary(parameters);
    send_("notification_tapped", parameters);
}

// ---- Controller base ----

ANotificationsController::ANotificationsController(NotificationsContext context, int scheduleLimit)
    : ScheduleLimit(scheduleLimit), _context(std::move(context)) {}

// A clock given in the context takes precedence, which lets a caller control the base time for
// scheduling.
rt::DateTime ANotificationsController::Now() const { return _context.now ? _context.now() : rt::DateTime::Now(); }

void ANotificationsController::Send(const std::string& name, const Analytics::ParamDict& parameters) const {
    if (_context.sendEvent) _context.sendEvent(name, parameters);
}

// True until an answer has been stored. RecordAnswer stores a denial as well as an acceptance, so
// either ends the asking. Without a store the answer stays true.
bool ANotificationsController::IsPermissionRequestRequired() {
    return !(_context.store && _context.store->GetBool(NotificationSettingsStatusChangedKey, false));
}

// The order of the stages matters. Remote settings see what the schedulers added, and the filter
// runs after them so that changed dates are checked too. The result goes from soonest to latest,
// which means that a schedule limit cuts off the latest entries. Entries with equal delays come in
// no fixed order.
std::vector<Notif> ANotificationsController::GetNotificationsToSchedule(rt::DateTime base) {
    std::vector<Notif> list;
    // One failing scheduler must not cost the others their notifications.
    for (auto& scheduler : Actions) {
        try {
            // Whatever a scheduler added before it threw stays in the list.
            scheduler(list);
        } catch (const std::exception& e) {
            DravLog::Error(std::string("A notification scheduler failed: ") + e.what());
        }
    }
    if (auto* remote = RemoteController()) remote->ApplyRemoteSettings(list);
    std::erase_if(list, [&](const Notif& n) {
        // Tested before the delay is read: GetTriggerDelay can throw for a date out of range,
        // whereas FireTime turns that into nullopt.
        if (!n.FireTime(base)) {
            DravLog::Error("Notification " + Text(n.callbackData) + " left out: " + DelayOutOfRange(n.duration, n.timeUnit));
            return true;
        }
        const double delay = n.GetTriggerDelay(base);
        // A fixed date one minute before base gives -60,000 and is dropped, while a delay of
        // exactly 0 stays.
        return std::isnan(delay) || delay < 0;
    });
    std::sort(list.begin(), list.end(),
              [&](const Notif& a, const Notif& b) { return a.GetTriggerDelay(base) < b.GetTriggerDelay(base); });
    return list;
}

// Builds the list afresh, which runs the schedulers and the remote settings, but hands nothing to
// the platform.
std::string ANotificationsController::GetNotificationsInfoString() {
    std::string text = " notifications: \n";
    const auto list = GetNotificationsToSchedule(Now());
    for (size_t i = 0; i < list.size(); ++i) text += "notif[" + std::to_string(i) + "] " + list[i].ToString() + "\n";
    return text;
}

void ANotificationsController::ScheduleLocalNotifications() {
    // While notifications are disabled the flag stays unset, so a later call can still schedule
    // once they are enabled.
    if (!Settings().AreNotificationsEnabled || _haveNotificationsBeenScheduled) return;
    // Set before the list is built, so a scheduler that calls back into this method does not start
    // a second round. CancelAllLocalNotifications clears it again.
    _haveNotificationsBeenScheduled = true;
    const rt::DateTime base = Now();
    ScheduleLocalNotifications(GetNotificationsToSchedule(base), base);
}

// The list must be sorted and filtered for this same base: the FireTime result is read below
// without a check, and GetNotificationsToSchedule has removed the entries that have none.
void ANotificationsController::ScheduleLocalNotifications(const std::vector<Notif>& list, rt::DateTime base) {
    std::map<std::string, std::string> metadata;  // platform id -> context as JSON text
    const AnalyticsNotificationEvents events(_context.sendEvent);
    for (size_t i = 0; i < list.size(); ++i) {
        // A limit of 0 or less means no limit. With a limit of 2 and three entries, the first two
        // are scheduled, one error is logged and the loop ends.
        if (ScheduleLimit > 0 && static_cast<int>(i) >= ScheduleLimit) {
            DravLog::Error("Too many notifications, only " + std::to_string(ScheduleLimit) + " allowed (had " +
                           std::to_string(list.size()) + "!)");
            break;
        }
        // Measured from the same reading as the delays, so a fixed date fires exactly at that date.
        const rt::DateTime fireTime = *list[i].FireTime(base);
        const std::string id = ScheduleLocalNotification(list[i], fireTime, static_cast<int>(i));
        // Keyed by the id the platform returned, because that is what comes back when the
        // notification is opened.
        if (list[i].metadata) metadata[id] = nlohmann::json(list[i].metadata->context).dump();
        events.SendLocalNotificationSentEvent(list[i]);
    }
    // Written once after the loop, and not at all when no entry has metadata.
    if (!metadata.empty() && _context.store) _context.store->SetDictionary(NotificationsMetadataStructKey, metadata);
}

// Listeners are told first, then the analytics event is put together. Missing or unreadable
// metadata does not hold the event back; it goes out with its own three parameters.
void ANotificationsController::CheckAppResumedFromNotification() {
    std::optional<OpenedNotificationData> opened = TryGetOpenedNotificationData();
    if (!opened) return;
    OnAppLaunchedFromNotification.Invoke(opened->CallbackData);
    Analytics::ParamDict parameters;
    parameters.insert_or_assign("notif", rt::Value(opened->CallbackData));
    parameters.insert_or_assign("notification_id", rt::Value(opened->Identifier));
    parameters.insert_or_assign("notification_time", rt::Value(opened->FireTime.ToString()));
    if (_context.store) {
        auto stored = _context.store->GetDictionary<std::string, std::string>(NotificationsMetadataStructKey);
        // Without a stored dictionary this is just a placeholder iterator; the test of stored on
        // the next line keeps it from being compared.
        auto entry = stored ? stored->find(opened->Identifier) : decltype(stored->end()){};
        if (stored && entry != stored->end()) {
            // With exceptions turned off, a broken text gives a discarded value, which is not an
            // object, so the merge is skipped.
            const nlohmann::json context = nlohmann::json::parse(entry->second, nullptr, false);
            if (context.is_object())
                for (const auto& [key, value] : context.items()) {
                    // Values that are not strings are dropped without a log.
                    if (!value.is_string()) continue;
                    if (IsReservedKey(key)) {
                        engine::Debug::LogWarning("Notification metadata key \"" + key + "\" is reserved, skipped");
                        continue;
                    }
                    parameters.insert_or_assign(key, rt::Value(value.get<std::string>()));
                }
        }
    }
    Send("notification_open", parameters);
}

void ANotificationsController::WipeStoredMetadata() {
    if (_context.store) _context.store->DeleteKey(NotificationsMetadataStructKey);
}

// The stored metadata is keyed by ids that are being cancelled, so it goes too. Clearing the flag
// lets ScheduleLocalNotifications run again.
void ANotificationsController::CancelAllLocalNotifications() {
    WipeStoredMetadata();
    CancelAllLocalNotificationsPlatformSpecific();
    _haveNotificationsBeenScheduled = false;
}

namespace {

// Waits for the platform's answer however late it comes, and records it.
rt::Task<void> RecordAnswer(rt::Task<NotificationConsentResponse> asked, std::optional<std::string> location,
                            DataCacheLocalNS::DataCacheLocal* store, std::function<void(bool)> changed,
                            std::function<void(const std::string&, const Analytics::ParamDict&)> send) {
    bool accepted = false;
    std::string detail;
    std::string status;
    try {
        // Awaiting rethrows a failure of the request, which leads to the catch below and the
        // status "error".
        NotificationConsentResponse answer = co_await asked;
        accepted = answer.Granted;
        detail = answer.Details;
        // Reached for an acceptance and a denial but not for an error, so after a failed request
        // the user can be asked again.
        if (store) store->SetBool(ANotificationsController::NotificationSettingsStatusChangedKey, true);
        status = accepted ? "accepted" : "denied";
    } catch (const std::exception& e) {
        detail = e.what();
        DravLog::Error("Error occured while trying to request permission: " + detail);
        status = "error";
    }
    // After an error, accepted is still false, so listeners hear the same value as for a denial;
    // the event's status tells the two apart.
    if (changed) changed(accepted);
    if (send) {
        Analytics::ParamDict parameters;
        parameters.insert_or_assign("status", rt::Value(status));
        parameters.insert_or_assign("status_detail", rt::Value(detail));
        parameters.insert_or_assign("location", OptionalText(location));
        send("notification_consent", parameters);
    }
}

}  // namespace

// Starts the recording first and then waits for it up to the time limit. The limit ends this
// method's wait and not the recording, so a late answer still reaches the store, the listeners and
// the event.
rt::Task<void> ANotificationsController::AskForNotificationsAsync(std::optional<std::string> locationOfAsk) {
    if (!IsPermissionRequestRequired()) co_return;
    rt::Task<void> recorded;
    try {
        // The callback captures this and the store is passed as a pointer, so both must live until
        // the answer arrives, which may be after this method has finished.
        recorded = RecordAnswer(AskForNotificationsPlatformSpecific(), locationOfAsk, _context.store,
                                [this](bool accepted) { OnNotificationsSettingsChanged.Invoke(accepted); },
                                _context.sendEvent);
    } catch (const std::exception&) {
        // A request that throws before it returns a task is wrapped as a failed task, so it is
        // logged and reported by the same code. No change callback is passed on this path.
        recorded = RecordAnswer(rt::Task<NotificationConsentResponse>::FromException(std::current_exception()),
                                locationOfAsk, _context.store, nullptr, _context.sendEvent);
    }
    const double seconds = Settings().permissionTimeoutSeconds;
    // An answer that is already there, such as the dummy controller's, needs no timer.
    if (recorded.IsCompleted()) co_return;
    // The setting is in seconds and the delay in milliseconds: 1.5 becomes 1500.
    co_await rt::WhenAny(recorded, rt::Delay(static_cast<int>(seconds * 1000)));
    if (!recorded.IsCompleted())
        engine::Debug::LogWarning("Notification permission not answered in time; a later answer is still recorded");
}

// ---- Dummy controller ----

rt::Task<NotificationConsentResponse> DummyNotificationsController::AskForNotificationsPlatformSpecific() {
    return rt::FromResult(NotificationConsentResponse::Accepted());
}

std::string DummyNotificationsController::ScheduleLocalNotification(const Notif&, rt::DateTime, int) {
    // A fresh id for each call keeps the metadata of different notifications under separate keys.
    return "Editor-" + rt::Guid::NewGuid().ToString();
}

// ---- Android controller ----

AndroidNotificationsController::AndroidNotificationsController(NotificationsContext context)
    : ANotificationsController(std::move(context), AndroidScheduleLimit) {
    try {
        // When the version cannot be read, _sdkVersion keeps its initial value and construction
        // goes on. IsPermissionRequestRequired then compares that value.
        _sdkVersion = static_cast<int>(engine::NativeBridge::GetStatic<std::int64_t>(AndroidBuildVersionPath, "SDK_INT"));
    } catch (const engine::NativeBridgeError& e) {
        engine::Debug::LogWarning(std::string("Android version unknown: ") + e.what());
    }
    // Requires the settings instance, so building this controller without one throws.
    const AndroidNotifChannel& c = Settings().notifChannel;
    engine::NotificationChannel channel;
    channel.id = c.channelId;
    channel.name = c.name;
    channel.description = c.description;
    // A plain numeric cast, so the configured values must follow the numbering of
    // engine::Importance.
    channel.importance = static_cast<engine::Importance>(c.importance);
    channel.enableLights = c.lights;
    channel.enableVibration = c.vibrations;
    // Done in the constructor so that the channel exists before ScheduleLocalNotification names
    // its id; newer Android systems do not show a notification without a registered channel.
    engine::LocalNotifications::RegisterChannel(channel);
}

// Below the minimum SDK no request is made, so AskForNotificationsAsync returns at once and sends
// no consent event.
bool AndroidNotificationsController::IsPermissionRequestRequired() {
    return ANotificationsController::IsPermissionRequestRequired() && _sdkVersion >= AndroidMinSdkToRequestPermission;
}

rt::Task<NotificationConsentResponse> AndroidNotificationsController::AskForNotificationsPlatformSpecific() {
    // A permission already held is answered immediately, without showing the system dialog.
    if (engine::Permission::HasUserAuthorizedPermission(AndroidPermissionId))
        return rt::FromResult(NotificationConsentResponse::Accepted());
    rt::TaskCompletionSource<NotificationConsentResponse> source;
    auto callbacks = std::make_shared<engine::PermissionCallbacks>();
    // The handlers are stored inside callbacks, so capturing the shared pointer in them would form
    // a cycle that keeps the object alive.
    std::weak_ptr<engine::PermissionCallbacks> weak = callbacks;
    auto answer = [source, weak](NotificationConsentResponse response) {
        if (auto held = weak.lock()) {
            held->PermissionGranted = nullptr;
            held->PermissionDenied = nullptr;
            held->PermissionDeniedAndDontAskAgain = nullptr;
        }
        source.TrySetResult(std::move(response));
    };
    callbacks->PermissionGranted = [answer](const std::string&) { answer(NotificationConsentResponse::Accepted()); };
    // The two kinds of denial differ in this detail text, which reaches the consent event as
    // status_detail.
    callbacks->PermissionDenied = [answer](const std::string&) { answer({false, "deny_regular"}); };
    callbacks->PermissionDeniedAndDontAskAgain = [answer](const std::string&) { answer({false, "deny_dont-ask"}); };
    engine::Permission::RequestUserPermission(AndroidPermissionId, callbacks);
    // The task is usually still open here; one of the handlers above completes it when the user
    // answers.
    return source.GetTask();
}

// Uses the fire time passed in and does not work it out from the notification, so the whole batch
// is measured from one clock reading.
std::string AndroidNotificationsController::ScheduleLocalNotification(const Notif& n, rt::DateTime fireTime, int) {
    engine::LocalNotification record;
    record.title = n.TitleOrDefault();
    record.text = n.message;
    record.color = n.color;
    record.smallIcon = n.smallIcon;
    record.largeIcon = n.largeIcon;
    record.fireTime = fireTime;
    // A notification without callback data carries "default", and that is also what listeners
    // receive when it is opened.
    record.intentData = n.callbackData.value_or("default");
    record.style = n.multiLine ? engine::NotificationStyle::BigTextStyle : engine::NotificationStyle::None;
    const int id = engine::LocalNotifications::SendNotification(record, Settings().notifChannel.channelId);
    // This text is the metadata key, so TryGetOpenedNotificationData must turn the id into text
    // the same way.
    return std::to_string(id);
}

std::optional<OpenedNotificationData> AndroidNotificationsController::TryGetOpenedNotificationData() {
    auto intent = engine::LocalNotifications::GetLastNotificationIntent();
    // No intent means that no notification opened the app, and CheckAppResumedFromNotification
    // then does nothing.
    if (!intent) return std::nullopt;
    return OpenedNotificationData{std::to_string(intent->id), intent->notification.title, intent->notification.text,
                                  intent->notification.fireTime, intent->notification.intentData};
}

void AndroidNotificationsController::CancelAllLocalNotificationsPlatformSpecific() {
    engine::LocalNotifications::CancelAllNotifications();
}

}  // namespace Quorim::Notifications
