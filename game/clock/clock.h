#pragma once
// Clock: the race game's own time. At start-up it reads the time once from the "Date" header of a
// web page (the address is a setting: empty means no fetch); from then on "now" is that time
// advanced by the real time elapsed since it was read, so changing the device clock while the game
// runs has no effect. When the page cannot be read, the device clock is the base time instead.
//
// Times are *timestamps*: whole seconds from 1970-01-01 00:00 of the device's local wall clock
// (a time given in another zone is converted to local time first), so turning one back into a
// date gives the local date and time.
//
// The service starts after the local store and the main-thread executor. Scene objects poll the
// static isInit instead of waiting on the registry.
// Threading: main thread only (AsyncInit and its continuations resume there; the request routine
// is stepped by the main-thread executor).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/web_request.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time_span.h"
#include "services/core/service_contracts.h"

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}

class Clock : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* FIRST_LOGIN_TIMESTAMP_KEY = "FirstLoginTime";
    static constexpr const char* LAST_TIME_STAMP = "LastTimeStamp";
    static constexpr double SECONDS_PER_DAY = 86400;

    Clock();

    // The page whose "Date" header gives the time, for clocks started afterwards. Empty (the
    // default): nothing is fetched and the device clock is used, so no outside host is reached
    // unless the program asks for it.
    static void SetTimeUrl(std::string url);
    static const std::string& TimeUrl();

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    // False until the base time is settled (fetched or taken from the device).
    static bool isInit() { return isInit_; }

    static std::int64_t ConvertToUnixTimestamp(const rt::DateTime& dateTime);
    static rt::DateTime GetDate(double timestamp);
    static rt::DateTime GetDay(double timestamp) { return GetDate(timestamp).Date(); }

    double GetTimeStamp() const { return timeStamp; }
    // The base time plus the whole seconds of real time since it was settled.
    double GetLiveTimestamp() const;
    rt::DateTime GetLiveDate() const { return GetDate(GetLiveTimestamp()); }
    rt::DateTime GetLiveDay() const { return GetDay(GetLiveTimestamp()); }
    // -1 when no first start is stored.
    std::int64_t GetFirstInstallTimeStamp();
    rt::DateTime GetFirstInstallDate() { return GetDate(static_cast<double>(GetFirstInstallTimeStamp())); }
    // Whole days from the first start's local midnight to now: 0 on the first day.
    int GetDayIndex();
    rt::TimeSpan GetRemainingDayTime() const;
    double GetRemainingDaySeconds() const { return GetRemainingDayTime().TotalSeconds(); }
    rt::TimeSpan GetBestOfferRemainingDayTime(int secondLefts) const;
    // Moves the stored day origin one day earlier, so the day index is one higher from now on;
    // the live time itself does not move (a day-change watcher sees no change of day).
    void SkipDay();
    // Stored as whole seconds (a 64-bit integer), so no precision is lost.
    void SaveLastTimeStamp();
    double GetLastTimeStamp();
    void DebugPrint();

    rt::Task<void> FetchOnlineTime();
    // The response headers of one GET request; fails with the error text for a failed request or
    // an empty body.
    rt::Task<engine::WebHeaders> DownloadHeaders(const std::string& url);

private:
    DataCacheLocalNS::DataCacheLocal& Store();
    void FinalizeInit();
    // Parses an HTTP date (IMF-fixdate, RFC 850 or asctime; culture-independent) into a local timestamp.
    static bool TryParseHeaderDate(const std::string& text, std::int64_t& timestamp);

    double timeStamp = -1;
    double baseRealtime_ = 0;  // real time since start-up at which timeStamp was settled
    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
    static inline bool isInit_ = false;
};

}  // namespace Quorim
