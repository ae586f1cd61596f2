// Session tracking: records, sessions restarted after 600 s out of focus, play time.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "analytics/session/session_tracker_service.h"
#include "analytics_fixture.h"
#include "data/game_timer/game_timer_service.h"

namespace Quorim::Analytics::Tests {
namespace {

class SessionTest : public AnalyticsTest {
protected:
    SessionTrackerService& StartTracker() {
        StartOpenHub();
        timer_ = std::make_unique<GameTimer::GameTimerService>();
        timer_->AsyncInit();
        tracker_ = std::make_unique<SessionTrackerService>();
        tracker_->UseDependencies({hub_.get(), nullptr, store_.get(), nullptr, timer_.get()});
        EXPECT_TRUE(tracker_->AsyncInit().IsCompleted());
        time_.Pump();
        return *tracker_;
    }
    void Focus(bool on) {
        timer_->OnApplicationFocus(on);
        time_.Pump();
    }
    ~SessionTest() override {
        tracker_.reset();
        timer_.reset();
    }
    std::string Property(const std::string& key) { return properties_.empty() ? "<none>" : Param(*properties_.back(), key); }

    std::unique_ptr<GameTimer::GameTimerService> timer_;
    std::unique_ptr<SessionTrackerService> tracker_;
};

TEST_F(SessionTest, FreshInstallStartsTheFirstSession) {
    auto& t = StartTracker();
    EXPECT_EQ(t.SessionNumber(), 1);
    EXPECT_TRUE(std::regex_match(t.SessionId(), std::regex("^[0-9a-f]{32}$")));
    EXPECT_EQ(t.GetTotalPlayTime(), 0);
    EXPECT_EQ(Property("nb_sessions"), "1");
    EXPECT_EQ(Property("session_number"), "1");
    const std::string install = Property("install_date");
    EXPECT_TRUE(std::regex_match(install, std::regex(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$)"))) << install;
    EXPECT_EQ(Property("last_session_date").back(), 'Z');
}

TEST_F(SessionTest, LegacyKeysSeedTheActivity) {
    store_->SetInt("SessionNumberDataCache", 5);
    store_->SetFloat("TotalPlaytimeDataCache", 120.5f);
    auto& t = StartTracker();
    EXPECT_EQ(t.SessionNumber(), 6);
    time_.Advance(10);
    EXPECT_EQ(t.GetTotalPlayTime(), 130);
    EXPECT_EQ(t.GetSessionPlayTime(), 10);
}

TEST_F(SessionTest, SessionEndsAfter600SecondsOutOfFocus) {
    auto& t = StartTracker();
    std::vector<std::string> order;
    SessionEvents::OnSessionRestart().Add([&](const std::string& reason) { order.push_back("restart:" + reason); });
    SessionEvents::OnFocusChanged().Add([&](bool on) { order.push_back(on ? "focus:on" : "focus:off"); });
    hub_->OnEvent.Add([&](const auto& e) {
        if (e->Key == "session_start") order.push_back("event:" + Param(*e, "session_start_reason"));
    });
    time_.Advance(30);
    const std::string first = t.SessionId();

    Focus(false);
    Focus(false);  // a second report is ignored
    time_.Advance(599.9);
    Focus(true);
    EXPECT_EQ(t.SessionId(), first);
    EXPECT_EQ(t.SessionNumber(), 1);

    Focus(false);
    time_.Advance(600);
    Focus(true);
    EXPECT_NE(t.SessionId(), first);
    EXPECT_EQ(t.SessionNumber(), 2);
    EXPECT_EQ(Property("nb_sessions"), "2");
    EXPECT_EQ(order, (std::vector<std::string>{"focus:off", "focus:on", "focus:off", "restart:background_timeout",
                                               "event:background_timeout", "focus:on"}));
    time_.Advance(5);
    EXPECT_EQ(t.GetSessionPlayTime(), 5);
    EXPECT_EQ(t.GetTotalPlayTime(), 35);
}

TEST_F(SessionTest, EveryEventCarriesTheSessionFigures) {
    auto& t = StartTracker();
    time_.Advance(42);
    hub_->SendEvent("tick");
    ASSERT_FALSE(events_.empty());
    const UserEvent& e = *events_.back();
    EXPECT_EQ(Param(e, "session_play_time"), "42");
    EXPECT_EQ(Param(e, "total_play_time"), "42");
    EXPECT_EQ(Param(e, "session_id"), t.SessionId());
    EXPECT_EQ(Param(e, "session_number"), "1");
    EXPECT_EQ(Param(e, "install_date").back(), 'Z');
    EXPECT_EQ(Keys(e.Parameters).back(), "id");
}

TEST_F(SessionTest, ForcedNewSessionRestartsWithItsCause) {
    auto& t = StartTracker();
    std::string reason;
    SessionEvents::OnSessionRestart().Add([&](const std::string& r) { reason = r; });
    ServicesManagerEvents::InvokeOnServicesReset(true);
    EXPECT_EQ(reason, "reset_services");
    EXPECT_EQ(t.SessionNumber(), 2);
}

// A stored record that cannot be read (a number beyond a double's range, cut short) must not end
// the start-up: the tracker starts a fresh record and every event still carries its figures.
TEST_F(SessionTest, DamagedStoredActivityStartsAfresh) {
    const char* damaged[] = {R"({"value": 1e400})", R"({"value":{"nbSessions":1e400,"totalPlaytime":3}})",
                             R"({"value":{"nbSess)"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        StartTracker();
        time_.Advance(3);
        ASSERT_NE(StoredText(PlayerActivity::KEY), "");
        tracker_.reset();
        timer_.reset();
        {
            std::ofstream out(folder_.File(std::string("DataCacheLocal/") + PlayerActivity::KEY),
                              std::ios::binary | std::ios::trunc);
            out << text;
        }
        Restart();
        log_.Clear();
        auto& t = StartTracker();
        EXPECT_TRUE(log_.Contains("Failed to parse json string")) << text;
        EXPECT_EQ(t.SessionNumber(), 1);
        hub_->SendEvent("tick");
        ASSERT_FALSE(events_.empty());
        EXPECT_EQ(Param(*events_.back(), "session_id"), t.SessionId());
        EXPECT_EQ(Param(*events_.back(), "session_number"), "1");
        tracker_.reset();
        timer_.reset();
        Restart();
    }
}

TEST(FullVersionTest, OrdersNumerically) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {{"1.2.0", "1.10.0", true}, {"1.10.0", "1.2.0", false}, {"1.0", "1.0.0", true},
                          {"1.0.0", "1.0.0", false}, {"bad", "0.1", true},       {"0.1", "bad", false}};
    for (const auto& c : cases) EXPECT_EQ(FullVersion::VersionLess(c.a, c.b), c.less) << c.a << " < " << c.b;
    PlayerStaticData d;
    d.versionHistory = {{"1.2.0", 5}, {"1.10.0", 9}};
    EXPECT_EQ(d.InstallVersion(), "1.2.0");
    EXPECT_EQ(d.LatestInstallVersion(), "1.10.0");
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
