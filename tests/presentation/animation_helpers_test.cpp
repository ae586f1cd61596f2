// Animation helpers: clip waits in real time, override controllers, value animations, the small
// vector and number helpers, and animation events by name.
#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "presentation/animation/animation_helpers.h"
#include "presentation_fixture.h"
#include "services/main_thread/main_thread_executor.h"
#include "support/service_registration.h"

namespace {

using namespace Quorim;

// Gives each test an animator whose controller plays Intro for 0.5 s and then moves on to Idle,
// which lasts 0.25 s. The main thread executor is registered before the animator is created.
class AnimationHelpersTest : public presentationtest::PresentationTest {
protected:
    void SetUp() override {
        auto* go = engine::GameObject::Create("MainThreadExecutor");
        testsupport::RegisterComponentService(go->AddComponent<MainThreadExecutor>());
        controller = std::make_shared<engine::AnimatorController>();
        controller->states = {{"Intro", 0.5f, false, 1, {}}, {"Idle", 0.25f, true, 1, {}}};
        controller->transitions = {{"Intro", "Idle", {}, true, 1}};
        auto* a = engine::GameObject::Create("Animated");
        animator = a->AddComponent<engine::Animator>();
        animator->set_runtimeAnimatorController(controller.get());
    }
    // Keeps the controller alive for the whole test, since the animator is handed only a raw
    // pointer to it.
    std::shared_ptr<engine::AnimatorController> controller;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimationHelpersTest, ClipWaitsCountTheClipLengthInRealTime) {
    struct Case {
        float length;
        // Halves go to the even neighbour: 12.5 ms becomes 12 and 13.5 ms becomes 14.
        int ms;
    } cases[] = {{0.0125f, 12}, {0.0135f, 14}, {0.5f, 500}, {0, 0}};
    for (auto& c : cases) EXPECT_EQ(AnimatorControllerExtensions::ClipWaitMilliseconds(c.length), c.ms) << c.length;

    int calls = 0;
    AnimatorControllerExtensions::OnNextClipFinished(animator, [&] { ++calls; });
    // Slows the game clock only. Intro therefore takes twice its length to play, while the wait
    // for Idle still counts its full length in real time.
    engine::Time::set_timeScale(0.5f);
    Frames(70);  // Intro plays out: its 0.5 s of game time at half speed is 1 s of real time
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AnimatorControllerExtensions::GetCurrentClipInfo(animator, 0)->clip->name(), "Idle");
    Frames(40);
    EXPECT_EQ(calls, 1) << "Idle's 0.25 s of real time after the switch";

    int never = 0;
    AnimatorControllerExtensions::OnNextClipFinished(animator, 1, [&] { ++never; });  // plays nothing
    AnimatorControllerExtensions::OnClipFinished(animator, 1, [&] { ++never; });
    Frames(60);
    EXPECT_EQ(never, 0);
    // The time scale is static, so it is put back rather than left for whatever runs next.
    engine::Time::set_timeScale(1);
}

TEST_F(AnimationHelpersTest, OverrideControllersReplaceClipsByName) {
    auto over = AnimatorControllerExtensions::GetOverrideController(controller.get());
    auto quick = engine::AnimationClip::Create("QuickIntro", 0.1f);
    AnimatorControllerExtensions::ReplaceAnimationBy(over.get(), "Intro", quick);
    AnimatorControllerExtensions::ReplaceAnimationBy(over.get(), "Missing", quick);  // no change
    EXPECT_EQ(over->StateClip("Intro"), quick);
    // A state that has no replacement keeps the clip of the underlying controller.
    EXPECT_EQ(over->StateClip("Idle"), controller->StateClip("Idle"));
    animator->set_runtimeAnimatorController(over.get());
    EXPECT_EQ(AnimatorControllerExtensions::GetCurrentClipInfo(animator, 0)->clip, quick);
    auto all = engine::AnimationClip::Create("All", 1);
    AnimatorControllerExtensions::ReplaceAllAnimationsBy(over.get(), all);
    EXPECT_EQ(over->StateClip("Idle"), all);
    // The form with a list changes only the names in it, so Intro keeps the clip set by the call
    // before.
    AnimatorControllerExtensions::ReplaceAllAnimationsBy(over.get(), {{"Idle", quick}});
    EXPECT_EQ(over->StateClip("Idle"), quick);
    EXPECT_EQ(over->StateClip("Intro"), all);
}

TEST_F(AnimationHelpersTest, ValueAnimationsStepByRealTimeAndEndOnTheTarget) {
    std::vector<int> steps;
    bool done = false;
    // With game time stopped, the values can only advance if the animation reads real time.
    engine::Time::set_timeScale(0);  // real time runs on
    ValueExtension::IncrementTo(0, 10, 1.0f, [&](int v) { steps.push_back(v); }, [&] { done = true; },
                                Easings::Functions::Linear);
    // 70 frames of 0.05 s make 3.5 s, well past the one-second animation, so the end callback must
    // have run.
    Frames(70, 0.05);
    EXPECT_TRUE(done);
    EXPECT_EQ(steps.back(), 10);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_NE(std::find(steps.begin(), steps.end(), 4), steps.end()) << "truncated steps, 4 at 0.45 s";
    engine::Time::set_timeScale(1);

    std::vector<float> once;
    // A zero duration skips the steps and reports the target once. The end callback may be null.
    ValueExtension::IncrementTo(2.0f, 5.0f, 0, [&](float v) { once.push_back(v); }, nullptr, Easings::Functions::Linear);
    Frames(3);
    EXPECT_EQ(once, (std::vector<float>{5}));

    struct Pow {
        // Rounds up to a power of two, not to the nearest: 5 gives 8 although 4 is closer. Exact
        // powers stay as they are, and 0 gives 1.
        int in, out;
    } pows[] = {{0, 1}, {1, 1}, {5, 8}, {1024, 1024}};
    for (auto& p : pows) EXPECT_EQ(ValueExtension::GetClosestPowerOf2(p.in), p.out);
    EXPECT_EQ(ValueExtension::ToByteArray("0A-ff-10"), (std::vector<uint8_t>{10, 255, 16}));
    // The angle is in degrees and turns x towards y. The comparison allows a tolerance because the
    // cosine of 90 degrees isn't exactly zero in floating point.
    engine::Vector2 r = ValueExtension::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    // Scales around the centre: the width drops from 100 to 50, so x moves in by half the
    // difference, 25.
    engine::Rect half = ValueExtension::Rescaled({0, 0, 100, 50}, 0.5f);
    EXPECT_EQ(half.x, 25);
    EXPECT_EQ(half.width, 50);
    // The tolerance is exclusive: a difference of exactly 0.5 doesn't count as equal.
    EXPECT_FALSE(ValueExtension::AlmostEqual(1, 1.5f, 0.5f));
}

TEST_F(AnimationHelpersTest, EventsReachNamedAndGenericListenersAndFailuresAreLogged) {
    auto* listener = engine::GameObject::Create("Events")->AddComponent<AnimationEventsListener>();
    std::vector<std::string> heard;
    // Added ahead of the named listener, so hearing "named" shows that a throwing listener doesn't
    // stop those after it.
    auto boom = MulticastAction::Make([] { throw std::runtime_error("boom"); });
    auto named = MulticastAction::Make([&] { heard.push_back("named"); });
    listener->AddEventListener("Hit", boom);
    listener->AddEventListener("Hit", named);
    // Generic listeners receive the event's name and hear every event, including "Other", which
    // has no listener of its own.
    listener->AddGenericListener({nullptr, "all", [&](const std::string& n) { heard.push_back("generic " + n); }});
    listener->Raise("Hit");
    listener->Raise("Other");
    EXPECT_EQ(heard, (std::vector<std::string>{"named", "generic Hit", "generic Other"}));
    // Only the "Hit" event reaches the throwing listener, so there is one logged exception for the
    // two events.
    EXPECT_EQ(env.log().Count(engine::LogType::Exception), 1u);
    // Removal needs the same action that was added, which is why it is kept in a variable. The
    // throwing listener stays on, and the generic one is still reached after it.
    listener->RemoveEventListener("Hit", named);
    heard.clear();
    listener->Raise("Hit");
    EXPECT_EQ(heard, (std::vector<std::string>{"generic Hit"}));
}

}  // namespace
