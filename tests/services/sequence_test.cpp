/*
 * Runs sequences of actions, delays and conditions through simulated frames and checks when each
 * step happens. Actions leave marks with the frame and both clocks, and the tests compare those
 * marks after moving the engine world forward. A sequence needs the main-thread executor, which
 * the fixture registers as a service before each test and takes out of the registry afterwards.
 * Time moves only through the Frames calls, so the limits below can be worked out from the frame
 * length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "services/core/services_manager.h"
#include "services/main_thread/main_thread_executor.h"
#include "services/main_thread/main_thread_types.h"
#include "services/sequence/sequence.h"
#include "support/engine_world.h"
#include "support/service_registration.h"

namespace {

using Quorim::Legacy::Sequence;

// Keeps the frame for frame delays and two clocks for timed ones: game time follows the time
// scale, real time does not.
struct Mark {
    std::string name;
    int frame;
    double gameTime;
    double realTime;
};

class SequenceTest : public testing::Test {
protected:
    // The executor is a component on an engine object and must also be in the registry, because
    // sequences look for it there.
    void SetUp() override {
        Quorim::RegisterMainThreadTypes();
        executor = engine::GameObject::Create("MainThreadExecutor")->AddComponent<Quorim::MainThreadExecutor>();
        testsupport::RegisterComponentService(executor);
        env.Frame();
    }
    // The registry outlives the fixture; without this it would still hold the executor of a world
    // that is gone.
    void TearDown() override { Quorim::ServicesManager::Instance().ResetForTests(); }

    // The name is copied into the action, but the marks are reached through the fixture, so a
    // recorded action must not run after the test ends.
    std::function<void()> Record(std::string name) {
        return [this, name] {
            marks.push_back({name, engine::Time::frameCount(), engine::Time::timeAsDouble(),
                             engine::Time::unscaledTimeAsDouble()});
        };
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Mark& m : marks) out.push_back(m.name);
        return out;
    }
    const Mark& At(size_t i) const { return marks.at(i); }
    void Frames(int n) { env.Frames(n, kDt); }

    // One frame is 0.1 s of real time. Game time gets that multiplied by the time scale, so at
    // 0.25 a frame adds 0.025 s.
    static constexpr double kDt = 0.1;
    testsupport::EngineWorld env;
    Quorim::MainThreadExecutor* executor = nullptr;
    std::vector<Mark> marks;
};

TEST_F(SequenceTest, RunOfAnActionRunsItInsideTheCallThenEndsAfterOneFrame) {
    // The action has run before Run returns, but each action is followed by one frame, so the
    // sequence still counts as running until then.
    auto seq = Sequence::Run(Record("a"), 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
    EXPECT_TRUE(seq->IsRunning());
    Frames(1);
    EXPECT_FALSE(seq->IsRunning());
    EXPECT_EQ(marks.size(), 1u);

    const double calledAt = engine::Time::timeAsDouble();
    auto delayed = Sequence::Run(Record("after 0.5 s"), 0.5f);
    EXPECT_EQ(marks.size(), 1u);
    EXPECT_TRUE(delayed->IsRunning());
    Frames(10);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_GE(At(1).gameTime - calledAt, 0.5 - 1e-6);
    // Delays are checked once per frame, so 0.5 s may end up to one frame late, at 0.6 s. The 1e-6
    // absorbs rounding.
    EXPECT_LE(At(1).gameTime - calledAt, 0.5 + kDt + 1e-6);
}

TEST_F(SequenceTest, RepeatedPassesWaitTheirDelaysInGameTime) {
    // A, 1 s, B, pause 2 s, ... three passes; every wait stretches in real time with the time scale.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        marks.clear();
        engine::Time::set_timeScale(scale);
        auto seq = Sequence::Create();
        // The last argument is the 2 s pause between passes; the 1 s lies inside each pass.
        seq->AddAction(Record("A")).AddDelay(1).AddAction(Record("B")).RunRepeat(3, 0, 2);
        // 200 frames are 20 s real, or 10 s of game time at scale 0.5. The run needs three waits
        // of 1 s and two pauses of 2 s, 7 s plus some frames.
        Frames(200);
        EXPECT_FALSE(seq->IsRunning());
        ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B", "A", "B", "A", "B"}));
        for (size_t i = 1; i < marks.size(); ++i) {
            const double wait = marks[i].name == "B" ? 1.0 : 2.0;
            const double game = At(i).gameTime - At(i - 1).gameTime;
            // The wait itself plus the frame that follows each action, within one frame.
            EXPECT_GE(game, wait) << i;
            // At scale 1 a wait of 1 s may take up to 1.2 s, at scale 0.5 up to 1.1 s, because
            // each frame then adds half as much game time.
            EXPECT_LE(game, wait + 2 * kDt * scale + 1e-6) << i;
            EXPECT_NEAR(At(i).realTime - At(i - 1).realTime, game / scale, 1e-6) << i;
        }
    }
    // The time scale is static engine state, not part of the sequence, so it is put back.
    engine::Time::set_timeScale(1);
}

TEST_F(SequenceTest, RealTimeDelaysIgnoreTheTimeScale) {
    struct Case {
        bool realTime;
        float scale;
        double expectedRealSeconds;  // between A and B, give or take the frames around the wait
    };
    // At scale 0 game time stands still, yet a real-time delay must still end. A game-time delay
    // of 1 s at 0.25 takes 1 / 0.25 = 4 s real; at 0 it would never end, so there is no such row.
    const Case cases[] = {{true, 1, 1}, {true, 0.25f, 1}, {true, 0, 1}, {false, 1, 1}, {false, 0.25f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.realTime ? "real " : "game ") + std::to_string(c.scale));
        marks.clear();
        engine::Time::set_timeScale(c.scale);
        auto seq = Sequence::Create();
        seq->AddAction(Record("A"));
        if (c.realTime) {
            seq->AddRealTimeDelay(1);
        } else {
            seq->AddDelay(1);
        }
        seq->AddAction(Record("B")).Run();
        // 60 frames give 6 s real, enough for the longest row of 4 s.
        Frames(60);
        ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
        const double real = At(1).realTime - At(0).realTime;
        EXPECT_GE(real, c.expectedRealSeconds - 1e-6);
        EXPECT_LE(real, c.expectedRealSeconds + 2 * kDt + 1e-6);
    }
    engine::Time::set_timeScale(1);
}

TEST_F(SequenceTest, FrameDelaysAndConditionsHoldTheNextStep) {
    // Counts below one add no frames: -2 and 0 leave B one frame after A, 1 makes it two and 3
    // makes it four.
    for (int count : {-2, 0, 1, 3}) {
        SCOPED_TRACE(count);
        marks.clear();
        // The test keeps no handle to the sequence here, and the run still gets to B.
        Sequence::Create()->AddAction(Record("A")).AddFrameDelay(count).AddAction(Record("B")).Run();
        Frames(10);
        ASSERT_EQ(marks.size(), 2u);
        // One frame after the action, then the frames of the delay.
        EXPECT_EQ(At(1).frame - At(0).frame, 1 + std::max(count, 0));
    }

    marks.clear();
    bool open = false;
    auto seq = Sequence::Create();
    // The condition reads the flag by reference, so setting it later opens a wait that is already
    // under way.
    seq->AddAction(Record("A")).WaitUntil([&] { return open; }).AddAction(Record("B")).WaitUntil(nullptr).AddAction(Record("C"));
    seq->Run();
    Frames(5);
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    open = true;
    Frames(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    Frames(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));  // no wait for an empty condition
    // One frame apart is just the frame that follows B; the empty condition adds none.
    EXPECT_EQ(At(2).frame - At(1).frame, 1);
}

TEST_F(SequenceTest, StopEndsAfterThePassAndStopNowBeforeTheNextStep) {
    auto seq = Sequence::Create();
    seq->AddAction(Record("A")).AddAction(Record("B")).AddAction(Record("C"));
    seq->RunRepeat(3);
    // A has already run inside RunRepeat. Stop lets B and C of this pass follow and drops the
    // other two passes.
    seq->Stop();
    Frames(10);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(seq->IsRunning());

    marks.clear();
    seq->RunRepeat(3);  // a new run clears the stop flags
    // Only A, which ran inside the call, is left; B is the next step and no longer starts.
    seq->StopNow();
    Frames(10);
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_FALSE(seq->IsRunning());
}

TEST_F(SequenceTest, ARoutineEndedFromOutsideOrByAThrowingStepCanRunAgain) {
    // Each row cuts a run short in its own way; the loop then demands that the same sequence can
    // start over.
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    bool fail = false;
    const Case cases[] = {
        {"stop all routines",
         [this] {
             // This row lets a frame go by before the second run. The next row does not, so a
             // restart must not depend on a frame of clean-up.
             executor->StopAllRoutines();
             Frames(1);
         }},
        {"stop all routines, run again in the same frame",
         [this] { executor->StopAllRoutines(); }},
        {"executor object switched off and on",
         [this] {
             // Switching the object off ends the routine, and switching it on again does not bring
             // it back.
             executor->gameObject()->SetActive(false);
             executor->gameObject()->SetActive(true);
         }},
        {"throwing step",
         [&] {
             // 15 frames are 1.5 s, past the 1 s delay, so the second step runs and throws.
             fail = true;
             Frames(15);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marks.clear();
        fail = false;
        auto seq = Sequence::Create();
        seq->AddAction(Record("A")).AddDelay(1).AddAction([&] {
            if (fail) throw std::runtime_error("step failed");
        });
        // The long delay puts B well after each interruption; a first run that lived on would show
        // up as a second B.
        seq->AddDelay(5).AddAction(Record("B"));
        seq->Run();
        Frames(2);  // in the first delay
        c.end();
        // Must hold right after the interruption, with no frame in between for two of the rows.
        EXPECT_FALSE(seq->IsRunning());
        fail = false;
        seq->Run();
        EXPECT_TRUE(seq->IsRunning());
        // 100 frames are 10 s, more than the 1 s and 5 s delays together.
        Frames(100);
        EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "B"}));
        EXPECT_FALSE(seq->IsRunning());
    }
    // The exception ends up in the log and does not escape from the frame that ran the step.
    EXPECT_TRUE(env.log().Contains("step failed"));
}

TEST_F(SequenceTest, RunWhileRunningIsIgnored) {
    auto seq = Sequence::Create();
    seq->AddAction(Record("A")).AddDelay(1);
    seq->Run();
    seq->Run();
    // Neither call is queued: 30 frames are 3 s, time enough for a second pass to leave another A.
    seq->RunRepeat(5);
    Frames(30);
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
}

// Writes its second line two frames after the first, so a sequence that did not wait for it would
// log "tail" too early.
engine::Routine TwoFrames(std::vector<std::string>* log) {
    log->push_back("routine start");
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    log->push_back("routine end");
}

TEST_F(SequenceTest, AppendedSequencesAndRoutineStepsRunInOrder) {
    std::vector<std::string> log;
    auto tail = Sequence::Create();
    tail->AddAction([&] { log.push_back("tail"); });
    auto seq = Sequence::Create();
    seq->AddAction(TwoFrames(&log)).AddSequence(*tail).AddAction([&] { log.push_back("last"); });
    seq->RunRepeat(2);
    Frames(20);
    // The routine step gives the same routine on every pass: once ended, it ends at once.
    EXPECT_EQ(log, (std::vector<std::string>{"routine start", "routine end", "tail", "last", "tail", "last"}));
}

TEST_F(SequenceTest, EndlessPassesWithoutWaitsTakeOneFrameEachAndClearEndsThePass) {
    int passes = 0;
    auto seq = Sequence::Create();
    // The condition is true on its first check, so the counter grows by one per pass.
    seq->WaitUntil([&] { return ++passes > 0; });  // a step that never waits
    seq->RunRepeat(-1);
    Frames(5);
    EXPECT_TRUE(seq->IsRunning());
    EXPECT_GE(passes, 3);
    // Takes the steps away in the middle of a run; the counter must stand still from here on.
    seq->Clear();
    const int before = passes;
    Frames(5);
    EXPECT_EQ(passes, before);
    EXPECT_TRUE(seq->IsRunning());  // an endless run of no steps goes on, one frame per pass
    seq->Stop();
    Frames(2);
    EXPECT_FALSE(seq->IsRunning());
}

TEST_F(SequenceTest, WithoutAnInitializedExecutorNothingRunsUntilOneIs) {
    // Empties the registry only. The executor component lives on, and the same one is registered
    // again below.
    Quorim::ServicesManager::Instance().ResetForTests();
    auto seq = Sequence::Create();
    seq->AddAction(Record("A"));
    seq->Run();
    EXPECT_FALSE(seq->IsRunning());
    EXPECT_TRUE(env.log().Contains("it's not initialized yet!"));
    testsupport::RegisterComponentService(executor);
    // The refused run left nothing behind: the sequence keeps its step, and A appears once, not
    // twice.
    seq->Run();
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
}

}  // namespace
