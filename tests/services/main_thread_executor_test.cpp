/*
 * Exercises a MainThreadExecutor attached to a game object in a simulated engine world. Tests hand
 * it callbacks, tasks or routines, then move the world on with a frame or a focus change and look
 * at what ran. Callbacks usually leave a string in the fixture's calls vector, so order, omission
 * and repetition show up in one comparison. Exceptions thrown by queued callbacks are looked up in
 * the world's log instead, because they don't reach the test body.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/task.h"
#include "platform/runtime/value.h"
#include "services/main_thread/main_thread_executor.h"
#include "support/engine_world.h"

namespace {

using Quorim::MainThreadExecutor;

// Frame and ToggleFocus are public because kPhases, outside the class, takes their addresses as
// member pointers.
class MainThreadExecutorTest : public testing::Test {
public:
    // One frame of 20 ms: exactly one physics step besides the frame and late-frame passes.
    void Frame() { env.Frame(0.02); }
    // Flips the current state instead of setting a fixed one, so calling it repeatedly gives a
    // real change each time.
    void ToggleFocus() { env.world().SetFocus(!env.world().hasFocus()); }

protected:
    void SetUp() override {
        executor = engine::GameObject::Create("MainThreadExecutor")->AddComponent<MainThreadExecutor>();
        env.Frame();  // Start runs: from now on every frame reaches the executor's entry points
    }
    // The closure copies name but reaches calls through this, so it may run only while the fixture
    // is alive.
    std::function<void()> Record(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    // Built with the fixture, before SetUp runs, so a world is already there when the game object
    // is created.
    testsupport::EngineWorld env;
    MainThreadExecutor* executor = nullptr;
    std::vector<std::string> calls;
};

// Pairs a way of queuing an action with the event that should run it, so one test body can serve
// all four queues. The queue field is a plain function pointer, which only lambdas without
// captures convert to; that is why the executor comes in as an argument.
struct PhaseCase {
    const char* name;
    void (*queue)(MainThreadExecutor&, std::function<void()>);
    void (MainThreadExecutorTest::*trigger)();
};

// Focus callbacks take a bool, so the last entry wraps the action in a lambda that drops it and
// the shared test can treat the four alike.
const PhaseCase kPhases[] = {
    {"frame", [](MainThreadExecutor& e, std::function<void()> a) { e.ExecuteInFrame(std::move(a)); },
     &MainThreadExecutorTest::Frame},
    {"late frame", [](MainThreadExecutor& e, std::function<void()> a) { e.ExecuteInLateFrame(std::move(a)); },
     &MainThreadExecutorTest::Frame},
    {"physics step", [](MainThreadExecutor& e, std::function<void()> a) { e.ExecuteInPhysicsStep(std::move(a)); },
     &MainThreadExecutorTest::Frame},
    {"focus", [](MainThreadExecutor& e, std::function<void()> a) { e.ExecuteOnFocusChange([a](bool) { a(); }); },
     &MainThreadExecutorTest::ToggleFocus},
};

TEST_F(MainThreadExecutorTest, EachQueueRunsItsPassInOrderAndSurvivesAThrowingAction) {
    for (const PhaseCase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        calls.clear();
        // The expected exception count of 1 is per phase; without clearing, the second phase would
        // already find 2.
        env.log().Clear();
        phase.queue(*executor, Record("a"));
        phase.queue(*executor, [] { throw std::runtime_error("broken hand-off"); });
        phase.queue(*executor, [this, &phase] {
            calls.push_back("b");
            phase.queue(*executor, Record("queued by b"));  // waits for the next pass
        });
        // Queuing alone must not run anything, even though the test is on the main thread.
        EXPECT_TRUE(calls.empty());

        (this->*phase.trigger)();
        // The "b" proves that the throwing action between the two did not end the pass, and the
        // absence of "queued by b" that the pass did not pick up work added while it ran.
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(env.log().Count(engine::LogType::Exception), 1u);
        EXPECT_TRUE(env.log().Contains("broken hand-off"));

        (this->*phase.trigger)();
        (this->*phase.trigger)();
        // The first extra pass runs the nested action; the second shows that neither it nor the
        // earlier ones repeat.
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "queued by b"}));
    }
}

TEST_F(MainThreadExecutorTest, PhasesOfOneFrameRunPhysicsThenFrameThenLate) {
    // Queued in the reverse of the expected order, so the result can come only from the phases and
    // not from the order of the calls.
    executor->ExecuteInLateFrame(Record("late"));
    executor->ExecuteInFrame(Record("frame"));
    executor->ExecuteInPhysicsStep(Record("physics"));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"physics", "frame", "late"}));
}

TEST_F(MainThreadExecutorTest, PersistentFocusHandlersRunAtEveryChangeAfterTheOneShotOnes) {
    std::vector<std::string> seen;
    executor->ExecuteOnEachFocusChange([&](bool focus) { seen.push_back(std::string("each ") + (focus ? "1" : "0")); });
    executor->ExecuteOnFocusChange([&](bool focus) { seen.push_back(std::string("once ") + (focus ? "1" : "0")); });
    executor->ExecuteOnEachFocusChange([](bool) { throw std::runtime_error("bad handler"); });
    env.world().SetFocus(false);
    env.world().SetFocus(true);
    // The one-shot handler was added second yet comes first, and it is missing from the second
    // change. With focus going to 0 and then 1, that gives three entries.
    EXPECT_EQ(seen, (std::vector<std::string>{"once 0", "each 0", "each 1"}));
    EXPECT_EQ(env.log().Count(engine::LogType::Exception), 2u);  // the throwing handler stays
}

TEST_F(MainThreadExecutorTest, ActionsQueuedFromTwoThreadsBeforeAFrameBothRunInIt) {
    // Joining the first thread before starting the second fixes the order as x, then y. The
    // threads only queue; calls itself is written later, inside Frame.
    std::thread first([&] { executor->ExecuteInFrame(Record("x")); });
    first.join();
    std::thread second([&] { executor->ExecuteInFrame(Record("y")); });
    second.join();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "y"}));
}

TEST_F(MainThreadExecutorTest, ResetServiceDropsEveryQueueAndEndsAPassUnderWay) {
    executor->ExecuteOnEachFocusChange([this](bool) { calls.push_back("focus"); });
    executor->ExecuteInLateFrame(Record("late"));
    executor->ExecuteInPhysicsStep(Record("physics"));
    // Resets from inside the frame pass. Physics has already run by then, while "after reset" is
    // still waiting in the same pass and "late" in a later one, so both must vanish, as must the
    // persistent focus handler.
    executor->ExecuteInFrame([this] { executor->ResetService(); });
    executor->ExecuteInFrame(Record("after reset"));
    Frame();
    ToggleFocus();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"physics"}));  // its step ran before the reset
}

TEST_F(MainThreadExecutorTest, EmptyActionsAreRefusedNamingTheArgument) {
    const std::vector<std::function<void()>> attempts = {
        [&] { executor->ExecuteInFrame(nullptr); },        [&] { executor->ExecuteInLateFrame(nullptr); },
        [&] { executor->ExecuteInPhysicsStep(nullptr); },  [&] { executor->ExecuteOnFocusChange(nullptr); },
        [&] { executor->ExecuteOnEachFocusChange(nullptr); },
    };
    for (const auto& attempt : attempts) {
        try {
            attempt();
            // ADD_FAILURE records the failure without leaving the loop, so the remaining entry
            // points are still tried.
            ADD_FAILURE() << "no error";
        } catch (const rt::ArgumentNullException& e) {
            EXPECT_NE(std::string(e.what()).find("action"), std::string::npos);
        }
    }
    // A refused action must not stay queued either: calling an empty std::function throws
    // std::bad_function_call, which would appear in the log as an exception.
    Frame();
    ToggleFocus();
    EXPECT_EQ(env.log().Count(engine::LogType::Exception), 0u);
}

TEST_F(MainThreadExecutorTest, InitSucceedsAtOnce) {
    auto init = executor->AsyncInit();
    // ASSERT leaves the test here on failure, so Result is not read from an unfinished task.
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_EQ(init.Result(), Quorim::ServiceInitializationResponse::Success());
}

// ---- RunTask ----

enum class Outcome { Success, Faulted, Canceled };

struct RunTaskCase {
    const char* name;
    Outcome outcome;
    bool completeLater;  // completed after RunTask was called, from another thread
};

// Covers the three outcomes both for a task that is finished before RunTask sees it and for one
// that finishes afterwards.
const RunTaskCase kRunTaskCases[] = {
    {"already successful", Outcome::Success, false},  {"already faulted", Outcome::Faulted, false},
    {"already cancelled", Outcome::Canceled, false},  {"successful later", Outcome::Success, true},
    {"faulted later", Outcome::Faulted, true},        {"cancelled later", Outcome::Canceled, true},
};

void Complete(const rt::TaskCompletionSource<int>& source, Outcome outcome) {
    switch (outcome) {
        // Must match the 42 that the RunTask test passes to ExpectOutcome.
        case Outcome::Success: source.SetResult(42); break;
        case Outcome::Faulted: source.SetException(std::make_exception_ptr(std::runtime_error("ad call failed"))); break;
        case Outcome::Canceled: source.SetCanceled(); break;
    }
}

// The value matters only for Success. A failing ASSERT returns from this helper alone, so the
// calling loop goes on to its next case.
template <class T>
void ExpectOutcome(const rt::Task<T>& task, Outcome outcome, T value) {
    ASSERT_TRUE(task.IsCompleted());
    switch (outcome) {
        case Outcome::Success: EXPECT_EQ(task.Result(), value); break;
        case Outcome::Faulted:
            ASSERT_TRUE(task.IsFaulted());
            EXPECT_THROW(task.Result(), std::runtime_error);
            break;
        case Outcome::Canceled: EXPECT_TRUE(task.IsCanceled()); break;
    }
}

TEST_F(MainThreadExecutorTest, RunTaskEndsInAFramePassWithTheGivenTasksOutcome) {
    for (const RunTaskCase& c : kRunTaskCases) {
        SCOPED_TRACE(c.name);
        rt::TaskCompletionSource<int> source;
        if (!c.completeLater) Complete(source, c.outcome);
        rt::Task<int> typed = executor->RunTask(source.GetTask());
        // Same source, but seen as a task without a result; RunTask then gives a bool that is true
        // on success.
        rt::Task<bool> plain = executor->RunTask(rt::Task<void>(source.GetTask()));
        // Holds even for the "already" cases: the returned task may finish only inside a frame
        // pass, not during the call.
        EXPECT_FALSE(typed.IsCompleted());
        EXPECT_FALSE(plain.IsCompleted());
        if (c.completeLater) {
            Frame();  // the awaits begin on the main thread
            std::thread worker([&] { Complete(source, c.outcome); });
            worker.join();
        }
        // Already finished sources need just this frame. For later ones it is the second frame,
        // which brings the worker's completion back to the main thread.
        Frame();
        ExpectOutcome(typed, c.outcome, 42);
        ExpectOutcome(plain, c.outcome, true);
    }
    // Faults travel through the returned tasks and must not be logged as well.
    EXPECT_EQ(env.log().Count(engine::LogType::Exception), 0u);
}

TEST_F(MainThreadExecutorTest, RunTaskResumesItsAwaiterOnTheMainThread) {
    rt::TaskCompletionSource<int> source;
    bool onMainThread = false;
    int got = 0;
    // A coroutine lambda reads its captures from the lambda object, so awaiter has to be a named
    // local that outlives the suspended coroutine; a temporary would leave dangling references.
    auto awaiter = [&]() -> rt::Task<void> {
        got = co_await executor->RunTask(source.GetTask());
        onMainThread = rt::MainQueue().IsMainThread();
    };
    rt::Task<void> waiting = awaiter();
    Frame();
    // Completing the source off the main thread gives the check its meaning: if the awaiter
    // resumed directly inside SetResult, onMainThread would be false.
    std::thread worker([&] { source.SetResult(7); });
    worker.join();
    Frame();
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(got, 7);
    EXPECT_TRUE(onMainThread);
}

// ---- routines ----

engine::Routine CountFrames(int* frames) {
    // Never ends by itself, so it counts until the routine is stopped, and the int behind frames
    // must live that long.
    for (;;) {
        ++*frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(MainThreadExecutorTest, ExecuteRoutineStartsInTheNextFramePassAndStopAllRoutinesEndsIt) {
    int frames = 0;
    executor->ExecuteRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 0);
    Frame();
    EXPECT_EQ(frames, 1);
    Frame();
    EXPECT_EQ(frames, 2);
    // Two further frames follow, and the count has to stay at 2.
    executor->StopAllRoutines();
    Frame();
    Frame();
    EXPECT_EQ(frames, 2);
}

}  // namespace
