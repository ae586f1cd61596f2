/*
 * Checks the small shared helpers of the game: the scene singleton, the shared wait objects, child
 * listing, the ground mask, the banner and the lookup of neighbour services. Several of them keep
 * process-wide state, so tests put back what they change, such as the time scale, layer names or
 * build list. Time moves only when a test runs a frame, and many outcomes are read from the
 * captured log, so the message texts are part of what is checked.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/neighbours/consent.h"
#include "game/statics/banner_controller.h"
#include "game/statics/free_race_extensions.h"
#include "game/statics/scene_singleton.h"
#include "game/statics/static_layers.h"
#include "game/statics/static_wait_for_seconds.h"
#include "game_fixture.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"

namespace gametests {

// Passing itself as the template argument gives this class its own static instance, apart from
// that of any other controller.
class TestController : public Quorim::SceneSingleton<TestController> {};

namespace {

using Quorim::StaticWaitForSeconds;
using Singleton = Quorim::SceneSingleton<TestController>;

class StaticsTest : public GameTest {
protected:
    StaticsTest() {
        rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Game.Tests");
        // The name registered here is the one that the created object and the log messages carry
        // in the tests below.
        RT_CLASS(m, TestController, "Quorim.GameTests.TestController") RT_BASE(engine::Behaviour) RT_END();
        Singleton::ResetForTests();
    }
    // Runs before the base fixture is torn down, so the static pointer is cleared ahead of the
    // objects it may refer to.
    ~StaticsTest() override { Singleton::ResetForTests(); }

    TestController* Place(const std::string& name) {
        return world().CreateGameObject(name)->AddComponent<TestController>();
    }
};

TEST_F(StaticsTest, MissingSingletonIsMadeOnceAndKeptAcrossLoads) {
    TestController* made = TestController::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "~Quorim.GameTests.TestController");
    // -1 is no position in the build list, so the made object belongs to none of its scenes.
    EXPECT_EQ(made->gameObject()->sceneBuildIndex(), -1);
    EXPECT_TRUE(log_.Contains("[SceneSingleton] An instance of Quorim.GameTests.TestController is needed in the scene, so "
                              "'~Quorim.GameTests.TestController (Engine.GameObject)' was created"));
    // The second call returns the same object, and the count below confirms that no other was
    // made.
    EXPECT_EQ(TestController::Instance(), made);
    EXPECT_EQ(world().FindObjectsOfType<TestController>().size(), 1u);
}

TEST_F(StaticsTest, SceneInstanceIsUsedAndResetWithItsScene) {
    // Each scene is filled by its function, so loading index 0 or 1 places one controller under a
    // name that tells the scenes apart.
    engine::SceneManager::SetBuildList({
        {"First", "", [](engine::World& w) { w.CreateGameObject("Shop A")->AddComponent<TestController>(); }},
        {"Second", "", [](engine::World& w) { w.CreateGameObject("Shop B")->AddComponent<TestController>(); }},
    });
    engine::SceneManager::LoadScene(0);
    // Clears only the remembered pointer. Shop A is still in the world, so the next lookup has to
    // search for it, which the log line confirms.
    Singleton::SetInstance(nullptr);  // as before any lookup
    TestController* first = TestController::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Shop A");
    EXPECT_TRUE(log_.Contains("[SceneSingleton] Using instance already created: Shop A"));

    engine::SceneManager::LoadScene(1);
    Frame();
    TestController* second = TestController::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->name(), "Shop B");
    EXPECT_EQ(world().FindObjectsOfType<TestController>().size(), 1u);  // nothing stale kept
    // Losing the old instance with its scene must not count as quitting, or Instance() would
    // return null from then on.
    EXPECT_FALSE(Singleton::IsApplicationQuitting());
    // The build list is static, so it is emptied for the tests that follow.
    engine::SceneManager::SetBuildList({});
}

TEST_F(StaticsTest, TwoInScenesLogTheErrorAndUseTheFirst) {
    TestController* a = Place("A");
    Place("B");
    // Forces a fresh search, which then meets both controllers. The error is logged, yet the
    // caller still gets a usable instance, the one placed first.
    Singleton::SetInstance(nullptr);
    EXPECT_EQ(TestController::Instance(), a);
    EXPECT_TRUE(log_.Contains("[SceneSingleton] Something went really wrong  - there should never be more than 1 "
                              "singleton! Reopenning the scene might fix it."));
}

TEST_F(StaticsTest, AfterQuittingInstanceWarnsOnEveryCall) {
    Place("A");
    world().Quit();
    // Leaves only the warnings of the two calls below in the log.
    log_.Clear();
    EXPECT_EQ(TestController::Instance(), nullptr);
    EXPECT_EQ(TestController::Instance(), nullptr);
    // Two identical entries and no other warning: the message is repeated for each call, not just
    // the first.
    EXPECT_EQ(log_.Messages(engine::LogType::Warning),
              std::vector<std::string>(2, "[SceneSingleton] Instance 'Quorim.GameTests.TestController' already destroyed "
                                          "on application quit. Won't create again - returning null."));
}

// Runs one wait and tells when it ended.
class Waiter : public engine::Behaviour {
public:
    // Turns true only once the wait has ended; the test loop polls it after each frame.
    bool done = false;
    template <class W>
    engine::Routine Run(const W& wait) {
        // The suspended routine holds a reference to the wait, not a copy, so the wait must
        // outlive it. It also means both routines really use one object.
        co_await wait;
        done = true;
    }
};

TEST_F(StaticsTest, SharedWaitsRunInRealOrGameTime) {
    struct Case {
        const char* name;
        std::function<engine::Routine(Waiter&)> start;
        float timeScale;
        // A game-time wait lasts its length divided by the time scale: 0.5 s at scale 0.5 takes
        // 1.0 s, 3 s at scale 2 takes 1.5 s. A real-time wait ignores the scale and ends even at
        // 0.
        double realSeconds;  // real time until the wait ends
    };
    // The names do not reliably tell the kinds apart: wfs1 runs in real time without saying so,
    // while wfs3 follows game time. The wfs1_5 row runs at scale 1, where both kinds take equally
    // long.
    const Case cases[] = {
        {"wfs0_5 game", [](Waiter& w) { return w.Run(StaticWaitForSeconds::wfs0_5); }, 0.5f, 1.0},
        {"wfs1_5 game", [](Waiter& w) { return w.Run(StaticWaitForSeconds::wfs1_5); }, 1.0f, 1.5},
        {"wfs3 game", [](Waiter& w) { return w.Run(StaticWaitForSeconds::wfs3); }, 2.0f, 1.5},
        {"wfs0_1 game", [](Waiter& w) { return w.Run(StaticWaitForSeconds::wfs0_1); }, 0.25f, 0.4},
        {"wfs1 real", [](Waiter& w) { return w.Run(StaticWaitForSeconds::wfs1); }, 0.1f, 1.0},
        {"wfs2_unscaled real", [](Waiter& w) { return w.Run(StaticWaitForSeconds::wfs2_unscaled); }, 0.0f, 2.0},
        {"wfs0_15 real", [](Waiter& w) { return w.Run(StaticWaitForSeconds::wfs0_15); }, 0.5f, 0.15},
        {"wfs0_01 real", [](Waiter& w) { return w.Run(StaticWaitForSeconds::wfs0_01); }, 0.0f, 0.01},
    };
    const double dt = 0.01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::set_timeScale(c.timeScale);
        // Two routines share the same wait object.
        Waiter* a = world().CreateGameObject("A")->AddComponent<Waiter>();
        Waiter* b = world().CreateGameObject("B")->AddComponent<Waiter>();
        // This frame passes before the routines start, so it is not counted in elapsed.
        Frame(dt);
        a->StartCoroutine(c.start(*a));
        b->StartCoroutine(c.start(*b));
        double elapsed = 0;
        // The 10 second cap turns a wait that never ends into a failed check instead of a hang.
        while (!a->done && elapsed < 10) {
            Frame(dt);
            elapsed += dt;
        }
        // Waits end on whole frames, so two frames of slack are allowed; the 1e-9 covers rounding
        // from adding 0.01 repeatedly.
        EXPECT_NEAR(elapsed, c.realSeconds, 2 * dt + 1e-9);
        // No further frame is run for b, so both routines must end in the same one.
        EXPECT_TRUE(b->done);
        engine::Object::Destroy(a->gameObject());
        engine::Object::Destroy(b->gameObject());
    }
    // The scale is global and would slow or speed up later tests.
    engine::Time::set_timeScale(1);
}

TEST_F(StaticsTest, ChildrenComeInChildOrder) {
    engine::GameObject* parent = world().CreateGameObject("Parent");
    std::vector<engine::Transform*> made;
    for (const char* name : {"one", "two", "three"}) made.push_back(world().CreateGameObject(name, parent->transform())->transform());
    // Moves "three" to the front, so the expected order 2, 0, 1 differs from the order of
    // creation.
    made[2]->SetAsFirstSibling();
    EXPECT_EQ(Quorim::FreeRaceExtensions::GetChildren(parent->transform()),
              (std::vector<engine::Transform*>{made[2], made[0], made[1]}));
    // A childless transform and a null one both give an empty list.
    EXPECT_TRUE(Quorim::FreeRaceExtensions::GetChildren(made[0]).empty());
    EXPECT_TRUE(Quorim::FreeRaceExtensions::GetChildren(nullptr).empty());
}

TEST_F(StaticsTest, GroundMaskIsTheLayerNamedZozudor) {
    // Layer names are static; this copy is put back at the end of the test.
    const std::vector<std::string> shipped = Quorim::StaticLayers::LayerNames();
    EXPECT_EQ(Quorim::StaticLayers::GroundMask(), 1 << 8);
    Quorim::StaticLayers::SetLayerNames({"Default", "", "", "Zozudor"});
    // The mask is one bit at the name's index: "Zozudor" at index 3 gives 1 << 3, which is 8.
    EXPECT_EQ(Quorim::StaticLayers::GroundMask(), 1 << 3);
    Quorim::StaticLayers::SetLayerNames({"Default"});
    // An unknown name gives an empty mask, which matches no layer.
    EXPECT_EQ(Quorim::StaticLayers::GroundMask(), 0);
    EXPECT_EQ(Quorim::StaticLayers::NameToLayer(""), -1);
    Quorim::StaticLayers::SetLayerNames(shipped);
}

TEST_F(StaticsTest, BannerWaitsForTheServicesAndAnAdService) {
    auto* banner = world().CreateGameObject("Banner")->AddComponent<Quorim::BannerController>();
    banner->_bannerGO = world().CreateGameObject("BannerPlace");
    // Starts hidden, so that activeSelf() shows the effect of ShowBanner().
    banner->_bannerGO->SetActive(false);
    auto ads = std::make_shared<gamefakes::FakeAdsService>();
    testsupport::RegisterService(ads);

    EXPECT_FALSE(banner->ShowBanner());  // the services have not finished starting
    EXPECT_TRUE(ads->calls.empty());
    Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
    EXPECT_TRUE(banner->ShowBanner());
    EXPECT_TRUE(banner->_bannerGO->activeSelf());
    EXPECT_TRUE(banner->HideBanner());
    EXPECT_FALSE(banner->_bannerGO->activeSelf());
    // Only the two accepted calls reached the ad service; the early refusal left no trace.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowBanner", "HideBanner"}));

    Quorim::ServicesManager::Instance().ResetForTests();  // no ad service in this run
    // The reset also calls for a new status. With it set, the missing ad service is the only
    // reason left to refuse.
    Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
    EXPECT_FALSE(banner->ShowBanner());
    EXPECT_FALSE(banner->_bannerGO->activeSelf());
}

TEST_F(StaticsTest, NeighboursComeFromTheirSlotOrTheRegistry) {
    EXPECT_EQ(Quorim::FindNeighbourService<Quorim::IGDPRManager>(), nullptr);
    EXPECT_FALSE(Quorim::ShowConsentPopUp("settings"));
    EXPECT_FALSE(log_.Contains("[ServicesManager]"));  // absent neighbours are quiet

    auto registered = std::make_shared<gamefakes::FakeGDPRManager>();
    // The false registers the service without starting it; the wrapper is kept to start it by hand
    // further down.
    auto wrapper = testsupport::RegisterService(registered, false);
    EXPECT_EQ(Quorim::FindNeighbourService<Quorim::IGDPRManager>(), nullptr);  // not started yet
    // Unlike an absent neighbour, one that is registered but not started does leave a message.
    EXPECT_TRUE(log_.Contains("[ServicesManager] Failed to get service"));
    wrapper->InitializeService(-1);
    EXPECT_TRUE(Quorim::ShowConsentPopUp("settings"));
    EXPECT_EQ(registered->locations, std::vector<std::string>{"settings"});

    // A failing popup is logged, not lost; a slot wins over the registry.
    gamefakes::FakeGDPRManager set;
    set.fail = true;
    gamefakes::ScopedNeighbour<Quorim::IGDPRManager> guard(&set);
    // True means that a popup was asked for, not that it worked: this one fails, and the failure
    // shows up only in the log.
    EXPECT_TRUE(Quorim::ShowConsentPopUp("settings"));
    // The failing call finishes on the pool, so the pool is drained before the log is read.
    rt::Pool().WaitIdle();
    time_.Pump();
    EXPECT_EQ(set.locations.size(), 1u);
    // Still 1 from the earlier call, so the registered service was passed over in favour of the
    // slot.
    EXPECT_EQ(registered->locations.size(), 1u);
    EXPECT_TRUE(log_.Contains("consent popup failed"));
}

}  // namespace
}  // namespace gametests
