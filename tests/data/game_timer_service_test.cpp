/*
 * Moves a virtual clock and flips application focus, then checks how much real time the service
 * counts as play, both since start-up and since the last reset. Focus reaches the service through
 * the engine world while it is attached, or through a direct call to its handler. AsyncInit
 * attaches it, ResetService detaches it and begins a new count, so a test that resets and wants to
 * go on listening has to initialise again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/game_timer/game_timer_service.h"
#include "support/engine_world.h"

namespace {

using Quorim::GameTimer::GameTimerService;

class GameTimerTest : public testing::Test {
protected:
    // The fixture neither pumps nor waits, so initialisation must be complete on return; the
    // ASSERT stops before Result() is read from an unfinished one.
    void SetUp() override {
        auto init = timer.AsyncInit();
        ASSERT_TRUE(init.IsCompletedSuccessfully());
        EXPECT_EQ(init.Result()->status, Quorim::ServiceStatus::SUCCESS);
        timer.AddOnFocusChanged([this](bool on) { events.push_back(on); });
    }
    // Moves real time to `at` seconds since start-up (virtual clock).
    void At(double at) { env.clock().Advance(at - env.clock().RealtimeSinceStartup()); }
    // Moves the clock before flipping focus, so the change is stamped `at`. Moments must rise
    // through a test.
    void FocusAt(double at, bool on) {
        At(at);
        env.world().SetFocus(on);
    }

    // Declared before timer, so the world outlives the service.
    testsupport::EngineWorld env;
    GameTimerService timer;
    std::vector<bool> events;
};

TEST_F(GameTimerTest, PlaytimeLeavesOutEndedAbsences) {
    FocusAt(10, false);
    FocusAt(15, true);
    FocusAt(20, false);
    FocusAt(22, true);
    At(30);
    // Absences of 5 (10 to 15) and 2 (20 to 22) make 7; 30 - 7 = 23.
    EXPECT_FLOAT_EQ(timer.GetTimeOffFocusSinceStartup(), 7);
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(), 23);
    EXPECT_EQ(events, (std::vector<bool>{false, true, false, true}));

    struct Case {
        float at;
        float playtime;
    };
    // 21 lies one second into the second absence: 21 - 5 - 1 = 15.
    for (Case c : {Case{5, 5}, {10, 10}, {12, 10}, {15, 10}, {21, 15}, {30, 23}})
        EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(c.at), c.playtime) << "at " << c.at;
}

TEST_F(GameTimerTest, OpenAbsenceCountsUpToTheMomentAsked) {
    FocusAt(10, false);
    At(16);
    // The running total books the absence only when focus returns.
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(), 16);
    // Asked for a moment, the absence still going on ends at that moment.
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(8), 8);
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(14), 10);
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(16), 10);
    // Without a reset, both counts run from start-up.
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceReset(14), 10);
    FocusAt(18, true);
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(), 10);
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(14), 10);
}

TEST_F(GameTimerTest, RepeatedReportsAreBookedOnce) {
    timer.OnApplicationFocus(true);  // the first gain at start-up follows no absence: not announced
    EXPECT_TRUE(events.empty());
    At(4);
    timer.OnApplicationFocus(false);
    At(6);
    // The second loss must not restart the absence: 9 - 4 = 5, not 3.
    timer.OnApplicationFocus(false);
    At(9);
    timer.OnApplicationFocus(true);
    timer.OnApplicationFocus(true);
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(timer.GetTimeOffFocusSinceStartup(), 5);
}

TEST_F(GameTimerTest, ResetStartsTheSecondCountAgain) {
    FocusAt(5, false);
    FocusAt(8, true);
    At(20);
    timer.ResetService();
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceReset(), 0);
    EXPECT_FLOAT_EQ(timer.GetTimeOffFocusSinceReset(), 0);
    ASSERT_TRUE(timer.AsyncInit().IsCompletedSuccessfully());
    FocusAt(25, false);
    FocusAt(27, true);
    At(30);
    EXPECT_FLOAT_EQ(timer.GetRealtimeSinceReset(), 10);
    // The absence from 25 to 27 is the only one since the reset at 20: 10 - 2 = 8.
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceReset(), 8);
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceStartup(), 25);
    EXPECT_FLOAT_EQ(timer.GetTimeOffFocusSinceStartup(), 5);
    EXPECT_FLOAT_EQ(timer.GetTimeOffFocusSinceReset(), 2);
    // Moments before the reset measure from start-up; later ones from the reset.
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceReset(10), 7);
    // Six seconds after the reset, one of them away: 5.
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceReset(26), 5);
}

TEST_F(GameTimerTest, DetachedServiceHearsNothing) {
    timer.ResetService();
    FocusAt(5, false);
    FocusAt(8, true);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(timer.GetTimeOffFocusSinceStartup(), 0);
}

TEST_F(GameTimerTest, ResetDuringAnAbsenceSplitsIt) {
    FocusAt(10, false);
    At(14);
    timer.ResetService();
    ASSERT_TRUE(timer.AsyncInit().IsCompletedSuccessfully());
    FocusAt(20, true);
    EXPECT_FLOAT_EQ(timer.GetTimeOffFocusSinceStartup(), 10);
    // The absence runs from 10 to 20, but only 14 to 20 follows the reset.
    EXPECT_FLOAT_EQ(timer.GetTimeOffFocusSinceReset(), 6);
    EXPECT_FLOAT_EQ(timer.GetPlaytimeSinceReset(), 0);
}

TEST_F(GameTimerTest, RemovedHandlerIsNotCalled) {
    int calls = 0;
    const int id = timer.AddOnFocusChanged([&](bool) { ++calls; });
    FocusAt(1, false);
    timer.RemoveOnFocusChanged(id);
    FocusAt(2, true);
    EXPECT_EQ(calls, 1);
    // The fixture's own handler still hears both changes.
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
