/*
 * Extrapolates a local and a UTC date from the real-time clock. Each date is paired with the
 * start-up second it belongs to, and Advance moves both halves of a pair together. The pairs
 * advance separately, each when its own date is read, while a sync resets both. Cheat offsets are
 * added to returned values only, so changing one never disturbs the bases.
 */
#include "data/online/a_date_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runtime/clock.h"
#include "services/core/services_manager.h"

namespace Quorim {

ADateService::ADateService() {
    const double t = RealtimeSinceStartup();
    _lastSeconds = t;
    _lastDate = rt::DateTime::Now();
    _lastSecondsUtc = t;
    // Written directly: a virtual call from a constructor would not reach a subclass's
    // SetLastDateUtc.
    _lastDateUtc = rt::DateTime::UtcNow();
}

void ADateService::SyncFromDeviceClock() {
    const double t = RealtimeSinceStartup();
    _lastSeconds = t;
    _lastDate = rt::DateTime::Now();
    _lastSecondsUtc = t;
    SetLastDateUtc(rt::DateTime::UtcNow());
}

IService* ADateService::FindAnalyticsService() {
    const rt::TypeInfo* type = IAnalyticsBridge::AnalyticsServiceType();
    return type ? ServicesManager::Instance().GetService(*type) : nullptr;
}

void ADateService::AddEventContextSetter(IService* analytics, const std::string& key, EventContextSetter setter) {
    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    if (analytics && bridge) bridge->AddEventContextSetter(*analytics, key, std::move(setter));
}

std::vector<const rt::TypeInfo*> ADateService::AnalyticsDependency() {
    std::vector<const rt::TypeInfo*> types;
    if (const rt::TypeInfo* type = IAnalyticsBridge::AnalyticsServiceType()) types.push_back(type);
    return types;
}

double ADateService::RealtimeSinceStartup() { return rt::Clock::Current().RealtimeSinceStartup(); }

std::int64_t ADateService::FloorSince(rt::DateTime from, rt::DateTime to, std::int64_t unit) {
    const std::int64_t ticks = (to - from).Ticks();
    std::int64_t whole = ticks / unit;
    // Division truncates toward zero, so a negative remainder needs one step down: -1500 ticks in
    // units of 1000 give -1, then -2, while -2000 stays -2.
    if (ticks % unit < 0) --whole;
    return whole;
}

bool ADateService::Advance(double now, double& lastSeconds, rt::DateTime& date) {
    const double elapsed = now - lastSeconds;
    // Negated so that NaN is turned away along with zero and backward steps.
    if (!(elapsed > 0)) return false;
    // 0.0166 s counts as 17 ms and moves lastSeconds by 0.017, so the next read comes out 0.4 ms
    // shorter. 0.0004 s rounds to 0 and leaves the base alone, letting short reads add up.
    const std::int64_t ms = std::llround(elapsed * 1000.0);  // halves away from zero
    if (ms <= 0) return false;
    date = date.AddTicks(ms * rt::TimeSpan::TicksPerMillisecond);
    lastSeconds += static_cast<double>(ms) / 1000.0;
    return true;
}

rt::DateTime ADateService::Now() {
    Advance(RealtimeSinceStartup(), _lastSeconds, _lastDate);
    return _lastDate + CheatTimeOffset + CheatFromUTCTimeOffset;
}

rt::DateTime ADateService::UtcNow() {
    rt::DateTime date = GetLastDateUtc();
    if (Advance(RealtimeSinceStartup(), _lastSecondsUtc, date)) SetLastDateUtc(date);
    return date + CheatTimeOffset;
}

rt::DateTime ADateService::GetDateAtSecondsSinceStartup(double seconds, bool withCheat) const {
    // Seconds before the base give an earlier date: with a base at 100, 90 means ten seconds
    // before _lastDate.
    const rt::DateTime date = _lastDate.AddSeconds(seconds - _lastSeconds);
    return withCheat ? date + CheatTimeOffset : date;
}

rt::DateTime ADateService::GetUtcDateAtSecondsSinceStartup(double seconds, bool withCheat) {
    const rt::DateTime date = GetLastDateUtc().AddSeconds(seconds - _lastSecondsUtc);
    return withCheat ? date + CheatTimeOffset : date;
}

int ADateService::GetSecondsSince(int timestamp) {
    // The timestamp must be on the local scale of TimestampSeconds, not the UTC one; a future one
    // gives 0.
    return std::max(0, static_cast<int>(TimestampSeconds()) - timestamp);
}

}  // namespace Quorim
