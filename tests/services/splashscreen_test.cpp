/*
 * Plays the first scene in virtual time and checks when it hands over to the game scene. The
 * converter switches on its listed objects one slot per frame and then starts the splash, which
 * holds for 1.2 game seconds and until the services have either started or failed. The tests take
 * the "SkipScene" log entry as the moment of the handover and the active build index as its
 * result. Scene list, service status, events and time scale are process-wide, so the fixture puts
 * them back after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/first_scene/data_converter.h"
#include "services/first_scene/quorim_splashscreen.h"
#include "services/services_types.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace {

using Quorim::ServicesLocatorStatus;
using Quorim::ServicesManager;
using Quorim::ServicesManagerEvents;

// Real seconds per frame; the time windows below are widened by multiples of it, since a handover
// can only be noticed at frame steps.
constexpr double kDt = 0.1;

class SplashTest : public testing::Test {
protected:
    void SetUp() override {
        Quorim::RegisterServicesTypes();
        // The position in the list is the build index: First is 0, Game is 1. The first builder
        // captures this fixture, so TearDown empties the list before the fixture goes.
        engine::SceneManager::SetBuildList({{"First", "", [this](engine::World&) { BuildFirstScene(); }},
                                            {"Game", "", [](engine::World&) { engine::GameObject::Create("Game"); }}});
    }
    void TearDown() override {
        engine::SceneManager::SetBuildList({});
        ServicesManagerEvents::ClearForTests();
        ServicesManager::Instance().ResetForTests();
        engine::Time::set_timeScale(1);
    }
    // The start-up objects (switched off), the splash and the converter that brings them up.
    void BuildFirstScene() {
        // The scene is built anew on every load, and the pointers from the load before must not be
        // used again.
        objects.clear();
        for (const char* name : {"Logo", "Spinner"}) {
            engine::GameObject* g = engine::GameObject::Create(name);
            g->SetActive(false);
            objects.push_back(g);
        }
        auto* splash = engine::GameObject::Create("Splash")->AddComponent<Quorim::QuorimSplashscreen>();
        auto* converter = engine::GameObject::Create("DataConverter")->AddComponent<Quorim::DataConverter>();
        // The null slot in the middle checks that an empty entry is passed over yet still takes a
        // frame.
        converter->objectsToEnable = {objects[0], nullptr, objects[1]};
        converter->splash = splash;
    }
    int ActiveScene() const { return engine::SceneManager::GetActiveScene().buildIndex; }
    // An entry stays in the log until it is cleared, so a test that loads the scene again must
    // clear the log first.
    bool Skipped() { return env.log().Contains("SkipScene"); }

    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    std::vector<engine::GameObject*> objects;
};

TEST_F(SplashTest, StartUpObjectsComeOnOnePerFrameThenTheSplashWaits) {
    // With the services already up, only the splash's own wait can hold back the handover.
    ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZED;
    engine::SceneManager::LoadScene(0);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    // The first slot is handled during the load itself, before any frame has run.
    EXPECT_TRUE(objects[0]->activeSelf());
    EXPECT_FALSE(objects[1]->activeSelf());
    env.Frames(2, kDt);  // the empty slot takes its frame too
    EXPECT_TRUE(objects[1]->activeSelf());
    const double splashStart = engine::Time::timeAsDouble() + kDt;  // the next frame ends the list
    while (!Skipped() && engine::Time::timeAsDouble() < 10) env.Frame(kDt);
    // The wait must last 1.2 seconds and may overrun by two frames, up to 1.4. The 1e-6 absorbs
    // rounding from adding up steps of 0.1.
    EXPECT_GE(engine::Time::timeAsDouble() - splashStart, 1.2 - 1e-6);
    EXPECT_LE(engine::Time::timeAsDouble() - splashStart, 1.2 + 2 * kDt);
    env.Frames(2, kDt);
    EXPECT_EQ(ActiveScene(), 1);
}

TEST_F(SplashTest, HandsOverOnceTheServicesEndStartingSuccessfullyOrNot) {
    struct Case {
        const char* name;
        ServicesLocatorStatus atStart;
        double endAt;  // game seconds after the load at which the run ends; -1: it does not
        ServicesLocatorStatus end;
        float timeScale;
        double skipAt;  // game seconds after the load; kAfterWait: when the wait ends; or kNever
        bool error;
    };
    // Both markers are negative, so they cannot be mistaken for a real time after the load.
    constexpr double kAfterWait = -2;
    constexpr double kNever = -1;
    const Case cases[] = {
        {"initialized before", ServicesLocatorStatus::INITIALIZED, -1, {}, 1, kAfterWait, false},
        {"initialized before, half speed", ServicesLocatorStatus::INITIALIZED, -1, {}, 0.5f, kAfterWait, false},
        {"initialized later", ServicesLocatorStatus::INITIALIZING, 4, ServicesLocatorStatus::INITIALIZED, 1, 4, false},
        {"failed before", ServicesLocatorStatus::FAILED, -1, {}, 1, kAfterWait, true},
        {"failed later", ServicesLocatorStatus::INITIALIZING, 4, ServicesLocatorStatus::FAILED, 1, 4, true},
        {"still starting", ServicesLocatorStatus::INITIALIZING, -1, {}, 1, kNever, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A "SkipScene" entry left from the previous case would count as a handover at once.
        env.log().Clear();
        ServicesManagerEvents::ClearForTests();
        ServicesManager::Instance().Status = c.atStart;
        engine::Time::set_timeScale(c.timeScale);
        engine::SceneManager::LoadScene(0);
        const double loadedAt = engine::Time::timeAsDouble();
        double skippedAt = -1;
        // 200 frames are 20 game seconds at full speed and 10 at half speed, well past the latest
        // expected handover at about 4.
        for (int frame = 0; frame < 200 && skippedAt < 0; ++frame) {
            const double now = engine::Time::timeAsDouble() - loadedAt;
            // The status comparison makes the event fire only once. The status is set before the
            // event, so a handler that reads it sees the final state.
            if (c.endAt >= 0 && now >= c.endAt && ServicesManager::Instance().Status != c.end) {
                ServicesManager::Instance().Status = c.end;
                if (c.end == ServicesLocatorStatus::INITIALIZED) {
                    ServicesManagerEvents::InvokeOnServicesInitialized();
                } else {
                    ServicesManagerEvents::InvokeOnServicesInitializationFailed();
                }
                // The handover can happen inside the event call, before the next frame moves the
                // clock.
                if (Skipped()) skippedAt = now;
            }
            env.Frame(kDt);
            if (skippedAt < 0 && Skipped()) skippedAt = engine::Time::timeAsDouble() - loadedAt;
        }
        if (c.skipAt == kNever) {
            EXPECT_LT(skippedAt, 0);
            EXPECT_EQ(ActiveScene(), 0);
            engine::SceneManager::LoadScene(1);  // leave the splash for the next case
            continue;
        }
        // The splash starts three frames after the load (three slots to switch on).
        const double expected = c.skipAt == kAfterWait ? 3 * kDt * c.timeScale + 1.2 : c.skipAt;
        EXPECT_GE(skippedAt, expected - 1e-6);
        EXPECT_LE(skippedAt, expected + 2 * kDt * c.timeScale + 1e-6);
        // Compared with the flag in both directions: the message must appear after a failure and
        // be absent otherwise.
        EXPECT_EQ(env.log().Contains("[QuorimSplashscreen] Services initialization failed, going on to the next scene."), c.error);
        env.Frames(2, kDt);
        EXPECT_EQ(ActiveScene(), 1);
        // The splash is gone and unsubscribed: a later event reaches nothing.
        ServicesManagerEvents::InvokeOnServicesInitialized();
        ServicesManagerEvents::InvokeOnServicesInitializationFailed();
        env.Frames(2, kDt);
        EXPECT_EQ(ActiveScene(), 1);
    }
}

}  // namespace
