#pragma once
// The records of a notification's payload as the native handler hands it over (the launching
// intent's extras as JSON text), and the reading of that text. The text comes from outside the
// program: a field of the wrong type or a time the calendar cannot hold makes the whole payload
// unreadable, with the reason, rather than a guess. Plain values; any thread.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/date_time.h"

namespace Quorim::Notifications {

struct NotificationUserInfo {
    std::string CampaignName;
    std::int64_t SentTs = 0;  // Unix seconds
    std::string SenderId;
    std::string From;
    std::optional<std::string> GoogleAnalyticsLabel;
    std::optional<std::string> CallbackData;

    // The label when it is not empty, else the callback data (none when neither is given).
    std::optional<std::string> NotificationIdentifier() const;
    // `SentTs` as a UTC date (a reading keeps it inside the calendar).
    rt::DateTime SentTime() const;
    const std::string& FirebaseProjectNumber() const { return From; }
};

struct AndroidNotification {
    std::optional<NotificationUserInfo> AnalyticsData;
    std::string Title;
    std::string Text;
    std::int64_t FireTimeTs = 0;  // Unix milliseconds
    std::optional<std::string> IntentData;

    // `FireTimeTs` as a UTC date (a reading keeps it inside the calendar).
    rt::DateTime FireTime() const;
};

// Declared for the other mobile platform; nothing reads it on Android.
struct AppleNotification {
    std::string RequestIdentifier;
    std::string Subtitle;
    std::string ActionIdentifier;
    std::string Title;
    std::string Date;
    std::string Body;
    NotificationUserInfo UserInfo;
};

struct AndroidNotificationReading {
    std::optional<AndroidNotification> notification;
    std::string error;  // why there is none
};

// Reads the handler's JSON text. Absent and null fields keep their defaults; the times must be
// whole numbers that fall inside the calendar.
AndroidNotificationReading ReadAndroidNotification(const std::string& json);

}  // namespace Quorim::Notifications
