#include <cstdint>

#include "clock_fixture.h"
#include "support/culture_guard.h"

namespace gametests {
namespace {

TEST_F(ClockTest, DateHeaderGivesTheTimeAdvancedByRealTimeNotByTheDeviceClock) {
    // An HTTP date reads the same whatever the device's language.
    test_support::CultureGuard culture("fr-FR");
    ServeDate("Tue, 10 Mar 2026 21:30:00 GMT");
    Clock::SetTimeUrl(server_.Url("/"));
    Clock& clock = Start();
    const std::int64_t fetched = LocalSeconds(2026, 3, 10, 23, 30);
    EXPECT_TRUE(log_.Contains("[Clock] Success fetching time: " + std::to_string(fetched)));
    EXPECT_EQ(clock.GetTimeStamp(), static_cast<double>(fetched));
    EXPECT_EQ(store_->GetLong(Clock::FIRST_LOGIN_TIMESTAMP_KEY, -1), fetched);

    time_.Advance(90.6);
    SetDeviceUtc(DateTime(2030, 1, 1));  // changing the device clock has no effect
    EXPECT_EQ(clock.GetLiveTimestamp(), static_cast<double>(fetched + 90));
    EXPECT_EQ(clock.GetLiveDate(), DateTime(2026, 3, 10).Add(TimeSpan(23, 31, 30)));
    EXPECT_EQ(clock.GetLiveDay(), DateTime(2026, 3, 10));
}

// The two older forms of an HTTP date say the same instant.
TEST_F(ClockTest, OlderDateHeaderFormsGiveTheSameTime) {
    const char* forms[] = {"Tuesday, 10-Mar-26 21:30:00 GMT", "Tue Mar 10 21:30:00 2026"};
    for (size_t i = 0; i < std::size(forms); ++i) {
        SCOPED_TRACE(forms[i]);
        ServeDate(forms[i]);
        Clock::SetTimeUrl(server_.Url("/"));
        log_.Clear();
        Clock& clock = Start(i > 0);
        EXPECT_EQ(clock.GetTimeStamp(), static_cast<double>(LocalSeconds(2026, 3, 10, 23, 30)));
    }
}

TEST_F(ClockTest, FailedFetchFallsBackToTheDeviceClock) {
    test_support::RefusingPort refusing;
    server_.Route("GET", "/nodate", ScriptedResponse(200, "home"));
    server_.Route("GET", "/empty", ScriptedResponse(200, "").Header("Date", "Tue, 10 Mar 2026 21:30:00 GMT"));
    server_.Route("GET", "/bad", ScriptedResponse(200, "home").Header("Date", "yesterday"));
    server_.Route("GET", "/error", ScriptedResponse(500, "oops").Header("Date", "Tue, 10 Mar 2026 21:30:00 GMT"));
    const std::string urls[] = {"", refusing.Url("/"), server_.Url("/nodate"), server_.Url("/empty"),
                                server_.Url("/bad"), server_.Url("/error")};
    const std::int64_t device = LocalSeconds(2026, 3, 10, 14, 0);
    for (size_t i = 0; i < std::size(urls); ++i) {
        SCOPED_TRACE(urls[i]);
        Clock::SetTimeUrl(urls[i]);
        log_.Clear();
        Clock& clock = Start(i > 0);
        EXPECT_TRUE(Clock::isInit());
        EXPECT_TRUE(log_.Contains("[Clock] Error fetching time: "));
        EXPECT_FALSE(log_.Contains("[Clock] Success fetching time: "));
        EXPECT_EQ(clock.GetTimeStamp(), static_cast<double>(device));
        // The first start is kept once.
        EXPECT_EQ(clock.GetFirstInstallTimeStamp(), device);
    }
}

TEST_F(ClockTest, DayIndexCountsLocalMidnightsSinceTheFirstStart) {
    // First start at 23:30 local (21:30 UTC on a UTC+2 device).
    SetDeviceUtc(DateTime(2026, 3, 10).Add(TimeSpan(21, 30, 0)));
    Clock& first = Start();
    EXPECT_EQ(first.GetDayIndex(), 0);
    EXPECT_EQ(first.GetRemainingDayTime(), TimeSpan(0, 30, 0));
    time_.Advance(30 * 60 - 1);
    EXPECT_EQ(first.GetDayIndex(), 0);
    EXPECT_EQ(first.GetRemainingDayTime(), TimeSpan(0, 0, 1));
    EXPECT_EQ(first.GetRemainingDaySeconds(), 1.0);
    time_.Advance(1);
    EXPECT_EQ(first.GetDayIndex(), 1);
    EXPECT_EQ(first.GetRemainingDayTime(), TimeSpan(24, 0, 0));
    EXPECT_EQ(first.GetBestOfferRemainingDayTime(3600), TimeSpan(0));
    EXPECT_EQ(first.GetBestOfferRemainingDayTime(25 * 3600), TimeSpan(24, 0, 0));

    // A later start, three days on at 08:00 local: the origin stays the first start's date.
    SetDeviceUtc(DateTime(2026, 3, 13).Add(TimeSpan(6, 0, 0)));
    Clock& later = Start(true);
    EXPECT_EQ(later.GetFirstInstallTimeStamp(), LocalSeconds(2026, 3, 10, 23, 30));
    EXPECT_EQ(later.GetDayIndex(), 3);

    // A first-start record in the future gives no positive count.
    store_->SetLong(Clock::FIRST_LOGIN_TIMESTAMP_KEY, LocalSeconds(2026, 3, 20, 8, 0));
    EXPECT_LE(later.GetDayIndex(), 0);
}

TEST_F(ClockTest, SkipDayMovesTheOriginOnlyAndLastTimeStampKeepsWholeSeconds) {
    Clock& clock = Start();
    const DateTime liveDay = clock.GetLiveDay();
    const std::int64_t origin = clock.GetFirstInstallTimeStamp();
    clock.SkipDay();
    // The day index moves once, now; the live day does not (a day-change watcher sees nothing).
    EXPECT_EQ(clock.GetDayIndex(), 1);
    EXPECT_EQ(clock.GetLiveDay(), liveDay);
    EXPECT_EQ(clock.GetFirstInstallTimeStamp(), origin - 86400);
    // A new start keeps the day skipped.
    Clock& again = Start(true);
    EXPECT_EQ(again.GetDayIndex(), 1);

    // Seconds since 1970 are too many for a 32-bit float: the stored value must stay exact.
    time_.Advance(7.9);
    EXPECT_EQ(again.GetLastTimeStamp(), again.GetLiveTimestamp());  // nothing stored yet
    again.SaveLastTimeStamp();
    const double saved = again.GetLiveTimestamp();
    time_.Advance(100);
    EXPECT_EQ(again.GetLastTimeStamp(), saved);
    EXPECT_EQ(static_cast<std::int64_t>(saved), LocalSeconds(2026, 3, 10, 14, 0, 7));
}

TEST_F(ClockTest, DebugPrintWritesItsTwelveLines) {
    Clock& clock = Start();
    log_.Clear();
    clock.DebugPrint();
    for (const char* label : {"[Clock] isInit:\t", "[Clock] online ts:\t", "[Clock] device ts:\t", "[Clock] first ts:\t",
                              "[Clock] date:\t", "[Clock] day:\t", "[Clock] ts diff since first install:\t",
                              "[Clock] first date:\t", "[Clock] first day:\t", "[Clock] day index:\t",
                              "[Clock] remaining:\t", "[Clock] remaining sec:\t"})
        EXPECT_TRUE(log_.Contains(label)) << label;
}

}  // namespace
}  // namespace gametests
