#pragma once
// ADateService: the program's notion of "now". It keeps a local and a UTC date that advance with
// the real time since start-up from the last moment they were synced, so reading the time costs no
// clock query and is immune to device-clock changes between syncs. Subclasses decide how a sync
// gets its dates (the device clock, or the device clock corrected by a server's time).
//
// Elapsed real time is kept in a double base and each read advances the dates by whole
// milliseconds, carrying the rest to the next read: reading every frame adds up to the real time.
//
// Threading: main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/connectivity/event_handlers.h"
#include "data/online/time_service_helper.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "platform/runtime/time_span.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "services/core/service_contracts.h"

namespace Quorim {

struct DateUtilitiesVersion {
    static constexpr const char* Version = "3.7.0-preview-develop.6";
};

class ADateService : public rt::Object, public IServiceWithDependencies {
public:
    // "yyyy_MM_dd": a day key, always in the invariant (Gregorian) culture.
    static constexpr const char* DAY_KEY_FORMAT = "yyyy_MM_dd";

    static rt::DateTime Epoch() { return rt::DateTime(1970, 1, 1); }
    static rt::DateTime EpochUtc() { return rt::DateTime(1970, 1, 1, rt::DateTimeKind::Utc); }

    // Test offsets: both dates get CheatTimeOffset, the local date also CheatFromUTCTimeOffset.
    rt::TimeSpan CheatTimeOffset;
    rt::TimeSpan CheatFromUTCTimeOffset;

    // Raised after each sync.
    EventHandlers<ADateService&> OnTimeUpdated;
    void TriggerOnTimeUpdated() { OnTimeUpdated.Invoke(*this); }

    // Syncs the dates.
    virtual rt::Task<void> UpdateRealTime() = 0;

    rt::DateTime Now();
    rt::DateTime UtcNow();
    std::int64_t TimestampMilliseconds() { return Since(Epoch(), Now(), rt::TimeSpan::TicksPerMillisecond); }
    std::int64_t TimestampSeconds() { return Since(Epoch(), Now(), rt::TimeSpan::TicksPerSecond); }
    std::int64_t DaysFromEpoch() { return (Now() - Epoch()).Ticks() / rt::TimeSpan::TicksPerDay; }
    std::int64_t TimestampMillisecondsUtc() { return Since(EpochUtc(), UtcNow(), rt::TimeSpan::TicksPerMillisecond); }
    std::int64_t TimestampSecondsUtc() { return Since(EpochUtc(), UtcNow(), rt::TimeSpan::TicksPerSecond); }
    std::int64_t DaysFromEpochUtc() { return (UtcNow() - EpochUtc()).Ticks() / rt::TimeSpan::TicksPerDay; }

    // From Epoch to the date, rounded down.
    static std::int64_t GetTimestampMillisecondsForDate(rt::DateTime date) {
        return FloorSince(Epoch(), date, rt::TimeSpan::TicksPerMillisecond);
    }
    static std::int64_t GetTimestampSecondsForDate(rt::DateTime date) {
        return FloorSince(Epoch(), date, rt::TimeSpan::TicksPerSecond);
    }
    // The date in UTC (an unspecified kind counts as local time), from EpochUtc, rounded down.
    static std::int64_t GetTimestampMillisecondsForDateUtc(rt::DateTime date) {
        return FloorSince(EpochUtc(), ToUtc(date), rt::TimeSpan::TicksPerMillisecond);
    }
    static std::int64_t GetTimestampSecondsForDateUtc(rt::DateTime date) {
        return FloorSince(EpochUtc(), ToUtc(date), rt::TimeSpan::TicksPerSecond);
    }

    // The date at a given real time since start-up, from the last advance; changes nothing.
    rt::DateTime GetDateAtSecondsSinceStartup(double seconds, bool withCheat) const;
    rt::DateTime GetUtcDateAtSecondsSinceStartup(double seconds, bool withCheat);
    // TimestampSeconds minus the timestamp, at least 0.
    int GetSecondsSince(int timestamp);
    std::string GetTodayStringFormat() { return Now().ToString(DAY_KEY_FORMAT, rt::Culture::Invariant()); }
    std::string GetTodayUtcStringFormat() { return UtcNow().ToString(DAY_KEY_FORMAT, rt::Culture::Invariant()); }

    static std::string FormatTimeShort(int seconds, const std::string& separator) {
        return TimeServiceHelper::FormatTimeShort(seconds, separator);
    }
    static std::string FormatTime(int seconds, const std::string& days, const std::string& hours,
                                  const std::string& minutes, const std::string& secondsUnit) {
        return TimeServiceHelper::FormatTime(seconds, days, hours, minutes, secondsUnit);
    }
    static std::string FormatDateEurope(rt::DateTime date) { return TimeServiceHelper::FormatDateEurope(date); }
    static std::string FormatDateEurope(std::int64_t timestampSeconds) {
        return TimeServiceHelper::FormatDateEurope(Epoch().AddTicks(timestampSeconds * rt::TimeSpan::TicksPerSecond));
    }
    static std::string FormatDateEuropeUtc(std::int64_t timestampSeconds) {
        return TimeServiceHelper::FormatDateEurope(EpochUtc().AddTicks(timestampSeconds * rt::TimeSpan::TicksPerSecond));
    }

protected:
    // Both dates from the device clock, now.
    ADateService();

    // The engine's real time since start-up.
    static double RealtimeSinceStartup();
    // A record date as analytics writes it: DATETIME_FORMAT in the invariant culture.
    static std::string FormatRecordDate(rt::DateTime date) {
        return date.ToString(TimeServiceHelper::DATETIME_FORMAT, rt::Culture::Invariant());
    }
    // The analytics hub's service, fetched through the registry; null while there is none.
    static IService* FindAnalyticsService();
    // Registers the setter with the hub under the key, when there is a hub and a bridge to it.
    static void AddEventContextSetter(IService* analytics, const std::string& key, EventContextSetter setter);
    // The hub's type when there is one: the first start-up dependency of both date services.
    static std::vector<const rt::TypeInfo*> AnalyticsDependency();

    // Both bases from the device clock at the current real time.
    void SyncFromDeviceClock();

    // The UTC base; a subclass may keep it elsewhere (the online date stores it).
    virtual rt::DateTime GetLastDateUtc() { return _lastDateUtc; }
    virtual void SetLastDateUtc(rt::DateTime value) { _lastDateUtc = value; }

    double _lastSeconds = 0;
    rt::DateTime _lastDate;
    double _lastSecondsUtc = 0;
    rt::DateTime _lastDateUtc;

private:
    static rt::DateTime ToUtc(rt::DateTime date) {
        return date.Kind() == rt::DateTimeKind::Utc ? date : date.ToUniversalTime();
    }
    // Whole units from `from` to `to`, truncated toward zero / rounded down.
    static std::int64_t Since(rt::DateTime from, rt::DateTime to, std::int64_t unit) { return (to - from).Ticks() / unit; }
    static std::int64_t FloorSince(rt::DateTime from, rt::DateTime to, std::int64_t unit);
    // Moves `date` forward by the whole milliseconds elapsed since `lastSeconds`; the remainder stays.
    static bool Advance(double now, double& lastSeconds, rt::DateTime& date);
};

}  // namespace Quorim
