#pragma once
// Local notifications: other code registers schedulers that append Notif records; on each focus
// loss the controller collects them, applies the remote overrides, drops the past, sorts by delay
// and hands at most ScheduleLimit of them to the platform; on each focus gain (and once at start-up)
// it reports a launch from a notification and cancels everything it scheduled.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/center/analytics_records.h"
#include "foundation/serialized_events.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/ui_event.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/task.h"
#include "presentation/notifications/push_payload.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Notifications {

struct LocalnotificationsVersion {
    static constexpr const char* Version = "7.2.0-preview-develop.16";
};

enum class TIME_UNITS : std::int32_t { Seconds = 0, Minutes = 1, Hours = 2, Days = 3, Months = 4, Years = 5, None = 6 };
enum class ChannelImportance : std::int32_t { None = 0, Low = 2, Default = 3, High = 4 };

struct AndroidNotifChannel {
    std::string channelId = "channel_id";
    std::string name;
    ChannelImportance importance = ChannelImportance::High;
    std::string description = "Notifications for the game";
    bool vibrations = true;
    bool lights = true;
};

struct NotificationMetadata {
    std::map<std::string, std::string> context;
};

// The editor's events of the settings asset: listeners are added in code.
class NotificationSettingsCallbackEvent : public InspectorEvent<bool> {};
class NotificationCallBackEvent : public InspectorEvent<std::string> {};

// The settings asset "QuorimServices/UX/LocalNotifications".
class LocalNotificationsSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/UX";
    static constexpr const char* kFileName = "LocalNotifications";

    bool AreNotificationsEnabled = true;
    bool AskForPermissionOnStartup = true;
    std::string notifTitle;
    bool addBadgeCount = true;
    NotificationSettingsCallbackEvent OnNotificationsSettingsChanged;
    NotificationCallBackEvent OnAppLaunchedFromNotification;
    AndroidNotifChannel notifChannel;
    // The permission wait: a person answers the dialog, so it is long, never endless. A later
    // answer is still recorded.
    double permissionTimeoutSeconds = 300;

    // Loaded on first use and kept; none (after the loader's error) while the asset is missing,
    // and each later call looks again.
    static std::shared_ptr<LocalNotificationsSettings> Instance();
    // The same where the asset cannot be done without: throws while it is missing.
    static std::shared_ptr<LocalNotificationsSettings> Required();
    static void SetInstance(std::shared_ptr<LocalNotificationsSettings> settings);
};

class Notif {
public:
    // Delay-based: fires `duration` `timeUnit`s after scheduling.
    Notif(std::int32_t duration, TIME_UNITS timeUnit, std::string title, std::string message,
          std::optional<std::string> callbackData);
    // Fixed-date: fires at `date`.
    Notif(rt::DateTime date, std::string title, std::string message, std::optional<std::string> callbackData);

    bool fixedDate = false;
    rt::DateTime date;
    std::int32_t duration = 0;
    TIME_UNITS timeUnit = TIME_UNITS::Seconds;
    std::string title;
    std::string message;
    std::optional<std::string> callbackData;  // none differs from empty: none posts as "default"
    std::string smallIcon;
    std::string largeIcon;
    engine::Color color{0, 0, 0, 1};
    bool multiLine = false;
    std::optional<NotificationMetadata> metadata;

    std::string TitleOrDefault() const;
    rt::DateTime GetDate() const;
    rt::DateTime GetTriggerDate() const;
    std::int64_t GetDelay() const;                      // seconds
    double GetTriggerDelay(rt::DateTime now) const;     // milliseconds
    // When it fires if scheduled at `base`; none when the calendar cannot hold that date.
    std::optional<rt::DateTime> FireTime(rt::DateTime base) const;
    double GetTriggerDelay() const { return GetTriggerDelay(rt::DateTime::Now()); }
    std::string ToString() const;
};

struct NotificationConsentResponse {
    bool Granted = false;
    std::string Details;
    static NotificationConsentResponse Accepted() { return {true, ""}; }
    static NotificationConsentResponse Declined() { return {false, ""}; }
    std::string GetLogFriendlyDetails() const { return Details.empty() ? "(none)" : Details; }
};

struct OpenedNotificationData {
    std::string Identifier;
    std::string Title;
    std::string Body;
    rt::DateTime FireTime;
    std::string CallbackData;
};

// ---- Remote overrides ----

struct NotificationConfig {
    std::int32_t duration = 0;
    std::string timeUnit;
    std::string date;
    bool isLocalDate = false;
    std::string title;
    std::string message;
    std::optional<std::string> callbackData;

    TIME_UNITS TimeUnit();
    rt::DateTime Date();
    bool HasTimeTrigger();
    bool IsComplete();

private:
    TIME_UNITS _timeUnit = TIME_UNITS::None;
    bool _timeUnitRead = false;
    rt::DateTime _date;
};

class LocalNotificationsRemoteController {
public:
    // Reads the "local_notifications" section once: the JSON text of the section, or none (no
    // remote settings, no section). Unreadable text means no overrides.
    void Init(const std::optional<std::string>& sectionJson);
    // Reads it through the remote-settings neighbour (none: no overrides).
    void InitFromRemoteSettings();
    void ApplyRemoteSettings(std::vector<Notif>& list);
    bool HasRemoteData() const { return _hasRemoteData; }

private:
    static void OverrideNotif(Notif& target, NotificationConfig& entry);
    std::vector<NotificationConfig> _notificationsToAdd;
    std::vector<NotificationConfig> _notificationsToRemove;
    bool _hasRemoteData = false;
};

// ---- Push payload ----

struct NotificationPayload {
    std::string SentDate;
    std::optional<std::string> CampaignName;
    std::optional<std::string> SenderId;
    bool LocalNotification = false;
    std::optional<std::string> AnalyticLabel;
    void FillDictionary(Analytics::ParamDict& dict) const;
};

class INativeNotificationManager {
public:
    virtual ~INativeNotificationManager() = default;
    virtual std::optional<NotificationPayload> GetNotificationPayload(bool isColdstart) = 0;
};

// Reads the payload of the launching intent through the native handler
// "com.quorim.notificationhandler.NotificationHandler".
class NotificationBridgeAndroid : public INativeNotificationManager {
public:
    static constexpr const char* HandlerClass = "com.quorim.notificationhandler.NotificationHandler";
    std::optional<NotificationPayload> GetNotificationPayload(bool isColdstart) override;
    // The mapping of the handler's JSON text; none (with a warning naming the reason) for text that
    // does not read as a payload.
    static std::optional<NotificationPayload> MapToPayload(const std::string& json);
    static NotificationPayload MapToPayload(const AndroidNotification& notification);
};

// ---- Controllers ----

// How the controller reaches the rest of the system; every member may be empty.
struct NotificationsContext {
    std::function<void(const std::string& name, const Analytics::ParamDict& parameters)> sendEvent;
    DataCacheLocalNS::DataCacheLocal* store = nullptr;
    std::function<rt::DateTime()> now;  // the online date; the device clock when empty
    LocalNotificationsRemoteController* remote = nullptr;
};

// The service's one way to the device's notifications.
class INotificationsController {
public:
    using Scheduler = std::function<void(std::vector<Notif>&)>;
    virtual ~INotificationsController() = default;
    // Subscriptions answer an id for the matching removal.
    virtual int AddOnNotificationsSettingsChanged(std::function<void(bool)> handler) = 0;
    virtual void RemoveOnNotificationsSettingsChanged(int id) = 0;
    virtual int AddOnAppLaunchedFromNotification(std::function<void(const std::string&)> handler) = 0;
    virtual void RemoveOnAppLaunchedFromNotification(int id) = 0;
    virtual rt::Task<void> AskForNotificationsAsync(std::optional<std::string> locationOfAsk) = 0;
    virtual void AddNotificationScheduler(Scheduler scheduler) = 0;
    virtual std::vector<Notif> GetNotificationsToSchedule(rt::DateTime dateTimeBasedOn) = 0;
    virtual std::string GetNotificationsInfoString() = 0;
    virtual void CheckAppResumedFromNotification() = 0;
    virtual void ScheduleLocalNotifications() = 0;
    virtual void ResetActions() = 0;
    virtual void CancelAllLocalNotifications() = 0;
    virtual void WipeStoredMetadata() = 0;
};

class ANotificationsController : public INotificationsController {
public:
    static constexpr const char* NotificationsMetadataStructKey = "NotificationsMetadataStructKey";
    static constexpr const char* NotificationSettingsStatusChangedKey = "NotificationSettingsStatusChangedKey";

    ANotificationsController(NotificationsContext context, int scheduleLimit);

    engine::UiEvent<bool> OnNotificationsSettingsChanged;
    engine::UiEvent<const std::string&> OnAppLaunchedFromNotification;
    int AddOnNotificationsSettingsChanged(std::function<void(bool)> handler) override {
        return OnNotificationsSettingsChanged.AddListener(std::move(handler));
    }
    void RemoveOnNotificationsSettingsChanged(int id) override { OnNotificationsSettingsChanged.RemoveListener(id); }
    int AddOnAppLaunchedFromNotification(std::function<void(const std::string&)> handler) override {
        return OnAppLaunchedFromNotification.AddListener(std::move(handler));
    }
    void RemoveOnAppLaunchedFromNotification(int id) override { OnAppLaunchedFromNotification.RemoveListener(id); }

    rt::Task<void> AskForNotificationsAsync(std::optional<std::string> locationOfAsk) override;
    void AddNotificationScheduler(Scheduler scheduler) override { Actions.push_back(std::move(scheduler)); }
    std::vector<Notif> GetNotificationsToSchedule(rt::DateTime dateTimeBasedOn) override;
    std::string GetNotificationsInfoString() override;
    void CheckAppResumedFromNotification() override;
    void ScheduleLocalNotifications() override;
    void ResetActions() override { Actions.clear(); }
    void CancelAllLocalNotifications() override;
    void WipeStoredMetadata() override;

    int ScheduleLimit = 0;
    std::vector<Scheduler> Actions;
    // The remote overrides of the notification texts; may be none.
    LocalNotificationsRemoteController* RemoteController() const { return _context.remote; }

protected:
    virtual bool IsPermissionRequestRequired();
    virtual rt::Task<NotificationConsentResponse> AskForNotificationsPlatformSpecific() = 0;
    virtual std::string ScheduleLocalNotification(const Notif& notification, rt::DateTime fireTime, int counter) = 0;
    virtual std::optional<OpenedNotificationData> TryGetOpenedNotificationData() = 0;
    virtual void CancelAllLocalNotificationsPlatformSpecific() = 0;

    rt::DateTime Now() const;
    void Send(const std::string& name, const Analytics::ParamDict& parameters) const;
    NotificationsContext _context;

private:
    void ScheduleLocalNotifications(const std::vector<Notif>& list, rt::DateTime baseDate);
    bool _haveNotificationsBeenScheduled = false;
};

class AndroidNotificationsController : public ANotificationsController {
public:
    static constexpr const char* AndroidPermissionId = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* AndroidBuildVersionPath = "android.os.Build$VERSION";
    static constexpr int AndroidScheduleLimit = 500;
    static constexpr int AndroidMinSdkToRequestPermission = 33;

    explicit AndroidNotificationsController(NotificationsContext context);
    int SdkVersion() const { return _sdkVersion; }

protected:
    bool IsPermissionRequestRequired() override;
    rt::Task<NotificationConsentResponse> AskForNotificationsPlatformSpecific() override;
    std::string ScheduleLocalNotification(const Notif& notification, rt::DateTime fireTime, int counter) override;
    std::optional<OpenedNotificationData> TryGetOpenedNotificationData() override;
    void CancelAllLocalNotificationsPlatformSpecific() override;

private:
    int _sdkVersion = 0;
};

// Where no notification platform exists: nothing is posted, the permission is granted.
class DummyNotificationsController : public ANotificationsController {
public:
    explicit DummyNotificationsController(NotificationsContext context, int scheduleLimit = 0)
        : ANotificationsController(std::move(context), scheduleLimit) {}

protected:
    rt::Task<NotificationConsentResponse> AskForNotificationsPlatformSpecific() override;
    std::string ScheduleLocalNotification(const Notif& notification, rt::DateTime fireTime, int counter) override;
    std::optional<OpenedNotificationData> TryGetOpenedNotificationData() override { return std::nullopt; }
    void CancelAllLocalNotificationsPlatformSpecific() override {}
};

// "notification_sent" per scheduled notification, "notification_tapped" on a launch with a payload.
class AnalyticsNotificationEvents {
public:
    explicit AnalyticsNotificationEvents(std::function<void(const std::string&, const Analytics::ParamDict&)> send)
        : send_(std::move(send)) {}
    void SendLocalNotificationSentEvent(const Notif& notification) const;
    void HandleNotification(bool isColdstart) const;
    void SendNotificationTappedEvent(const NotificationPayload& payload) const;

private:
    std::function<void(const std::string&, const Analytics::ParamDict&)> send_;
};

}  // namespace Quorim::Notifications
