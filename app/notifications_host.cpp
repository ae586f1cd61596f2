#include "app/notifications_host.h"
#include "app/transcript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/local_notifications.h"
#include "platform/engine/notification_handler.h"
#include "platform/engine/permission.h"
#include "platform/runtime/culture.h"
#include "presentation/notifications/local_notifications.h"

namespace app {

namespace {

// A local notification's payload (no analytics data) is also the notifications package's intent.
void SetLocalIntent(const nlohmann::json& payload) {
    if (payload.contains("AnalyticsData") && !payload["AnalyticsData"].is_null()) return;
    engine::ScheduledNotification intent;
    intent.channelId = Quorim::Notifications::LocalNotificationsSettings::Instance()->notifChannel.channelId;
    if (payload.contains("Title") && payload["Title"].is_string()) intent.notification.title = payload["Title"];
    if (payload.contains("Text") && payload["Text"].is_string()) intent.notification.text = payload["Text"];
    if (payload.contains("IntentData") && payload["IntentData"].is_string())
        intent.notification.intentData = payload["IntentData"];
    if (payload.contains("FireTimeTs") && payload["FireTimeTs"].is_number_integer())
        intent.notification.fireTime = rt::DateTime(1970, 1, 1, rt::DateTimeKind::Utc)
                                           .AddMilliseconds(static_cast<double>(payload["FireTimeTs"].get<std::int64_t>()))
                                           .ToLocalTime();
    engine::LocalNotifications::SetLastNotificationIntent(intent);
}

}  // namespace

bool InstallNotificationsHost(const std::optional<std::string>& launchFile) {
    engine::NotificationHandlerStandIn::SetSdkVersion(34);
    // The run's player accepts the notification permission when asked.
    engine::Permission::ScriptAnswer(engine::Permission::PostNotifications, engine::PermissionAnswer::Granted);
    Quorim::Notifications::LocalNotificationsSettings::Instance()->OnAppLaunchedFromNotification =
        [](const std::string& data) {
            Say("quorim_racer: launched from notification " + data);
        };
    std::optional<std::string> extras;
    if (launchFile) {
        std::ifstream in(*launchFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "quorim_racer: --launch-notification: cannot read %s\n", launchFile->c_str());
            return false;
        }
        const nlohmann::json payload = nlohmann::json::parse(text.str(), nullptr, false);
        if (payload.is_discarded() || !payload.is_object()) {
            std::fprintf(stderr, "quorim_racer: warning: --launch-notification: %s is not a JSON object, ignored\n",
                         launchFile->c_str());
        } else {
            extras = text.str();
            SetLocalIntent(payload);
        }
    }
    engine::NotificationHandlerStandIn::Install(extras);
    return true;
}

std::vector<std::string> NotificationLines() {
    std::vector<std::string> lines;
    for (const auto& n : engine::LocalNotifications::ScheduledNotifications())
        lines.push_back("notification: " + std::to_string(n.id) + " at " +
                        n.notification.fireTime.ToString("yyyy-MM-dd HH:mm:ss", rt::Culture::Invariant()));
    return lines;
}

}  // namespace app
