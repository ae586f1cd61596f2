// Routines: timing of every wait in virtual time, nesting, tasks, stopping and faults.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/engine_world.h"

namespace {

using engine::Routine;

// Adds nothing to Behaviour; the tests need a component only because routines are started on one
// and owned by it.
class Host : public engine::Behaviour {};

// Sets a flag when the routine frame holding it is destroyed.
struct Guard {
    bool* flag;
    // Writes through the pointer, so the flag has to outlive the routine frame that holds the
    // guard.
    ~Guard() { *flag = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so env must stay declared before
    // host: the world has to exist when Create runs.
    RoutineTest() : host(engine::GameObject::Create("host")->AddComponent<Host>()) {}
    testsupport::EngineWorld env;
    Host* host;
};

// The function is taken by value, so its copy lives in the routine's own frame for as long as the
// wait lasts. The int is only pointed to and must outlive the routine.
Routine WaitThenMark(std::function<Routine()> wait, int* resumedAt) {
    // The wait under test runs as a nested routine. When it ends, this one goes on in the same
    // frame, so the extra level does not change the number recorded.
    co_await wait();
    *resumedAt = engine::Time::frameCount();
}

struct TimingCase {
    const char* name;
    float timeScale;
    std::function<Routine()> wait;
    int expectedFrame;  // frames are 0.125 s of real time (exact in binary)
};

TEST_F(RoutineTest, WaitsResumeOnTheFirstFrameTheirConditionHolds) {
    // With frames of 0.125 s, one second takes 1 / 0.125 = 8 frames. At half speed each frame adds
    // 0.0625 s of game time, hence 16. A real wait of 0.3 s is 2.4 frames and ends on the third,
    // even with game time frozen. A zero wait still costs one frame.
    const TimingCase cases[] = {
        {"next frame", 1.0f, []() -> Routine { co_await engine::NextFrame{}; }, 1},
        {"game seconds", 1.0f, []() -> Routine { co_await engine::WaitForSeconds{1.0f}; }, 8},
        {"game seconds, half speed", 0.5f, []() -> Routine { co_await engine::WaitForSeconds{1.0f}; }, 16},
        {"game seconds, zero", 1.0f, []() -> Routine { co_await engine::WaitForSeconds{0.0f}; }, 1},
        {"real seconds, half speed", 0.5f, []() -> Routine { co_await engine::WaitForSecondsRealtime{1.0f}; }, 8},
        {"real seconds, frozen", 0.0f, []() -> Routine { co_await engine::WaitForSecondsRealtime{0.3f}; }, 3},
        {"wait until frame 3", 1.0f,
         []() -> Routine { co_await engine::WaitUntil{[] { return engine::Time::frameCount() >= 3; }}; }, 3},
        {"wait while before frame 5", 1.0f,
         []() -> Routine { co_await engine::WaitWhile{[] { return engine::Time::frameCount() < 5; }}; }, 5},
        {"nested, three frames", 1.0f,
         []() -> Routine {
             co_await []() -> Routine {
                 for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
             }();
         },
         3},
    };
    for (const auto& k : cases) {
        // Each row gets its own world, so a time scale or a routine from one row does not reach
        // the next.
        testsupport::EngineWorld local;
        Host* h = engine::GameObject::Create("h")->AddComponent<Host>();
        engine::Time::set_timeScale(k.timeScale);
        // Frame counts are not negative, so -1 can stand for "not resumed yet", and the loop below
        // stops on it.
        int resumedAt = -1;
        // Frame counts are relative to the frame the wait began in.
        int base = engine::Time::frameCount();
        h->StartCoroutine(WaitThenMark(k.wait, &resumedAt));
        // The limit of 40 frames makes a wait that never ends fail the check instead of hanging
        // the test; the longest row needs 16.
        for (int i = 0; i < 40 && resumedAt < 0; ++i) local.Frame(0.125);
        EXPECT_EQ(resumedAt - base, k.expectedFrame) << k.name;
    }
    // The worlds made in the loop each became the current one, so the fixture's own world has to
    // be made current again before the test ends.
    env.world().MakeCurrent();
}

TEST_F(RoutineTest, StartsSynchronouslyAndEndOfFrameRunsInTheSameFrame) {
    std::vector<std::string> log;
    // The lambda is kept in a variable because a routine made from it reaches its captures through
    // the lambda object, which must live as long as the routine runs.
    auto r = [&]() -> Routine {
        log.push_back("first part");
        co_await engine::EndOfFrame{};
        log.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
        co_await engine::EndOfFrame{};  // awaited during the end of frame: the next one
        log.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
        co_await engine::WaitUntil{[] { return true; }};  // holds at once: no wait
        log.push_back("same frame " + std::to_string(engine::Time::frameCount()));
    };
    // One frame runs first, so the routine starts after frame 1 and its first end of frame is that
    // of frame 2.
    env.Frame();
    host->StartCoroutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"first part"}));
    // Runs frames 2, 3 and 4. The last adds nothing, because the final wait already holds and is
    // passed within frame 3.
    env.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first part", "end of frame 2", "end of frame 3", "same frame 3"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheCallerAndSharedRoutineEndsAtOnce) {
    std::vector<std::string> log;
    // The tag is passed by value and so is kept in the routine's frame; a reference to a temporary
    // would be gone after the first wait.
    auto inner = [&](std::string tag) -> Routine {
        log.push_back(tag + " start");
        co_await engine::NextFrame{};
        log.push_back(tag + " end");
    };
    // Calling the function only creates the routine. Its first part runs when it is first awaited,
    // so "shared start" is missing from the log until then.
    Routine shared = inner("shared");
    auto outer = [&]() -> Routine {
        co_await inner("a");
        log.push_back("after a");
        co_await shared;
        log.push_back("after shared");
        co_await shared;  // already ran to its end: no wait
        log.push_back("after shared again");
    };
    host->StartCoroutine(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
    env.Frame();
    // A single frame ends "a", carries the outer routine on and starts the shared one: going from
    // one nested routine to the next costs no frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "after a", "shared start"}));
    env.Frame();
    EXPECT_EQ(log.back(), "after shared again");
    EXPECT_TRUE(shared.IsDone());
}

// A task-like value: anything with IsCompleted() and Result() can be awaited.
struct FakeTask {
    // The result sits behind a shared pointer, so a copy of the task held by the awaiting routine
    // sees the value the test writes later.
    std::shared_ptr<std::optional<int>> state = std::make_shared<std::optional<int>>();
    bool IsCompleted() const { return state->has_value(); }
    // value() throws while the optional is empty, so the result may be read only after IsCompleted
    // has returned true.
    int Result() const { return state->value(); }
};

TEST_F(RoutineTest, AwaitingATaskResumesOnTheFrameAfterItCompletes) {
    FakeTask task;
    int got = 0, frame = -1;
    auto r = [&]() -> Routine {
        got = co_await task;
        frame = engine::Time::frameCount();
    };
    host->StartCoroutine(r());
    // Frames 1 and 2 pass without a result. It is set between frames, so frame 3 is the first that
    // can notice it.
    env.Frames(2);
    EXPECT_EQ(frame, -1);
    *task.state = 42;
    env.Frame();
    EXPECT_EQ(got, 42);
    EXPECT_EQ(frame, 3);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndReleaseTheirFrames) {
    struct Case {
        const char* name;
        std::function<void(Host*, engine::Coroutine)> stop;
    };
    // The last three rows never touch the routine itself: it must end because its owner or the
    // owner's object goes away or becomes inactive.
    const Case cases[] = {
        {"StopCoroutine", [](Host* h, engine::Coroutine c) { h->StopCoroutine(c); }},
        {"StopAllCoroutines", [](Host* h, engine::Coroutine) { h->StopAllCoroutines(); }},
        {"owner destroyed", [](Host* h, engine::Coroutine) { engine::Object::Destroy(h); }},
        {"object destroyed", [](Host* h, engine::Coroutine) { engine::Object::Destroy(h->gameObject()); }},
        {"object deactivated", [](Host* h, engine::Coroutine) { h->gameObject()->SetActive(false); }},
    };
    for (const auto& k : cases) {
        Host* h = engine::GameObject::Create(k.name)->AddComponent<Host>();
        bool released = false;
        int ticks = 0;
        auto r = [&]() -> Routine {
            // The loop never ends, so this guard can only be destroyed together with the routine's
            // frame. That makes the flag proof that the frame was released, not merely left
            // suspended.
            Guard g{&released};
            for (;;) {
                ++ticks;
                co_await engine::NextFrame{};
            }
        };
        engine::Coroutine c = h->StartCoroutine(r());
        env.Frame();
        // One tick comes from the part that runs inside StartCoroutine, the second from the one
        // frame after it.
        EXPECT_EQ(ticks, 2) << k.name;
        k.stop(h, c);
        env.Frames(2);
        EXPECT_EQ(ticks, 2) << k.name;
        EXPECT_TRUE(released) << k.name;
    }
    EXPECT_EQ(env.world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheOwnerKeepsItsRoutinesRunning) {
    int ticks = 0;
    auto r = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    };
    host->StartCoroutine(r());
    // Unlike deactivating the object, disabling the component leaves its routines alone: one tick
    // at the start and one for each of two frames make 3.
    host->set_enabled(false);
    env.Frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, AnExceptionEndsTheWholeChainAndIsLogged) {
    bool parentResumed = false;
    auto failing = []() -> Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("routine failed");
    };
    auto parent = [&]() -> Routine {
        // The exception from the inner routine does not surface here as a chance to continue. It
        // ends the parent as well, so the next line is not reached.
        co_await failing();
        parentResumed = true;
    };
    engine::Coroutine c = host->StartCoroutine(parent());
    env.Frame();
    EXPECT_FALSE(parentResumed);
    EXPECT_FALSE(host->IsCoroutineRunning(c));
    EXPECT_TRUE(env.log().Contains("routine failed"));
    // A fault in the synchronous first part is reported the same way.
    auto early = []() -> Routine {
        throw std::runtime_error("early fault");
        // Never reached, but its presence makes the lambda a coroutine. Without it the throw would
        // happen in the plain call early(), before StartCoroutine was entered.
        co_return;
    };
    host->StartCoroutine(early());
    EXPECT_TRUE(env.log().Contains("early fault"));
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    int after = 0;
    auto r = [&]() -> Routine {
        // Stops the routine while its own first part is still running. The code goes on to the
        // next wait and is not resumed after it.
        host->StopAllCoroutines();
        co_await engine::NextFrame{};
        ++after;
    };
    host->StartCoroutine(r());
    env.Frames(2);
    EXPECT_EQ(after, 0);
}

}  // namespace
