// Scenes: the build list, loads by index (at once and asynchronous), objects kept across loads.
#include <gtest/gtest.h>

#include "engine/engine_test_types.h"
#include "platform/engine/resources.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_manager.h"
#include "support/engine_world.h"

namespace {

using engine::SceneManager;

// Counts destroyed objects over the whole file, as the build function below has no access to the
// fixture. SetUp sets it back to zero for each test.
int g_destroyed = 0;

class Counted : public engine::Behaviour {
public:
    void OnDestroy() override { ++g_destroyed; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::RegisterTestTypes();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot("tests/engine/data");
        g_destroyed = 0;
        // Shows both ways to describe a scene: "Boot" has no path and is built by a function,
        // "Main" has no function and is read from its file. Their places in the list are the build
        // indices 0 and 1.
        SceneManager::SetBuildList({
            {"Boot", "", [](engine::World&) {
                 // Splash and Keeper both count their destruction, but only Keeper is marked to
                 // survive, so a count of 1 after the next load means that just Splash went.
                 engine::GameObject::Create("Splash")->AddComponent<Counted>();
                 auto* keeper = engine::GameObject::Create("Keeper");
                 keeper->AddComponent<Counted>();
                 engine::Object::DontDestroyOnLoad(keeper);
             }},
            {"Main", "Scenes/Main", nullptr},
        });
    }
    void TearDown() override {
        // The build list and the root are static and would otherwise carry over into the next
        // test.
        SceneManager::SetBuildList({});
        engine::Resources::SetRoot(previousRoot_);
    }
    std::string previousRoot_;
    testsupport::EngineWorld env;
};

TEST_F(SceneTest, LoadByIndexKeepsObjectsMarkedToSurviveAndBuildsFromData) {
    SceneManager::LoadScene(0);  // outside a frame: at once
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    // Held as Ref, which turns false once the object is destroyed. A plain pointer to Splash could
    // not be tested after the load.
    engine::Ref<engine::GameObject> splash = engine::GameObject::Find("Splash");
    engine::Ref<engine::GameObject> keeper = engine::GameObject::Find("Keeper");
    // An object marked to survive no longer belongs to the scene that made it; its scene index
    // becomes -1, which is also how it is looked up at the end of this test.
    EXPECT_EQ(keeper->sceneBuildIndex(), -1);
    env.Frame();

    // Unlike LoadScene, the asynchronous load does not finish in the call, even outside a frame.
    // It is carried out by the next frame, so a callback can still be added here.
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    env.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_FALSE(splash);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_FALSE(env.log().Contains("Scenes/Main.json")) << "the scene file loads cleanly";

    auto* manager = engine::GameObject::Find("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->sceneBuildIndex(), 1);
    auto* spinner = manager->GetComponent<enginetest::Spinner>();
    auto* early = manager->GetComponent<enginetest::EarlySpinner>();
    ASSERT_NE(early, nullptr);
    // GetComponent<Spinner> finds the first Spinner, which is the plain one (added first).
    EXPECT_LT(early->awakeOrder, spinner->awakeOrder);  // the scene wakes in execution order
    auto* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    // The reference crosses from one root object to another, so it can only be resolved when the
    // whole scene has been built.
    EXPECT_EQ(spinner->target, player->transform()->Find("Barrel"));
    EXPECT_FLOAT_EQ(player->transform()->position().z, 5);
    EXPECT_EQ(player->GetComponent<enginetest::Spinner>()->target, player->transform()->Find("Barrel"));
    auto* menu = engine::GameObject::Find("Menu");
    // The object has a RectTransform in place of the plain transform, and it is reached through
    // the same accessor.
    ASSERT_NE(dynamic_cast<engine::RectTransform*>(menu->transform()), nullptr);
    EXPECT_EQ(menu->layer(), 5);
    EXPECT_EQ(menu->tag(), "UI");
    EXPECT_EQ(env.world().RootObjects(-1).size(), 1u);
}

TEST_F(SceneTest, HeldActivationWaitsAndAWaitingRoutineResumesAfterTheLoad) {
    SceneManager::LoadScene(0);
    auto* keeper = engine::GameObject::Find("Keeper")->GetComponent<Counted>();
    auto op = SceneManager::LoadSceneAsync(1);
    // Set before a frame has run, as the load would otherwise complete in the first one.
    op->setAllowSceneActivation(false);
    int resumedFrame = -1;
    auto wait = [&]() -> engine::Routine {
        co_await op;
        resumedFrame = engine::Time::frameCount();
    };
    // The routine must belong to an object that survives the load. On one of the old scene's
    // objects it would be stopped together with its owner.
    keeper->StartCoroutine(wait());
    env.Frames(3);
    EXPECT_FALSE(op->isDone());
    // While activation is held back the progress stays at 0.9, so code waiting for 1 would wait
    // for ever; isDone remains false as well.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    op->setAllowSceneActivation(true);
    env.Frame();  // loads at the end of frame 4
    EXPECT_TRUE(op->isDone());
    env.Frame();
    // The load happens at the end of frame 4, after routines had their turn in that frame, so the
    // waiting one goes on in frame 5.
    EXPECT_EQ(resumedFrame, 5);
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEndAndBadIndexIsRefused) {
    SceneManager::LoadScene(0);
    class Loader : public engine::Behaviour {
    public:
        void Update() override {
            // Asks for the load in the middle of frame 2. The old scene stays active until that
            // frame is over, so the other updates of the frame still run in it.
            if (engine::Time::frameCount() == 2) SceneManager::LoadScene(1);
        }
    };
    auto* keeper = engine::GameObject::Find("Keeper");
    keeper->AddComponent<Loader>();
    env.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    env.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // The list has two entries, so index 7 is refused with a null result and a logged error.
    // Callers have to check before they use the operation.
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(env.log().Contains("build index 7"));
}

}  // namespace

namespace {

TEST_F(SceneTest, LookupsByRegisteredType) {
    SceneManager::LoadScene(1);
    const rt::TypeInfo& spinner = rt::TypeOf<enginetest::Spinner>();
    auto& w = env.world();
    EXPECT_EQ(w.FindObjectsOfType(spinner).size(), 3u);  // the manager's two and the player's
    EXPECT_EQ(w.FindObjectOfType(spinner), engine::GameObject::Find("Manager")->GetComponent<enginetest::Spinner>());
    auto* player = engine::GameObject::Find("Player");
    // The search begins with the object itself, so its own component is found before those of its
    // children.
    EXPECT_EQ(player->GetComponentInChildren(spinner), player->GetComponent<enginetest::Spinner>());
    // The search goes down only: the Barrel's parent has a Spinner, but the Barrel does not find
    // it.
    EXPECT_EQ(player->transform()->Find("Barrel")->gameObject()->GetComponentInChildren(spinner), nullptr);
    engine::Component* added = player->AddComponent(rt::TypeOf<enginetest::EarlySpinner>());
    ASSERT_NE(added, nullptr);
    // GameSettings is a registered type but no component, so the call returns null, logs the
    // type's name and adds nothing.
    EXPECT_EQ(player->AddComponent(rt::TypeOf<enginetest::GameSettings>()), nullptr);
    EXPECT_TRUE(env.log().Contains("Cannot add a component of type \"Tests.GameSettings\""));
}

}  // namespace

namespace {

// Physics steps per frame after a load, and the game time they read, however many frames the
// scene before it ran: a scene owes no physics time from the one before.
TEST(SceneLoadPhysicsTest, TheNewScenesStepsFallOnTheSameFrames) {
    // A class declared inside a function cannot use the function's ordinary local variables, only
    // static ones. These pointers therefore lead the counter to the vectors of the current run.
    static std::vector<int>* steps = nullptr;
    static std::vector<double>* stepTimes = nullptr;
    class StepCounter : public engine::Behaviour {
    public:
        void FixedUpdate() override {
            // Needs an entry in the vector, so a slot must be added before each frame runs. A
            // physics step during the load itself would find the vector empty.
            ++steps->back();
            stepTimes->push_back(engine::Time::timeAsDouble());
        }
    };
    // Runs a first scene for the given number of frames, loads the second and returns the number
    // of physics steps in each of its first 12 frames. Equal lists for different arguments mean
    // that no leftover time was carried over.
    auto pattern = [&](int framesBefore) {
        testsupport::EngineWorld env;
        std::vector<int> perFrame;
        std::vector<double> times;
        steps = &perFrame;
        stepTimes = &times;
        SceneManager::SetBuildList({
            {"Before", "", [](engine::World&) {}},
            {"After", "", [](engine::World&) { engine::GameObject::Create("Counter")->AddComponent<StepCounter>(); }},
        });
        SceneManager::LoadScene(0);
        env.Frames(framesBefore);
        SceneManager::LoadScene(1);
        // Read straight after the load and before another frame, so it is the zero point for the
        // step times: the first step should read 0.02 s later, the second 0.04 s.
        const double loadedAt = engine::Time::timeAsDouble();
        for (int i = 0; i < 12; ++i) {
            perFrame.push_back(0);
            env.Frame();
        }
        SceneManager::SetBuildList({});
        // The pointers lead to local vectors that end with this call, so they are cleared before
        // it returns.
        steps = nullptr;
        stepTimes = nullptr;
        // Each step reads the game time it simulated up to, counted from the load.
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - loadedAt, 0.02 * static_cast<double>(i + 1), 1e-6) << framesBefore << " frames before";
        return perFrame;
    };
    const std::vector<int> first = pattern(1);
    for (int before : {2, 3, 4, 5}) EXPECT_EQ(pattern(before), first) << before << " frames before the load";
}

}  // namespace
