#pragma once
// The platform's local notifications: channels, scheduled notifications and the notification that
// launched (or resumed) the application. Nothing is shown on this platform; the schedule is kept and
// persisted in the persistent data folder ("local_notifications.json", replaced atomically), so it
// survives a restart like the device's own schedule does. A file that cannot be read is logged,
// moved aside ("<file>.corrupt") and treated as empty.
// Thread-safe: every member may be called from any thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/runtime/date_time.h"

namespace engine {

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool enableLights = false;
    bool enableVibration = false;
    bool operator==(const NotificationChannel&) const = default;
};

enum class NotificationStyle { None = 0, BigTextStyle = 2 };

struct LocalNotification {
    std::string title;
    std::string text;
    rt::DateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
    std::string intentData;
    std::optional<Color> color;
    NotificationStyle style = NotificationStyle::None;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

class LocalNotifications {
public:
    static constexpr const char* kFileName = "local_notifications.json";

    // Adds or replaces the channel with the same id.
    static void RegisterChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> GetChannels();
    static void DeleteChannel(const std::string& id);  // also cancels its scheduled notifications

    // Schedules the notification on a registered channel and returns its id (increasing, never
    // reused). Throws std::invalid_argument for an unknown channel.
    static int SendNotification(const LocalNotification& notification, const std::string& channelId);
    static void CancelNotification(int id);
    static void CancelAllScheduledNotifications();
    static void CancelAllDisplayedNotifications();  // nothing is displayed here
    static void CancelAllNotifications();            // scheduled and displayed
    static std::vector<ScheduledNotification> ScheduledNotifications();  // by id

    // The notification whose tap opened or resumed the application, if any. Set by the host (from
    // the launch arguments) or by tests; not persisted.
    static std::optional<ScheduledNotification> GetLastNotificationIntent();
    static void SetLastNotificationIntent(std::optional<ScheduledNotification> intent);

    // Forgets the state in memory and reads the file again (what a restart does).
    static void Reload();
    static std::string FilePath();
};

}  // namespace engine
