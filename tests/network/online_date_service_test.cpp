/*
 * Runs the online date service through whole sessions against a scripted Date header and a virtual
 * clock. StartRun builds a fresh store, ping, checker and date service over the same saved data,
 * so the offset and last UTC date stored by one run decide how the next one begins. The expected
 * source follows from that: SYNCED after a good header, EMULATED from a stored offset,
 * LOCAL_FALLBACK with offset 0 when a first run gets no usable date. Settings and routes must be
 * in place before StartRun. The last tests cover the local date service and creation by registered
 * name.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/local/data_cache_local.h"
#include "data/online/local_date_service.h"
#include "data/online/online_date_service.h"
#include "data/online/online_date_settings.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/date_time_offset.h"
#include "ping_fixture.h"
#include "support/culture_guard.h"
#include "support/temp_data_folder.h"

namespace network_test {
namespace {

using Quorim::ONLINE_DATE_SOURCE;
using Quorim::OnlineDateService;
using Quorim::OnlineDateSettings;
using Quorim::OnlineTimeResult;
using rt::DateTime;
using rt::TimeSpan;

// Marks a key that was never written. Zero cannot serve, because the fallback stores an offset of
// 0 and the next run treats that as a stored offset.
constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();

// The text holds no fraction of a second, so an offset computed from it can be off by almost one
// second. The invariant culture keeps the English day and month names that HTTP requires.
std::string HttpDate(DateTime utc) { return utc.ToString("r", rt::Culture::Invariant()); }

class OnlineDateTest : public PingFixture {
protected:
    OnlineDateTest() {
        // The temporary folder is a member and therefore already exists when this body runs, so
        // the preferences are reloaded with it in place. The events are static and outlive a test,
        // which is why old listeners are cleared before the new one is added.
        engine::Preferences::Reload();
        OnlineDateService::OnlineTimeUpdateEndedEvent().Clear();
        OnlineDateService::OnlineTimeUpdateStartedEvent().Clear();
        ended = OnlineDateService::OnlineTimeUpdateEndedEvent().Add([this](const OnlineTimeResult& r) { results.push_back(r); });
    }
    ~OnlineDateTest() override {
        // The listener writes to results, which is destroyed before the base destructor resets the
        // services. Clearing the events here keeps a late update from reaching the dead vector.
        OnlineDateService::OnlineTimeUpdateEndedEvent().Clear();
        OnlineDateService::OnlineTimeUpdateStartedEvent().Clear();
        OnlineDateSettings::SetInstance(nullptr);
    }

    // One run: a fresh store over the same data, the ping, the checker (start-up check only) and
    // the online date with `settings`; returns the online date's start-up answer.
    Quorim::ServiceInitializationResponse::Ptr StartRun() {
        store = std::make_shared<Quorim::DataCacheLocalNS::DataCacheLocal>();
        testsupport::RegisterService(store);
        StartPing();
        // With refresh and focus off, the checker sends no further pings by itself, so later
        // request counts reflect the date service and explicit checks.
        StartChecker(CheckerConfig(true, false, false));
        OnlineDateSettings::SetInstance(settings);
        date = std::make_shared<OnlineDateService>();
        auto record = testsupport::RegisterService(date, false);
        auto init = record->InitializeService(-1);
        Settle(init);
        return init.Result();
    }
    // The value is in ticks of 100 ns, so an offset of 90 s is stored as 900,000,000.
    std::int64_t StoredOffset() { return store->GetLong(OnlineDateService::DIFF_TIME_SPAN_KEY, kNone); }
    DateTime StoredLastDateUtc() {
        return DateTime::FromFileTimeUtc(store->GetLong(OnlineDateService::LAST_DATE_UTC_KEY, kNone));
    }
    static TimeSpan Abs(TimeSpan t) { return t < TimeSpan::Zero() ? -t : t; }
    void ExpectFallbackRecorded() {
        // Exact equality with the device clock works because virtual time stands still between the
        // two reads. The ASSERT further down leaves only this helper, so a calling test goes on
        // after it fails.
        EXPECT_EQ(date->OnlineDateSource(), ONLINE_DATE_SOURCE::LOCAL_FALLBACK);
        EXPECT_EQ(StoredOffset(), 0);
        EXPECT_EQ(date->Now(), DateTime::Now());
        EXPECT_EQ(date->UtcNow(), DateTime::UtcNow());
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back().resultCode, OnlineTimeResult::Result::FAILED);
    }
    // A first run synced from a server 90 s ahead.
    void SyncedRun() {
        // The header is fixed here, before the services start, so virtual time spent until the
        // ping shrinks the measured offset a little. The tests therefore accept anything within
        // one second of 90 s.
        RouteDate(HttpDate(DateTime::UtcNow().AddSeconds(90)));
        ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
        ASSERT_EQ(date->OnlineDateSource(), ONLINE_DATE_SOURCE::SYNCED);
    }

    test_support::TempDataFolder folder;
    std::shared_ptr<OnlineDateSettings> settings = std::make_shared<OnlineDateSettings>();
    std::shared_ptr<Quorim::DataCacheLocalNS::DataCacheLocal> store;
    std::shared_ptr<OnlineDateService> date;
    std::vector<OnlineTimeResult> results;
    int ended = 0;
};

TEST_F(OnlineDateTest, SyncedFromTheDateHeader) {
    SyncedRun();
    EXPECT_TRUE(date->HasOnlineTime());
    const TimeSpan offset(StoredOffset());
    EXPECT_LT(Abs(offset - TimeSpan::FromSeconds(90)), TimeSpan::FromSeconds(1)) << "HTTP dates carry whole seconds";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].resultCode, OnlineTimeResult::Result::SUCCESS);
    EXPECT_EQ(results[0].timespan, offset);
    Advance(30);
    EXPECT_EQ(date->Now(), DateTime::Now() + offset);
    EXPECT_EQ(date->UtcNow(), DateTime::UtcNow() + offset);
    EXPECT_EQ(StoredLastDateUtc(), date->UtcNow()) << "every advance of the UTC date is stored";
    EXPECT_EQ(bridge->Parameter("online_date_source"), "SYNCED");
    EXPECT_EQ(bridge->Parameter("online_date"),
              date->UtcNow().ToString(Quorim::TimeServiceHelper::DATETIME_FORMAT, rt::Culture::Invariant()));
}

// HTTP recipients must read the Date header in all three forms.
struct DateForm {
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::string (*format)(DateTime utc);
};
class OnlineDateForms : public OnlineDateTest, public ::testing::WithParamInterface<DateForm> {};

TEST_P(OnlineDateForms, SyncedFromTheDateHeader) {
    const std::string header = GetParam().format(DateTime::UtcNow().AddSeconds(90));
    SCOPED_TRACE(header);
    RouteDate(header);
    ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(date->OnlineDateSource(), ONLINE_DATE_SOURCE::SYNCED);
    EXPECT_LT(Abs(TimeSpan(StoredOffset()) - TimeSpan::FromSeconds(90)), TimeSpan::FromSeconds(1));
}

INSTANTIATE_TEST_SUITE_P(
    Http, OnlineDateForms,
    ::testing::Values(
        DateForm{"ImfFixdate", [](DateTime utc) { return HttpDate(utc); }},
        DateForm{"Rfc850",
                 [](DateTime utc) { return utc.ToString("dddd, dd-MMM-yy HH:mm:ss 'GMT'", rt::Culture::Invariant()); }},
        DateForm{"Asctime",
                 [](DateTime utc) {
                     // This form pads a one-digit day with a space instead of a zero. With the
                     // clock at the start of 1 January 2024, the header for 90 s ahead reads "Mon
                     // Jan  1 00:01:30 2024", with two spaces before the 1.
                     const std::string day = std::to_string(utc.Day());
                     return utc.ToString("ddd MMM ", rt::Culture::Invariant()) + (day.size() < 2 ? " " + day : day) +
                            utc.ToString(" HH:mm:ss yyyy", rt::Culture::Invariant());
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The next run without any answer: the local date uses the stored offset; the UTC date goes on
// from the last stored one by the real time of this run only.
TEST_F(OnlineDateTest, EmulatedFromTheStoredOffsetWithoutServer) {
    SyncedRun();
    Advance(10);
    // Must be read before NewRun, which resets the services and lets 60 s pass before it moves the
    // device clock. Neither those 60 s nor the day may show up in the next run's UTC date.
    const DateTime lastUtc = date->UtcNow();
    const TimeSpan offset(StoredOffset());
    NewRun(86400);
    SetReachable(false);
    ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(date->OnlineDateSource(), ONLINE_DATE_SOURCE::EMULATED);
    EXPECT_FALSE(date->HasOnlineTime());
    Advance(5);
    // The local date follows the device clock and so includes the day between the runs, while the
    // UTC date below resumes from lastUtc and gains only the few seconds this run has lasted.
    EXPECT_EQ(date->Now(), DateTime::Now() + offset);
    EXPECT_EQ(date->UtcNow(), lastUtc + TimeSpan::FromSeconds(rt::Clock::Current().RealtimeSinceStartup()))
        << "the day between the runs is not counted";
    EXPECT_EQ(StoredOffset(), offset.Ticks());
    EXPECT_EQ(results.back().resultCode, OnlineTimeResult::Result::SUCCESS);
}

TEST_F(OnlineDateTest, FirstRunOfflineFallsBackToTheDeviceClock) {
    SetReachable(false);
    ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
    ExpectFallbackRecorded();
    // An unreachable network ends the ping before anything is sent, so the fallback is reached
    // without contacting the server.
    EXPECT_EQ(server.RequestCount(), 0u);

    // The network is still unreachable here. The offset of 0 recorded by the fallback is what
    // makes this run EMULATED rather than a second fallback.
    NewRun(60);
    auto init = StartRun();
    EXPECT_EQ(init->status, Quorim::ServiceStatus::SUCCESS) << "a stored offset: no wait";
    EXPECT_EQ(date->OnlineDateSource(), ONLINE_DATE_SOURCE::EMULATED);
}

// Each bad answer leaves this run without a server time: the fallback on a first run, or a failed
// start when the first session must sync.
TEST_F(OnlineDateTest, BadDateHeadersGiveNoServerTime) {
    const struct Case {
        const char* name;
        // A function and not a string, because the dates are relative to the virtual clock, which
        // moves on between the cases. It is called just before the run that uses it.
        std::function<std::string()> header;
        bool forceOnlineSync;
    } cases[] = {
        {"missing", [] { return std::string(); }, false},
        {"malformed", [] { return std::string("Someday, 99 Nov 1994 25:12:31 GMT"); }, false},
        {"years ahead", [] { return HttpDate(DateTime::UtcNow().AddYears(3)); }, false},
        {"years behind", [] { return HttpDate(DateTime::UtcNow().AddYears(-20)); }, false},
        {"missing, sync required", [] { return std::string(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the offset an earlier case stored; otherwise the next case would not count as a
        // first session and would start as EMULATED.
        engine::Preferences::DeleteAll();
        results.clear();
        settings->_forceOnlineSyncOnFirstSession = c.forceOnlineSync;
        RouteDate(c.header());
        const auto init = StartRun();
        EXPECT_EQ(date->HasOnlineTime(), false);
        if (c.forceOnlineSync) {
            EXPECT_EQ(init->status, Quorim::ServiceStatus::FAILURE);
            // A failed required sync must store nothing, or the next start would find an offset
            // and no longer insist on a sync. The source still reads EMULATED here, so that value
            // alone does not prove that an offset exists.
            EXPECT_EQ(StoredOffset(), kNone);
            EXPECT_EQ(date->OnlineDateSource(), ONLINE_DATE_SOURCE::EMULATED);
        } else {
            EXPECT_EQ(init->status, Quorim::ServiceStatus::SUCCESS);
            ExpectFallbackRecorded();
        }
        EndRun();
        // The date service lists the hub among its dependencies, so the next StartRun needs one in
        // the registry.
        testsupport::RegisterService(std::make_shared<FakeHub>());
    }
}

// Failing pings are tried 1 + _onlineCheckRetryCount times, each retry after the pause; a server
// that takes the connection and never answers ends the same way, by the ping's time limits.
TEST_F(OnlineDateTest, FailingPingsAreRetriedThenGiveUp) {
    // Both times cover four attempts with three pauses of 0.2 s. The server error case adds 0.25 s
    // per attempt: 0.6 + 1.0 = 1.6 s. Without an answer the first attempt lasts 2 s and each retry
    // 5 s: 2 + 3 * 5.2 = 17.6 s.
    const struct Case {
        const char* name;
        bool hang;
        double virtualSeconds;  // from the update to its end
    } cases[] = {
        {"server error", false, 3 * 0.2 + 4 * 0.25},
        {"no answer", true, 2 + 3 * (0.2 + 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Preferences::DeleteAll();
        results.clear();
        // Keeps the start from updating the date, so the only update measured is the explicit one.
        // The good route below lets the checker come up online first; the failing route replaces
        // it afterwards.
        settings->_serviceUpdateState = OnlineDateSettings::ServiceUpdateStateEnum::MANUAL;
        RouteDate(HttpDate(DateTime::UtcNow()));
        ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
        ASSERT_TRUE(checker->TryIsOnline());
        const size_t sent = server.RequestCount();
        if (c.hang) {
            RouteHang();
        } else {
            RouteDate("", 500);
        }
        const double start = rt::Clock::Current().RealtimeSinceStartup();
        auto update = date->UpdateRealTime();
        if (c.hang) {
            // Settle would block in real time on the unanswered request, so the clock is moved
            // directly. The update must still be running at 17.59 s and be done at 17.6 s.
            Advance(c.virtualSeconds - 0.01);
            EXPECT_FALSE(update.IsCompleted());
            Advance(0.01);
        } else {
            Settle(update);
        }
        ASSERT_TRUE(update.IsCompleted());
        // The tolerance is just above the 0.01 s step in which SettleUntil moves the clock.
        EXPECT_NEAR(rt::Clock::Current().RealtimeSinceStartup() - start, c.virtualSeconds, 0.011);
        // The server records a request that was dropped unanswered only when it gets to read it.
        if (!c.hang) {
            EXPECT_EQ(server.RequestCount(), sent + 4);
        }
        EXPECT_EQ(ping->TryGetLastResponse().value()->Result, c.hang ? Quorim::PingResult::Timeout : Quorim::PingResult::Error);
        EXPECT_FALSE(ping->IsRequestInFlight()) << "nothing left hanging";
        ExpectFallbackRecorded();
        EndRun();
        testsupport::RegisterService(std::make_shared<FakeHub>());
    }
}

TEST_F(OnlineDateTest, AFailedAttemptDoesNotFailLaterUpdates) {
    settings->_serviceUpdateState = OnlineDateSettings::ServiceUpdateStateEnum::MANUAL;
    RouteDate(HttpDate(DateTime::UtcNow().AddSeconds(90)));
    ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
    bool fail = true;
    // Throws on the first update only, since std::exchange returns the old value while setting the
    // flag to false. The listener refers to a local variable, and the fixture's destructor clears
    // this event before the services are reset.
    OnlineDateService::OnlineTimeUpdateStartedEvent().Add([&] {
        if (std::exchange(fail, false)) throw std::runtime_error("listener failed");
    });
    auto first = date->UpdateRealTime();
    Settle(first);
    EXPECT_TRUE(first.IsFaulted());
    // If the service handed out its finished task again, this call would return the earlier fault
    // without trying anything.
    auto second = date->UpdateRealTime();
    Settle(second);
    EXPECT_TRUE(second.IsCompletedSuccessfully()) << "a new attempt, not the old error";
    EXPECT_EQ(date->OnlineDateSource(), ONLINE_DATE_SOURCE::SYNCED);
}

TEST_F(OnlineDateTest, ManualModeNeitherPingsNorFollowsFocus) {
    settings->_serviceUpdateState = OnlineDateSettings::ServiceUpdateStateEnum::MANUAL;
    RouteDate(HttpDate(DateTime::UtcNow()));
    ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
    const size_t sent = server.RequestCount();
    env.world.world().SetFocus(false);
    env.world.world().SetFocus(true);
    Advance(10);
    EXPECT_EQ(server.RequestCount(), sent);
    // Not even the fallback is recorded: a start in manual mode reports no result and writes no
    // offset until UpdateRealTime is called.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(StoredOffset(), kNone);
}

TEST_F(OnlineDateTest, FailureDebugStateErasesTheStoredOffset) {
    SyncedRun();
    NewRun(60);
    // The server still answers with a usable date, so this setting is what turns the run into a
    // fallback and replaces the stored offset of about 90 s with 0.
    settings->_debugState = OnlineDateSettings::DebugStateEnum::FAILURE;
    ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
    SettleUntil([&] { return !results.empty(); }, 5);
    ExpectFallbackRecorded();
}

TEST_F(OnlineDateTest, ConnectivityAndFocusUpdateUntilSynced) {
    SetReachable(false);
    ASSERT_EQ(StartRun()->status, Quorim::ServiceStatus::SUCCESS);
    ASSERT_EQ(date->OnlineDateSource(), ONLINE_DATE_SOURCE::LOCAL_FALLBACK);
    int backgrounds = 0;
    OnlineDateService::OnlineTimeBackgroundEvent().Add([&] { ++backgrounds; });
    env.world.world().SetFocus(false);
    EXPECT_EQ(backgrounds, 1);

    SetReachable(true);
    RouteDate(HttpDate(DateTime::UtcNow().AddSeconds(-30)));
    Settle(checker->AsyncOnlineCheck(false));  // ONLINE: the date updates by itself
    SettleUntil([&] { return date->HasOnlineTime(); }, 5);
    // The server is 30 s behind, so the stored offset is about -30 s and adding 30 s must give
    // nearly zero.
    EXPECT_LT(Abs(TimeSpan(StoredOffset()) + TimeSpan::FromSeconds(30)), TimeSpan::FromSeconds(1));

    const size_t sent = server.RequestCount();
    env.world.world().SetFocus(true);
    env.world.world().SetFocus(false);
    Advance(5);
    EXPECT_EQ(server.RequestCount(), sent) << "once synced, focus changes do nothing";
    EXPECT_EQ(backgrounds, 1);
    // The fixture's destructor clears only the started and ended events. This one would otherwise
    // keep a listener that refers to the local counter after the test has returned.
    OnlineDateService::OnlineTimeBackgroundEvent().Clear();
}

TEST_F(OnlineDateTest, LocalDatesGoOnEveryEvent) {
    auto local = std::make_shared<Quorim::LocalDateService>();
    testsupport::RegisterService(local);
    // Time moves after the service is registered, so the values below are right only if the
    // setters read the date when an event is built and not when they are added.
    Advance(1.5);
    EXPECT_EQ(bridge->Parameter("date"), "2024-01-01T00:00:01.5000");
    EXPECT_EQ(bridge->Parameter("local_date"), "2024-01-01T00:00:01.5000");
}

TEST_F(OnlineDateTest, ServicesAreCreatedByTheirRegisteredNames) {
    for (const char* name : {"Quorim.PingProxyService", "Quorim.OnlineCheckerService", "Quorim.LocalDateService",
                             "Quorim.OnlineDateService"}) {
        SCOPED_TRACE(name);
        const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(name);
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->CanCreateInstance());
        auto service = std::dynamic_pointer_cast<Quorim::IService>(type->CreateInstance());
        EXPECT_NE(service, nullptr);
        env.Pump();
    }
    const auto dependencies = std::make_shared<OnlineDateService>()->GetDependencyClasses();
    ASSERT_EQ(dependencies.size(), 4u);
    // Types are compared by address, so each type must have a single TypeInfo object. The order
    // matters too: the hub comes first and the online checker last.
    EXPECT_EQ(dependencies[0], &rt::TypeOf<FakeHub>());
    EXPECT_EQ(dependencies[3], &rt::TypeOf<Quorim::OnlineCheckerService>());
}

TEST_F(OnlineDateTest, ReadingEveryFrameKeepsRealTime) {
    auto local = std::make_shared<Quorim::LocalDateService>();
    // This instance is not in the registry, so no record initializes it and EndRun does not reach
    // it. The test has to call AsyncInit and ResetService itself.
    Settle(local->AsyncInit());
    const DateTime localStart = local->Now();
    const DateTime utcStart = local->UtcNow();
    EXPECT_EQ(local->Now(), localStart) << "no time passed, no advance";
    // 36,000 frames of 1/60 s make 600 s. A frame is 166,666.67 ticks, so dropping the fraction at
    // each read would lose 24,000 ticks, or 2.4 ms, which is more than the 1 ms allowed below.
    for (int frame = 0; frame < 60 * 600; ++frame) {
        // Moves the clock directly, without running the main queue twice for each frame as
        // env.Advance does.
        env.current->Advance(1.0 / 60);
        local->Now();
        local->UtcNow();
    }
    EXPECT_LE(Abs(local->Now() - localStart - TimeSpan::FromSeconds(600)), TimeSpan::FromMilliseconds(1));
    EXPECT_LE(Abs(local->UtcNow() - utcStart - TimeSpan::FromSeconds(600)), TimeSpan::FromMilliseconds(1));
    local->ResetService();
}

TEST_F(OnlineDateTest, DayKeysUseTheInvariantCalendar) {
    test_support::CultureGuard guard("de-DE");
    auto local = std::make_shared<Quorim::LocalDateService>();
    Settle(local->AsyncInit());
    // Shifts both the local and the UTC date. From 1 January 2024, 40 days lead to 10 February.
    local->CheatTimeOffset = TimeSpan::FromDays(40);
    EXPECT_EQ(local->GetTodayUtcStringFormat(), "2024_02_10");
    EXPECT_EQ(local->GetTodayStringFormat(), "2024_02_10");
    // 1704067200 is midnight UTC on 1 January 2024; divided by 86400 it gives the day number 19723
    // used below.
    EXPECT_EQ(local->TimestampSecondsUtc(), 1704067200 + 40 * 86400);
    EXPECT_EQ(local->DaysFromEpochUtc(), 19723 + 40);
    local->ResetService();
}

}  // namespace
}  // namespace network_test
