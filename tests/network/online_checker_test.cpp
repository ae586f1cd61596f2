/*
 * Drives the online checker against a scripted server under virtual time, so a status change comes
 * from a chosen HTTP status, reachability flag or focus change. Start brings up the ping first and
 * the checker second, then attaches a listener whose records the tests compare with the requests
 * the server counted. The strategy flags decide which checks run on their own, so the tests enable
 * just the ones they need. A new route has to be set before the check that should see it.
 */
#include <memory>
#include <string>
#include <vector>

#include "ping_fixture.h"

namespace network_test {
namespace {

using Quorim::OnlineStatus;
using Quorim::ServiceEventHandler;

constexpr const char* kDate = "Tue, 15 Nov 1994 08:12:31 GMT";

class OnlineCheckerTest : public PingFixture {
protected:
    // Starts the ping and the checker with the server answering `status`; records status events.
    Quorim::OnlineCheckerService& Start(int status, bool startup, bool refresh, bool focus) {
        // The route must exist before StartPing, because StartPing waits for an early ping to this
        // server. The listener is added last, so events holds only what happens after the start-up
        // check.
        RouteDate(kDate, status);
        StartPing();
        StartChecker(CheckerConfig(startup, refresh, focus));
        checker->OnOnlineStatusChanged.Add([this](OnlineStatus s) {
            events.push_back(s);
            // Stores how many user properties had been sent when the event fired; 0 at the first
            // change shows that the event came first.
            propertiesAtEvent.push_back(bridge->properties.size());
        });
        return *checker;
    }
    ServiceEventHandler Callback(const std::string& name) {
        // Each call builds a new handler, so queueing "a" twice or cancelling "c" works only if
        // the checker matches handlers by owner and name rather than by object.
        return ServiceEventHandler(this, name, [this, name] { calls += name; });
    }
    // Call this only after a ping has finished, as there is no response to take before that.
    std::string LastPingDetails() const { return ping->TryGetLastResponse().value()->Details.value_or("(absent)"); }

    std::vector<OnlineStatus> events;
    std::vector<size_t> propertiesAtEvent;
    std::string calls;
};

TEST_F(OnlineCheckerTest, StartUpWithoutNetworkStaysOfflineQuietly) {
    Start(500, true, false, false);
    EXPECT_EQ(Quorim::ServicesManager::Instance().GetServiceStatus<Quorim::OnlineCheckerService>(),
              Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(checker->TryGetCurrentStatus(), OnlineStatus::OFFLINE) << "known after the start-up check";
    EXPECT_FALSE(checker->TryIsOnline());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(bridge->properties.empty()) << "the user property is sent only on a change";
    EXPECT_EQ(bridge->Parameter("is_online"), "False");
    const size_t sent = server.RequestCount();
    auto online = checker->IsOnline();
    ASSERT_TRUE(online.IsCompleted()) << "no mandatory check pending: answered without a ping";
    EXPECT_FALSE(online.Result());
    EXPECT_EQ(server.RequestCount(), sent);
}

TEST_F(OnlineCheckerTest, ComingOnlineRunsTheQueuedWorkInOrder) {
    Start(500, true, true, false);
    checker->DoWhenOnline(Callback("a"));
    checker->DoWhenOnline(Callback("b"));
    checker->DoWhenOnline(Callback("a"));  // waits once, at the position of the later call
    env.Pump();
    // The queue is now b, a, because the second a replaced the first. The c added next is
    // cancelled before the status changes, so the expected result later is "ba".
    EXPECT_EQ(checker->WaitingCallbackCount(), 2u);
    checker->DoWhenOnline(Callback("c"));
    env.Pump();
    checker->CancelDoWhenOnline(Callback("c"));
    EXPECT_EQ(calls, "");

    RouteDate(kDate);
    SettleUntil([&] { return !events.empty(); }, 10);  // the refresh loop's next check
    EXPECT_EQ(events, std::vector<OnlineStatus>{OnlineStatus::ONLINE});
    EXPECT_EQ(propertiesAtEvent, std::vector<size_t>{0}) << "the event comes before the user property";
    ASSERT_EQ(bridge->properties.size(), 1u);
    EXPECT_EQ(bridge->properties[0], (std::pair<std::string, bool>{"is_online", true}));
    EXPECT_EQ(calls, "ba");
    EXPECT_EQ(checker->WaitingCallbackCount(), 0u);
    EXPECT_EQ(bridge->Parameter("is_online"), "True");

    checker->DoWhenOnline(Callback("d"));
    env.Pump();
    EXPECT_EQ(calls, "bad") << "online: runs at once";
}

TEST_F(OnlineCheckerTest, FocusReturn) {
    const struct Case {
        const char* name;
        int startStatus;   // the server's answer at start-up
        int laterStatus;   // its answer once focus returns
        bool reachable;    // what the engine reports on focus return
        OnlineStatus expected;
        bool checks;       // a check follows 3 s later
    } cases[] = {
        {"unreachable while online: offline at once, no ping", 200, 200, false, OnlineStatus::OFFLINE, false},
        {"unreachable while offline: still a check", 500, 200, false, OnlineStatus::OFFLINE, true},
        {"back while offline: a check brings it online", 500, 200, true, OnlineStatus::ONLINE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.startStatus, true, false, true);
        RouteDate(kDate, c.laterStatus);
        SetReachable(c.reachable);
        const std::string detailsBefore = LastPingDetails();
        const size_t sent = server.RequestCount();
        events.clear();
        env.world.world().SetFocus(false);
        env.world.world().SetFocus(true);
        // Checked before virtual time moves, so the change to offline must happen within the
        // SetFocus calls themselves.
        if (!c.checks) {
            EXPECT_EQ(events, std::vector<OnlineStatus>{OnlineStatus::OFFLINE});
        }
        Advance(2.9);
        EXPECT_EQ(LastPingDetails(), detailsBefore) << "nothing before the delay";
        // In the second case the status is already OFFLINE, so this returns at 2.9 s, and the
        // extra second below takes the clock to 3.9 s, past the 3 s delay. In the third case it
        // steps on until the check has turned the status to ONLINE.
        SettleUntil([&] { return checker->TryGetCurrentStatus() == c.expected && !ping->IsRequestInFlight(); }, 1);
        Advance(1);
        // With the network unreachable the ping ends with new details but leaves the request count
        // alone, so either sign counts as a ping.
        const bool pinged = LastPingDetails() != detailsBefore || server.RequestCount() != sent;
        EXPECT_EQ(pinged, c.checks);
        if (c.checks && !c.reachable) {
            EXPECT_EQ(LastPingDetails(), "Network not reachable.");
        }
        EXPECT_EQ(checker->TryGetCurrentStatus(), c.expected);
        // The cases share one fixture, so the services of one must be gone before the next Start.
        // The 10 s let the waits of the reset services run out before the registry is emptied.
        SetReachable(true);
        checker->ResetService();
        ping->ResetService();
        Advance(10);
        Quorim::ServicesManager::Instance().ResetForTests();
    }
}

TEST_F(OnlineCheckerTest, RefreshLoopPingsOnlyWithFocus) {
    Start(200, true, true, false);
    const size_t sent = server.RequestCount();
    SettleUntil([&] { return server.RequestCount() == sent + 1; }, 5.5);  // one interval after start-up
    env.world.world().SetFocus(false);
    // One interval fits into the 5.5 s allowed above, so 20 s covers at least three; a loop that
    // ignored focus would raise the count.
    Advance(20);
    EXPECT_EQ(server.RequestCount(), sent + 1) << "out of focus the loop waits without pinging";
    env.world.world().SetFocus(true);
    SettleUntil([&] { return server.RequestCount() == sent + 2; }, 5.5);
    checker->ResetService();
    Advance(20);
    EXPECT_EQ(server.RequestCount(), sent + 2) << "a reset stops the loop";
}

TEST_F(OnlineCheckerTest, MandatoryCheckIsSharedAndComesBackAfterAResetWhileOffline) {
    Start(200, false, false, false);
    EXPECT_FALSE(checker->TryGetCurrentStatus().has_value()) << "unknown until a check completes";
    const size_t sent = server.RequestCount();
    // Both calls are made before the queue runs again, so the second has to join the check that
    // the first one started.
    auto first = checker->IsOnline();
    auto second = checker->GetCurrentStatus();
    Settle(first);
    Settle(second);
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(second.Result(), OnlineStatus::ONLINE);
    EXPECT_EQ(server.RequestCount(), sent + 1) << "concurrent callers share one check";

    Quorim::ServicesManagerEvents::InvokeOnServicesReset(false);
    EXPECT_TRUE(checker->TryIsOnline()) << "a reset while online keeps the status known";

    RouteDate(kDate, 500);
    // No strategy is enabled here, so an explicit check is needed to turn the status to OFFLINE
    // before the second reset.
    Settle(checker->AsyncOnlineCheck(false));
    Quorim::ServicesManagerEvents::InvokeOnServicesReset(false);
    EXPECT_FALSE(checker->TryGetCurrentStatus().has_value()) << "a reset while offline asks for a new check";
    RouteDate(kDate);
    auto again = checker->IsOnline();
    Settle(again);
    EXPECT_TRUE(again.Result());
}

TEST_F(OnlineCheckerTest, CheckCancelledByAPingResetDoesNotBlockLaterChecks) {
    Start(200, false, false, false);
    RouteHang();
    auto check = checker->AsyncOnlineCheck(false);
    // Settle would wait in real time for an answer that the hanging route holds back, so only
    // virtual time is moved. The ping is still in flight when it is reset.
    Advance(0.5);
    ping->ResetService();
    env.Pump();
    EXPECT_TRUE(check.IsCanceled()) << "the cancellation reaches the callers of the check";
    RouteDate(kDate);
    auto next = checker->IsOnline();
    Settle(next);
    EXPECT_TRUE(next.Result());
}

TEST_F(OnlineCheckerTest, MissingSettingsFailTheStart) {
    StartPing();
    // StartChecker is bypassed because it installs a config. The instance has to be cleared before
    // InitializeService, which must then complete with FAILURE instead of hanging.
    checker = std::make_shared<Quorim::OnlineCheckerService>();
    auto record = testsupport::RegisterService(checker, false);
    Quorim::OnlineCheckerConfig::SetInstance(nullptr);
    auto init = record->InitializeService(-1);
    Settle(init);
    EXPECT_EQ(init.Result()->status, Quorim::ServiceStatus::FAILURE);
    EXPECT_TRUE(env.world.log().Contains("Config not found at QuorimServices/Core/OnlineChecker"));
}

}  // namespace
}  // namespace network_test
