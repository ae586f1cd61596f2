// The animator: states, transitions and parameters of a controller, and animation events fired
// once at their normalized times, in game time (time scale applied) or real time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/physics/physics_types.h"
#include "platform/runtime/type_info.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "support/engine_world.h"

namespace {

using namespace engine;

constexpr double kFrame = 0.125;  // exact in binary, so event frames are exact

// Open (1 s) plays once, then loops Idle (1 s); the trigger "Close" leads from any state to
// Close (0.5 s), which ends in the event "LaunchGame".
std::shared_ptr<AnimatorController> MenuController() {
    auto c = ScriptableObject::CreateInstance<AnimatorController>();
    c->states = {
        {"Open", 1, false, 1, {{0.5f, "OnOpened"}}},
        {"Idle", 1, true, 1, {{0.25f, "Tick"}}},
        {"Close", 0.5f, false, 1, {{1, "LaunchGame"}}},
    };
    c->parameters = {{"Close", AnimatorControllerParameterType::Trigger}, {"unlock", AnimatorControllerParameterType::Bool}};
    c->transitions = {
        {"Open", "Idle", {}, true, 1},
        {"", "Close", {{AnimatorConditionMode::If, "Close"}}},
    };
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    Animator* Make(const std::shared_ptr<AnimatorController>& controller, const std::string& name = "Menu") {
        GameObject* g = GameObject::Create(name);
        auto* a = g->AddComponent<Animator>();
        a->set_runtimeAnimatorController(controller.get());
        for (const char* fn : {"OnOpened", "Tick", "LaunchGame"})
            a->AddEventHandler(fn, a, [this, fn](const AnimationEvent&) {
                journal_.push_back(std::to_string(Time::frameCount()) + ":" + fn);
            });
        return a;
    }

    testsupport::EngineWorld env_;
    std::vector<std::string> journal_;
};

TEST_F(AnimationTest, EventsFireOnceAtTheirTimeInEachUpdateMode) {
    struct Row {
        const char* name;
        float timeScale;
        AnimatorUpdateMode mode;
        float speed;
        int frame;  // the frame in which Close's end event fires (0.5 s of animator time)
    };
    const Row rows[] = {
        {"normal", 1, AnimatorUpdateMode::Normal, 1, 4},
        {"half time scale", 0.5f, AnimatorUpdateMode::Normal, 1, 8},
        {"half time scale, real time", 0.5f, AnimatorUpdateMode::UnscaledTime, 1, 4},
        {"double speed", 1, AnimatorUpdateMode::Normal, 2, 2},
        {"frozen time, real time", 0, AnimatorUpdateMode::UnscaledTime, 1, 4},
    };
    for (const Row& row : rows) {
        testsupport::EngineWorld env;
        std::vector<std::string> journal;
        auto controller = MenuController();
        controller->defaultState = "Close";
        auto* a = GameObject::Create("Panel")->AddComponent<Animator>();
        a->set_runtimeAnimatorController(controller.get());
        a->updateMode = row.mode;
        a->speed = row.speed;
        a->AddEventHandler("LaunchGame", a, [&](const AnimationEvent& e) {
            journal.push_back(std::to_string(Time::frameCount()) + ":" + e.functionName);
        });
        Time::set_timeScale(row.timeScale);
        env.Frames(20, kFrame);
        EXPECT_EQ(journal, std::vector<std::string>{std::to_string(row.frame) + ":LaunchGame"}) << row.name;
    }
}

TEST_F(AnimationTest, ExitTimeLoopsAndTriggersChainTheStates) {
    Animator* a = Make(MenuController());
    env_.Frames(19, kFrame);  // Open ends at 1 s (frame 8); Idle's tick at 1.25 s and 2.25 s
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Base Layer.Idle"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.375f);
    a->SetTrigger("Close");
    env_.Frames(6, kFrame);  // Close is entered in frame 20 and ends 0.5 s later
    EXPECT_EQ(journal_, (std::vector<std::string>{"4:OnOpened", "10:Tick", "18:Tick", "23:LaunchGame"}));
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Close"));
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(a->GetBool(Animator::StringToHash("unlock")));
}

TEST_F(AnimationTest, PlayRebindAndParameters) {
    Animator* a = Make(MenuController());
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Base Layer.Close")));
    EXPECT_FALSE(a->HasState(1, Animator::StringToHash("Close")));
    a->Play(Animator::StringToHash("Idle"), -1, 0.25f);  // an event exactly at the start time fires
    a->SetBool("unlock", true);
    env_.Frame(kFrame);
    EXPECT_EQ(journal_, std::vector<std::string>{"1:Tick"});
    EXPECT_TRUE(a->GetBool("unlock"));

    a->Rebind();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Open"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0);
    EXPECT_FALSE(a->GetBool("unlock"));

    env_.log().Clear();
    a->Play("Missing");
    a->SetFloat("unlock", 1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Open"));
    EXPECT_EQ(env_.log().Count(LogType::Warning), 2u);
    // A missing parameter is named, whether it was set by name or by a hash made from its name.
    EXPECT_TRUE(env_.log().Contains("Animator on \"Menu\": no float parameter \"unlock\""));
    static const int kOpenHash = Animator::StringToHash("OpenShop");
    a->SetTrigger(kOpenHash);
    EXPECT_TRUE(env_.log().Contains("no trigger parameter \"OpenShop\""));
    a->SetTrigger(12345);
    EXPECT_TRUE(env_.log().Contains("no trigger parameter with hash 12345"));
}

// A controller given to the animator of an object not enabled yet through its field (as a model
// loaded from a template is) has its parameters from the start: they can be set before the first
// frame, with no warning.
TEST_F(AnimationTest, AControllerGivenByItsFieldHasItsParametersAtOnce) {
    RegisterAnimationTypes();
    GameObject* g = GameObject::Create("Model");
    g->SetActive(false);
    auto* a = g->AddComponent<Animator>();
    auto controller = MenuController();
    const rt::FieldInfo* field = a->GetType().GetField("runtimeAnimatorController", rt::BindingFlags::Instance |
                                                                                      rt::BindingFlags::Public);
    ASSERT_NE(field, nullptr);
    field->SetValue(a, rt::Value(std::static_pointer_cast<rt::Object>(controller)));
    env_.log().Clear();
    a->SetBool("unlock", true);
    EXPECT_TRUE(a->GetBool("unlock"));
    EXPECT_EQ(env_.log().Count(LogType::Warning), 0u);
}

TEST_F(AnimationTest, HandlersOfDestroyedOwnersAreSkippedAndHandlersMayReplay) {
    auto controller = MenuController();
    controller->defaultState = "Close";
    Animator* a = GameObject::Create("Panel")->AddComponent<Animator>();
    a->set_runtimeAnimatorController(controller.get());
    GameObject* owner = GameObject::Create("Controller");
    int gone = 0, kept = 0;
    a->AddEventHandler("LaunchGame", owner->transform(), [&](const AnimationEvent&) { ++gone; });
    a->AddEventHandler("LaunchGame", nullptr, [&](const AnimationEvent&) {
        ++kept;
        a->Play("Close");  // replays: the event comes again 0.5 s later, not within this frame
    });
    Object::DestroyImmediate(owner);
    env_.Frames(8, kFrame);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(kept, 2);

    env_.log().Clear();
    Animator* silent = GameObject::Create("Silent")->AddComponent<Animator>();
    silent->set_runtimeAnimatorController(controller.get());
    env_.Frames(4, kFrame);
    EXPECT_EQ(env_.log().Count(LogType::Warning), 1u);  // an event without a handler
}

TEST_F(AnimationTest, ReactivationRestartsUnlessStateIsKept) {
    for (bool keep : {false, true}) {
        Animator* a = Make(MenuController(), keep ? "Kept" : "Restarted");
        a->keepAnimatorStateOnDisable = keep;
        env_.Frames(10, kFrame);
        a->gameObject()->SetActive(false);
        env_.Frames(3, kFrame);  // no time passes for an inactive animator
        a->gameObject()->SetActive(true);
        AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
        EXPECT_EQ(info.IsName("Idle"), keep);
        EXPECT_FLOAT_EQ(info.normalizedTime, keep ? 0.25f : 0.0f);
    }
}

TEST_F(AnimationTest, ControllerLoadsFromResources) {
    RegisterEngineTypes();
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot("tests/engine/data");
    auto* controller = Resources::Load<AnimatorController>("Animators/Menu");
    ASSERT_NE(controller, nullptr) << Resources::LastError();
    Animator* a = GameObject::Create("Menu")->AddComponent<Animator>();
    a->set_runtimeAnimatorController(controller);
    Resources::UnloadAll();  // the animator keeps its controller
    Resources::SetRoot(previousRoot);
    std::vector<std::string> events;
    for (const char* fn : {"OnOpened", "LaunchGame"})
        a->AddEventHandler(fn, a, [&](const AnimationEvent& e) { events.push_back(e.functionName); });
    env_.Frames(4, kFrame);
    a->SetTrigger("Close");
    env_.Frames(2, kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"OnOpened", "LaunchGame"}));

    // A copy shares the controller and starts from its default state.
    GameObject* copy = env_.world().Instantiate(*a->gameObject());
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->runtimeAnimatorController(), controller);
    EXPECT_TRUE(copied->GetCurrentAnimatorStateInfo().IsName("Open"));
}

// Walk (0.5 s) leads to Run while "speed" > 2, Run back to Walk when it drops under 1; the trigger
// "Jump" leads from any state to Jump, which returns to Walk at its exit time.
std::shared_ptr<AnimatorController> RunnerController() {
    auto c = ScriptableObject::CreateInstance<AnimatorController>();
    c->states = {{"Walk", 0.5f, true, 1, {}}, {"Run", 0.25f, true, 1, {}}, {"Jump", 0.5f, false, 1, {}}};
    c->parameters = {{"speed", AnimatorControllerParameterType::Float}, {"Jump", AnimatorControllerParameterType::Trigger}};
    c->transitions = {
        {"Walk", "Run", {{AnimatorConditionMode::Greater, "speed", 2}}},
        {"Run", "Walk", {{AnimatorConditionMode::Less, "speed", 1}}},
        {"", "Jump", {{AnimatorConditionMode::If, "Jump"}}},
        {"Jump", "Walk", {}, true, 1},
    };
    return c;
}

// The transitions an animator prepares for its states follow a swapped controller and every
// parameter change: it goes through the same states as an animator given that controller afresh.
TEST_F(AnimationTest, SwappedControllersAndSetParametersDriveTheStatesAsAFreshAnimator) {
    struct Row {
        const char* name;
        std::vector<std::pair<float, bool>> frames;  // before a frame: the speed, and whether to jump
        std::vector<std::string> states;              // the state after each frame
    };
    const std::vector<Row> rows = {
        {"speeds up and slows down",
         {{0, false}, {3, false}, {3, false}, {0.5f, false}, {1.5f, false}},
         {"Walk", "Run", "Run", "Walk", "Walk"}},
        {"jumps from any state and lands",
         {{3, false}, {3, true}, {0, false}, {0, false}, {0, false}, {0, false}},
         {"Run", "Jump", "Jump", "Jump", "Walk", "Walk"}},
        {"lands straight into a run", {{0, true}, {3, false}, {3, false}, {3, false}}, {"Jump", "Jump", "Jump", "Run"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::EngineWorld env;
        auto menu = MenuController();
        auto runner = RunnerController();
        auto* swapped = GameObject::Create("Swapped")->AddComponent<Animator>();
        swapped->set_runtimeAnimatorController(menu.get());
        env.Frames(3, kFrame);
        swapped->SetTrigger("Close");  // the menu's own transitions were in use
        env.Frame(kFrame);
        ASSERT_TRUE(swapped->GetCurrentAnimatorStateInfo().IsName("Close"));
        swapped->set_runtimeAnimatorController(runner.get());
        auto* fresh = GameObject::Create("Fresh")->AddComponent<Animator>();
        fresh->set_runtimeAnimatorController(runner.get());
        std::vector<std::string> seenSwapped, seenFresh;
        for (const auto& [speed, jump] : row.frames) {
            for (Animator* a : {swapped, fresh}) {
                a->SetFloat("speed", speed);
                if (jump) a->SetTrigger("Jump");
            }
            env.Frame(kFrame);
            for (auto [a, seen] : {std::pair{swapped, &seenSwapped}, std::pair{fresh, &seenFresh}})
                for (const char* state : {"Walk", "Run", "Jump", "Open", "Idle", "Close"})
                    if (a->GetCurrentAnimatorStateInfo().IsName(state)) seen->push_back(state);
        }
        EXPECT_EQ(seenSwapped, row.states);
        EXPECT_EQ(seenFresh, row.states);
    }
}

// A parameter changed between frames is seen by the next frame's transitions, whichever setter
// changed it, also for a transition held back by its exit time.
TEST_F(AnimationTest, TransitionsSeeEveryParameterChange) {
    using Type = AnimatorControllerParameterType;
    using Mode = AnimatorConditionMode;
    struct Row {
        const char* name;
        AnimatorControllerParameter parameter;
        AnimatorCondition condition;
        bool hasExitTime;
        std::function<void(Animator&)> before;  // before the first frame
        std::function<void(Animator&)> change;  // after two frames in Rest
    };
    const Row rows[] = {
        {"bool", {"p", Type::Bool}, {Mode::If, "p"}, false, {}, [](Animator& a) { a.SetBool("p", true); }},
        {"float", {"p", Type::Float}, {Mode::Greater, "p", 2}, false, {}, [](Animator& a) { a.SetFloat("p", 3); }},
        {"int", {"p", Type::Int}, {Mode::Equals, "p", 5}, false, {}, [](Animator& a) { a.SetInteger("p", 5); }},
        {"trigger", {"p", Type::Trigger}, {Mode::If, "p"}, false, {}, [](Animator& a) { a.SetTrigger("p"); }},
        {"trigger reset", {"p", Type::Trigger}, {Mode::IfNot, "p"}, false, [](Animator& a) { a.SetTrigger("p"); },
         [](Animator& a) { a.ResetTrigger("p"); }},
        {"exit time", {"p", Type::Bool}, {Mode::If, "p"}, true, {}, [](Animator& a) { a.SetBool("p", true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::EngineWorld env;
        auto c = ScriptableObject::CreateInstance<AnimatorController>();
        c->states = {{"Rest", 1, true, 1, {}}, {"Moved", 1, true, 1, {}}};
        c->parameters = {row.parameter};
        c->transitions = {{"Rest", "Moved", {row.condition}, row.hasExitTime, 0.5f}};
        auto* a = GameObject::Create("Animated")->AddComponent<Animator>();
        a->set_runtimeAnimatorController(c.get());
        if (row.before) row.before(*a);
        env.Frames(6, kFrame);  // past the exit time
        ASSERT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Rest"));
        row.change(*a);
        env.Frame(kFrame);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Moved"));
    }
}

}  // namespace
