#include "app/notifications_host.h"
#include "app/transcript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/local_notifications.h"
#include "platform/engine/notification_handler.h"
#include "platform/engine/permission.h"
#include "platform/runtime/culture.h"
#include "presentation/notifications/local_notifications.h"
#include "presentation/notifications/push_payload.h"

namespace app {

namespace {

// A local notification's payload (no analytics data) is also the notifications package's intent.
void SetLocalIntent(const Quorim::Notifications::AndroidNotification& payload) {
    // A payload with analytics data sets no intent; its text still reaches the handler as extras.
    if (payload.AnalyticsData) return;
    engine::ScheduledNotification intent;
    if (auto settings = Quorim::Notifications::LocalNotificationsSettings::Instance())
        intent.channelId = settings->notifChannel.channelId;
    intent.notification.title = payload.Title;
    intent.notification.text = payload.Text;
    if (payload.IntentData) intent.notification.intentData = *payload.IntentData;
    // A zero timestamp leaves the intent's fire time at its default.
    if (payload.FireTimeTs != 0) intent.notification.fireTime = payload.FireTime().ToLocalTime();
    engine::LocalNotifications::SetLastNotificationIntent(intent);
}

}  // namespace

bool InstallNotificationsHost(const std::optional<std::string>& launchFile) {
    engine::NotificationHandlerStandIn::SetSdkVersion(34);
    // The run's player accepts the notification permission when asked.
    engine::Permission::ScriptAnswer(engine::Permission::PostNotifications, engine::PermissionAnswer::Granted);
    if (auto settings = Quorim::Notifications::LocalNotificationsSettings::Instance())
        settings->OnAppLaunchedFromNotification.AddListener(
            [](const std::string& data) { Say("quorim_racer: launched from notification " + data); });
    std::optional<std::string> extras;
    if (launchFile) {
        std::ifstream in(*launchFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A failed open shows here. An empty file does not, since copying through rdbuf leaves the
        // state of the file stream alone; its empty text goes on to the payload reader.
        if (!in) {
            std::fprintf(stderr, "quorim_racer: --launch-notification: cannot read %s\n", launchFile->c_str());
            return false;
        }
        // The payload comes from outside: one that does not read is reported and the start goes on.
        const auto reading = Quorim::Notifications::ReadAndroidNotification(text.str());
        if (!reading.notification) {
            std::fprintf(stderr, "quorim_racer: warning: --launch-notification: %s ignored, %s\n", launchFile->c_str(),
                         reading.error.c_str());
        } else {
            extras = text.str();
            SetLocalIntent(*reading.notification);
        }
    }
    // The extras are unset when no file was given or its payload was ignored.
    engine::NotificationHandlerStandIn::Install(extras);
    return true;
}

std::vector<std::string> NotificationLines() {
    std::vector<std::string> lines;
    // The invariant culture keeps the time's format the same on every machine. With nothing
    // scheduled the list stays empty.
    for (const auto& n : engine::LocalNotifications::ScheduledNotifications())
        lines.push_back("notification: " + std::to_string(n.id) + " at " +
                        n.notification.fireTime.ToString("yyyy-MM-dd HH:mm:ss", rt::Culture::Invariant()));
    return lines;
}

}  // namespace app
