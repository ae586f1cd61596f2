/*
 * Settles one base time for the game and derives dates, day counts and countdowns from it.
 * AsyncInit awaits FetchOnlineTime, which gets the headers through DownloadHeaders and a routine
 * stepped by the main-thread executor, then always passes through FinalizeInit. The base is a
 * pair, timeStamp and the real time at which it was settled; GetLiveTimestamp adds the elapsed
 * seconds, and the other live values build on it. The first start and the last saved time live in
 * the local store, reached through Store().
 */
#include "game/clock/clock.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "data/local/data_cache_local.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/runtime/date_time_offset.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim {

using DataCacheLocalNS::DataCacheLocal;

namespace {

// Built on first use, so the address can be set before any clock exists; one string serves every
// clock.
std::string& TimeUrlSetting() {
    static std::string url;
    return url;
}

std::string HeadersText(const engine::WebHeaders& headers) {
    std::string text = "{";
    for (const auto& [name, value] : headers) text += (text.size() > 1 ? ", " : "") + name + ": " + value;
    return text + "}";
}

// The address and the source are taken by value because the routine outlives the DownloadHeaders
// call that starts it.
engine::Routine GetHeaders(std::string url, rt::TaskCompletionSource<engine::WebHeaders> source) {
    std::shared_ptr<engine::WebRequest> request;
    try {
        request = engine::WebRequest::Get(url);
        // A page that takes the connection and never answers must not keep the clock unsettled:
        // the limit is counted by the transfer (real time) and here on the game's clock.
        request->SetTimeout(Clock::REQUEST_TIMEOUT_SECONDS);
        request->SendWebRequest();
    } catch (const std::exception& e) {
        source.TrySetException(std::make_exception_ptr(std::runtime_error(e.what())));
        co_return;
    }
    const double deadline = engine::Time::realtimeSinceStartupAsDouble() + Clock::REQUEST_TIMEOUT_SECONDS;
    while (!request->isDone()) {
        if (engine::Time::realtimeSinceStartupAsDouble() >= deadline) {
            request->Dispose();
            source.TrySetException(std::make_exception_ptr(std::runtime_error(engine::web_errors::kTimeout)));
            co_return;
        }
        co_await engine::NextFrame{};
    }
    // A Success result that still carries error text counts as failed, so headers are handed over
    // only when both agree.
    if (request->result() != engine::WebRequestResult::Success || !request->error().empty())
        source.TrySetException(std::make_exception_ptr(std::runtime_error(request->error())));
    else if (request->downloadText().empty())
        source.TrySetException(std::make_exception_ptr(std::runtime_error("empty response body")));
    else
        source.TrySetResult(request->GetResponseHeaders());
}

}  // namespace

// The flag is static: constructing a clock makes isInit() false for every poller until
// FinalizeInit runs.
Clock::Clock() { isInit_ = false; }

void Clock::SetTimeUrl(std::string url) { TimeUrlSetting() = std::move(url); }
const std::string& Clock::TimeUrl() { return TimeUrlSetting(); }

std::vector<const rt::TypeInfo*> Clock::GetDependencyClasses() {
    return {&rt::TypeOf<DataCacheLocal>(), &rt::TypeOf<MainThreadExecutor>()};
}

rt::Task<ServiceInitializationResponse::Ptr> Clock::AsyncInit() {
    _dataCacheLocal = ServicesManager::Instance().GetService<DataCacheLocal>();
    // A base time that is already settled is kept, so a repeated start neither fetches again nor
    // drops isInit.
    if (timeStamp > 0) co_return ServiceInitializationResponse::Success();
    isInit_ = false;
    timeStamp = -1;
    co_await FetchOnlineTime();
    co_return ServiceInitializationResponse::Success();
}

// Looks the store up on demand, so methods that need it also work before AsyncInit has run; throws
// when no store is registered.
DataCacheLocal& Clock::Store() {
    if (!_dataCacheLocal) _dataCacheLocal = ServicesManager::Instance().GetService<DataCacheLocal>();
    if (!_dataCacheLocal) throw std::logic_error("Clock: the local store is not available");
    return *_dataCacheLocal;
}

std::int64_t Clock::ConvertToUnixTimestamp(const rt::DateTime& dateTime) {
    const std::int64_t ticks = dateTime.Ticks() - rt::DateTime::UnixEpochTicks;
    std::int64_t seconds = ticks / rt::TimeSpan::TicksPerSecond;
    if (ticks % rt::TimeSpan::TicksPerSecond < 0) --seconds;  // floor, also before 1970
    return seconds;
}

// Fractions are floored: 86399.9 gives 23:59:59 on 1970-01-01, and -1 gives 1969-12-31 23:59:59.
rt::DateTime Clock::GetDate(double timestamp) {
    return rt::DateTime(rt::DateTime::UnixEpochTicks + static_cast<std::int64_t>(std::floor(timestamp)) * rt::TimeSpan::TicksPerSecond,
                        rt::DateTimeKind::Local);
}

// Flooring the elapsed part keeps the result whole: base 1000 settled at 12.4 s and read at 15.1 s
// gives 1002.
double Clock::GetLiveTimestamp() const {
    return timeStamp + std::floor(engine::Time::realtimeSinceStartupAsDouble() - baseRealtime_);
}

std::int64_t Clock::GetFirstInstallTimeStamp() { return Store().GetLong(FIRST_LOGIN_TIMESTAMP_KEY, -1); }

// Only the first date is cut to midnight. A first start at 23:00 read at 01:00 the next night
// spans 25 hours, so the index is already 1.
int Clock::GetDayIndex() {
    return static_cast<int>((GetLiveDate() - GetFirstInstallDate().Date()).TotalDays());
}

// The live time is read once, so both terms belong to the same day even at midnight. The result
// runs from one second to a full 24 hours.
rt::TimeSpan Clock::GetRemainingDayTime() const {
    const double live = GetLiveTimestamp();
    return GetDay(live).AddDays(1) - GetDate(live);
}

// Measures from now to the midnight that opens the day reached after secondLefts. At 22:00 with
// 10800 that instant is 01:00 tomorrow, giving 2 hours; with 3600 it is still today, giving -22
// hours.
rt::TimeSpan Clock::GetBestOfferRemainingDayTime(int secondLefts) const {
    const double live = GetLiveTimestamp();
    return GetDay(live + secondLefts) - GetDate(live);
}

void Clock::SkipDay() {
    DataCacheLocal& store = Store();
    store.SetLong(FIRST_LOGIN_TIMESTAMP_KEY, store.GetLong(FIRST_LOGIN_TIMESTAMP_KEY, -1) - static_cast<std::int64_t>(SECONDS_PER_DAY));
}

void Clock::SaveLastTimeStamp() { Store().SetLong(LAST_TIME_STAMP, static_cast<std::int64_t>(GetLiveTimestamp())); }

// With nothing saved yet the live time is returned, so the time since the last save comes out as
// about zero.
double Clock::GetLastTimeStamp() {
    DataCacheLocal& store = Store();
    if (!store.HasDataKey(LAST_TIME_STAMP)) return GetLiveTimestamp();
    return static_cast<double>(store.GetLong(LAST_TIME_STAMP, static_cast<std::int64_t>(GetLiveTimestamp())));
}

// The date and day lines show the base time, while the day index and remaining lines use the live
// time, so they can differ once midnight has passed.
void Clock::DebugPrint() {
    const rt::Culture& c = rt::Culture::Current();
    const std::int64_t first = GetFirstInstallTimeStamp();
    const rt::DateTime firstDate = GetFirstInstallDate();
    auto line = [](const char* label, const std::string& value) { engine::Debug::Log(std::string(label) + value); };
    line("[Clock] isInit:\t", rt::ToText(isInit_));
    line("[Clock] online ts:\t", rt::ToText(timeStamp, c));
    line("[Clock] device ts:\t", rt::ToText(ConvertToUnixTimestamp(rt::DateTime::Now()), c));
    line("[Clock] first ts:\t", rt::ToText(first, c));
    line("[Clock] date:\t", GetDate(timeStamp).ToString(c));
    line("[Clock] day:\t", GetDay(timeStamp).ToString(c));
    line("[Clock] ts diff since first install:\t", rt::ToText(timeStamp - static_cast<double>(first), c));
    line("[Clock] first date:\t", firstDate.ToString(c));
    line("[Clock] first day:\t", firstDate.Date().ToString(c));
    line("[Clock] day index:\t", rt::ToText(GetDayIndex(), c));
    line("[Clock] remaining:\t", GetRemainingDayTime().ToString());
    line("[Clock] remaining sec:\t", rt::ToText(GetRemainingDaySeconds(), c));
}

// Converts to local time before counting: 12:00:00 GMT on a device at UTC+2 is stored as 14:00:00.
// On failure timestamp is left untouched.
bool Clock::TryParseHeaderDate(const std::string& text, std::int64_t& timestamp) {
    const std::optional<rt::DateTimeOffset> parsed = rt::DateTimeOffset::ParseHttpDate(text);
    if (!parsed) return false;
    timestamp = ConvertToUnixTimestamp(parsed->LocalDateTime());
    return true;
}

rt::Task<void> Clock::FetchOnlineTime() {
    try {
        const engine::WebHeaders headers = co_await DownloadHeaders(TimeUrl());
        // The header map ignores case, so this finds "date" and "Date" alike.
        const auto it = headers.find("date");
        std::int64_t parsed = 0;
        if (it == headers.end() || it->second.empty()) {
            engine::Debug::Log("[Clock] Error fetching time: " + HeadersText(headers));
        } else if (!TryParseHeaderDate(it->second, parsed)) {
            engine::Debug::Log("[Clock] Error fetching time: not an HTTP date: " + it->second);
        } else {
            // These two must change together, since the live time is their combination.
            timeStamp = static_cast<double>(parsed);
            baseRealtime_ = engine::Time::realtimeSinceStartupAsDouble();
            engine::Debug::Log("[Clock] Success fetching time: " + rt::ToText(parsed, rt::Culture::Invariant()));
        }
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("[Clock] Error fetching time: ") + e.what());
    }
    // Stands after the try block so that a fetched time, a bad header and a failed request all end
    // here.
    FinalizeInit();
}

// Setup failures are put into the returned task instead of being thrown, so the caller meets every
// error at its co_await.
rt::Task<engine::WebHeaders> Clock::DownloadHeaders(const std::string& url) {
    rt::TaskCompletionSource<engine::WebHeaders> source;
    if (url.empty()) {
        source.SetException(std::make_exception_ptr(std::runtime_error("no time page address is set")));
        return source.GetTask();
    }
    auto* executor = ServicesManager::Instance().GetService<MainThreadExecutor>();
    if (!executor) {
        source.SetException(std::make_exception_ptr(std::runtime_error("the main-thread executor is not available")));
        return source.GetTask();
    }
    executor->ExecuteRoutine(GetHeaders(url, source));
    return source.GetTask();
}

void Clock::FinalizeInit() {
    // Falls back to the device clock only when no base exists; a later fetch that fails keeps the
    // earlier one.
    if (!(timeStamp > 0)) {
        timeStamp = static_cast<double>(ConvertToUnixTimestamp(rt::DateTime::Now()));
        baseRealtime_ = engine::Time::realtimeSinceStartupAsDouble();
    }
    // Needs the settled timeStamp, and writes only while the stored value is negative, so later
    // starts keep the first one.
    if (GetFirstInstallTimeStamp() < 0) Store().SetLong(FIRST_LOGIN_TIMESTAMP_KEY, static_cast<std::int64_t>(timeStamp));
    // Set last, so whoever sees isInit() true finds the base time and the first start in place.
    isInit_ = true;
}

}  // namespace Quorim
