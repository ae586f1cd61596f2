/*
 * Turns the JSON text of a launching notification into an AndroidNotification, or into a reason
 * why it can't be read. ReadAndroidNotification parses the text, has ReadUserInfo fill the
 * optional analytics part, then reads the top-level fields. Each field reader leaves its output
 * alone when the field is absent or null, and stops the whole reading when the type or range is
 * wrong. The range check on times at reading is what lets SentTime and FireTime convert them later
 * without a check of their own.
 */
#include "presentation/notifications/push_payload.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/date_time.h"
#include "platform/runtime/time_span.h"

namespace Quorim::Notifications {

namespace {

// A Unix time counted in units of `ticksPerUnit`, as a UTC date.
rt::DateTime FromUnixTime(std::int64_t value, std::int64_t ticksPerUnit) {
    // The product and the sum stay inside int64 for a value that ReadUnixTime accepted; a record
    // filled by hand has no such check. A value of 0 gives the Unix epoch itself.
    return rt::DateTime(rt::DateTime::UnixEpochTicks + value * ticksPerUnit, rt::DateTimeKind::Utc);
}

// Each reader answers false, with the reason, when the field is present but not of its type.
bool ReadText(const nlohmann::json& o, const char* key, std::optional<std::string>& out, std::string& error) {
    const auto it = o.find(key);
    // Absent and null count as success with `out` untouched, so the caller's default survives.
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Goes through an optional so that a missing field can be told from an empty text: missing keeps
// the old `out`, while "" overwrites it.
bool ReadText(const nlohmann::json& o, const char* key, std::string& out, std::string& error) {
    std::optional<std::string> value;
    if (!ReadText(o, key, value, error)) return false;
    if (value) out = std::move(*value);
    return true;
}

// A Unix time in units of `ticksPerUnit`, which must fall inside the calendar.
bool ReadUnixTime(const nlohmann::json& o, const char* key, std::int64_t ticksPerUnit, std::int64_t& out,
                  std::string& error) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return true;
    // The library keeps large positive numbers as unsigned, and one above INT64_MAX would turn
    // negative in the signed read below. A number written as 5.0 is a float to the parser and is
    // refused too.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX)) {
        error = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    const std::int64_t value = it->get<std::int64_t>();
    // Dividing the calendar's limits, rather than multiplying the value, keeps the check itself
    // from overflowing. Integer division rounds toward zero, so both bounds land inside the
    // calendar.
    const std::int64_t lowest = -rt::DateTime::UnixEpochTicks / ticksPerUnit;
    const std::int64_t highest = (rt::DateTime::MaxTicks - rt::DateTime::UnixEpochTicks) / ticksPerUnit;
    if (value < lowest || value > highest) {
        error = std::string("\"") + key + "\" is out of the calendar's range: " + std::to_string(value);
        return false;
    }
    out = value;
    return true;
}

// The && chain stops at the first bad field, so `error` names that one; fields read before it stay
// filled in `info`.
bool ReadUserInfo(const nlohmann::json& o, NotificationUserInfo& info, std::string& error) {
    return ReadText(o, "CampaignName", info.CampaignName, error) &&
           ReadUnixTime(o, "SentTs", rt::TimeSpan::TicksPerSecond, info.SentTs, error) &&
           ReadText(o, "SenderId", info.SenderId, error) && ReadText(o, "From", info.From, error) &&
           ReadText(o, "GoogleAnalyticsLabel", info.GoogleAnalyticsLabel, error) &&
           ReadText(o, "CallbackData", info.CallbackData, error);
}

}  // namespace

std::optional<std::string> NotificationUserInfo::NotificationIdentifier() const {
    // An empty label falls through to the callback data, which is returned as it is, even when
    // empty.
    if (GoogleAnalyticsLabel && !GoogleAnalyticsLabel->empty()) return GoogleAnalyticsLabel;
    return CallbackData;
}

rt::DateTime NotificationUserInfo::SentTime() const { return FromUnixTime(SentTs, rt::TimeSpan::TicksPerSecond); }

rt::DateTime AndroidNotification::FireTime() const { return FromUnixTime(FireTimeTs, rt::TimeSpan::TicksPerMillisecond); }

AndroidNotificationReading ReadAndroidNotification(const std::string& json) {
    AndroidNotificationReading reading;
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    const nlohmann::json n = nlohmann::json::parse(json, nullptr, false);
    if (n.is_discarded()) {
        reading.error = "not JSON";
        return reading;
    }
    if (!n.is_object()) {
        reading.error = "not a JSON object";
        return reading;
    }
    AndroidNotification notification;
    // Absent or null leaves AnalyticsData without a value, whereas an empty object {} gives a user
    // info with its defaults.
    if (const auto data = n.find("AnalyticsData"); data != n.end() && !data->is_null()) {
        if (!data->is_object()) {
            reading.error = "\"AnalyticsData\" is not an object";
            return reading;
        }
        // Fills the record in place inside the local `notification`, so a failure halfway drops it
        // and the caller sees just the error.
        if (!ReadUserInfo(*data, notification.AnalyticsData.emplace(), reading.error)) return reading;
    }
    if (!ReadText(n, "Title", notification.Title, reading.error) || !ReadText(n, "Text", notification.Text, reading.error) ||
        !ReadUnixTime(n, "FireTimeTs", rt::TimeSpan::TicksPerMillisecond, notification.FireTimeTs, reading.error) ||
        !ReadText(n, "IntentData", notification.IntentData, reading.error))
        return reading;
    // The one place where the result is set, so a caller gets either a complete notification or an
    // error, not both.
    reading.notification = std::move(notification);
    return reading;
}

}  // namespace Quorim::Notifications
