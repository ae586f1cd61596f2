/*
 * Drives a local timer with a simulated clock and checks its states, its time removal and the
 * events its update loop raises. The fixture starts the date service, each test creates a timer on
 * it, and env.Frame moves time forward. Events are recorded as letters in one string, so their
 * order and number are compared together. The loop is tested in two forms, as a task and as a
 * routine running on a component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/online/timers.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "support/engine_world.h"

namespace {

using Quorim::LocalTimer;

// Adds nothing of its own; it only gives the timer's routine a component to run on.
class Runner : public engine::Behaviour {};

// Timers on the device date service, in virtual time (UTC 2024-01-01T00:00:00 at real time 0).
class TimersTest : public testing::Test {
protected:
    TimersTest() { Settle(dates->AsyncInit()); }
    ~TimersTest() override { dates->ResetService(); }

    // The service finishes its start-up during a frame, so one is run before the check. The
    // assertion sits in a void helper because ASSERT_TRUE returns from its function, which a
    // constructor doesn't allow.
    void Settle(const rt::Task<Quorim::ServiceInitializationResponse::Ptr>& task) {
        env.Frame();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    // Counts the timer's events as "s", "u" and "f".
    void Record(LocalTimer& timer) {
        // The handlers capture the fixture, which is sound because the timers are locals of the
        // test body and die before it.
        timer.StartedEvent.Add([this] { events += 's'; });
        timer.UpdatedEvent.Add([this] { events += 'u'; });
        timer.FinishedEvent.Add([this] { events += 'f'; });
    }
    std::int64_t Now() { return dates->TimestampSecondsUtc(); }

    // Declared first, so the world exists before the date service is created and is destroyed
    // after it.
    testsupport::EngineWorld env;
    std::shared_ptr<Quorim::LocalDateService> dates = std::make_shared<Quorim::LocalDateService>();
    std::string events;
};

TEST_F(TimersTest, StatesFollowTheClock) {
    LocalTimer timer(*dates, 1);
    // Both ends are exact to the second: at 0 elapsed the timer waits, from 1 to 10 it is in
    // progress, and at 11 it is finished.
    timer.SetTimer(Now(), 10);
    EXPECT_TRUE(timer.IsWaitingToStart());
    EXPECT_FALSE(timer.IsInProgress()) << "not in progress in the starting second";
    env.Frame(1);
    EXPECT_TRUE(timer.IsInProgress());
    EXPECT_FALSE(timer.IsWaitingToStart());
    EXPECT_EQ(timer.TimeLeft(), 9);
    EXPECT_FLOAT_EQ(timer.ProgressionRatio(), 0.1f);
    env.Frame(9);
    EXPECT_TRUE(timer.IsInProgress());
    EXPECT_FALSE(timer.IsFinished()) << "the end second still counts";
    env.Frame(1);
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_FALSE(timer.IsInProgress());
    EXPECT_EQ(timer.ToString(), "[Timer StartTime=1704067200, Duration=10, HasBeenStarted=False, IsInProgress=False, IsFinished=True]");

    // A duration of zero means the timer has no end.
    LocalTimer endless(*dates, Now() - 5, 0, 1);
    EXPECT_TRUE(endless.IsInfinite());
    EXPECT_FALSE(endless.IsFinished());
    EXPECT_TRUE(endless.IsInProgress());
    EXPECT_FLOAT_EQ(endless.ProgressionRatio(), 1.0f) << "no length: complete, not a division by zero";
}

TEST_F(TimersTest, RemoveTimeNeverLengthensATimer) {
    // Time is removed by moving the start back, at most by what is left. With 5 of 10 seconds
    // gone, removing 20 shifts the start by 5. A finished or endless timer doesn't move.
    const struct Case {
        const char* name;
        int startedSecondsAgo;
        int duration;
        int remove;
        int expectedShift;  // how far the start moves back
    } cases[] = {
        {"less than what is left", 5, 10, 3, 3},
        {"more than what is left", 5, 10, 20, 5},
        {"finished", 14, 10, 3, 0},
        {"endless", 5, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalTimer timer(*dates, Now() - c.startedSecondsAgo, c.duration, 1);
        const std::int64_t start = timer.StartTime;
        timer.RemoveTime(c.remove);
        EXPECT_EQ(start - timer.StartTime, c.expectedShift);
    }
}

TEST_F(TimersTest, TaskLoopRaisesEachEventInVirtualTime) {
    LocalTimer timer(*dates, 1);
    timer.SetTimer(Now(), 3);
    Record(timer);
    timer.Start();
    EXPECT_TRUE(timer.HasBeenStarted);
    timer.Start();  // already started: nothing
    // The first update falls in the starting second, before the timer is in progress, hence "u"
    // before "s". Seconds 1, 2 and 3 each give one update, and second 4 gives "f".
    for (int i = 0; i < 6; ++i) env.Frame(1);
    EXPECT_EQ(events, "usuuuf") << "started once in progress, one update per second, finished once";
    EXPECT_FALSE(timer.HasBeenStarted);

    events.clear();
    timer.Start();
    EXPECT_FALSE(timer.HasBeenStarted) << "finished: only a forced start runs";
    // Forcing a start on a finished timer raises only the finish, with no start or update.
    timer.Start(true);
    env.Frame(1);
    EXPECT_EQ(events, "f");
}

TEST_F(TimersTest, StopEndsTheLoop) {
    LocalTimer timer(*dates, 1);
    // Starting one second in the past puts the timer in progress at once, so the first step raises
    // "s" ahead of "u".
    timer.SetTimer(Now() - 1, 100);
    Record(timer);
    timer.Start();
    env.Frame(1);
    env.Frame(1);
    // Stopping raises no finish event, which is why the record ends in "u".
    timer.Stop();
    env.Frame(1);
    env.Frame(1);
    EXPECT_EQ(events, "suu");
    EXPECT_FALSE(timer.HasBeenStarted);
    timer.Start();
    env.Frame(1);
    EXPECT_EQ(events, "suusu") << "a new run raises its own start";
    timer.Dispose();
    env.Frame(1);
    EXPECT_EQ(events, "suusu");
}

TEST_F(TimersTest, RoutineLoopRaisesTheStartOnce) {
    auto* runner = env.world().CreateGameObject("runner")->AddComponent<Runner>();
    LocalTimer timer(*dates, 0.5f);
    timer.SetTimer(Now() - 1, 3);
    Record(timer);
    timer.UseRoutineForUpdate(runner);
    timer.Start();
    // Five simulated seconds outlast the three-second timer, so the routine reaches its end by
    // itself.
    env.Frames(60 * 5, 1.0 / 60);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), 's');
    EXPECT_EQ(std::count(events.begin(), events.end(), 's'), 1) << "signalled once, not at every step";
    EXPECT_EQ(events.back(), 'f');
    EXPECT_EQ(std::count(events.begin(), events.end(), 'f'), 1);
    EXPECT_FALSE(timer.HasBeenStarted);
    EXPECT_EQ(env.world().RunningRoutineCount(), 0u);

    LocalTimer stopped(*dates, 0.5f);
    stopped.SetTimer(Now() - 1, 100);
    stopped.UseRoutineForUpdate(runner);
    stopped.Start();
    env.Frame();
    EXPECT_EQ(env.world().RunningRoutineCount(), 1u);
    stopped.Stop();
    // A frame runs before the count is read, so the stopped routine has had the chance to leave
    // the world's list.
    env.Frame();
    EXPECT_EQ(env.world().RunningRoutineCount(), 0u);
}

}  // namespace
