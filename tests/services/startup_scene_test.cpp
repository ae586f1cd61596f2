/*
 * Loads the real start-up scene with a service list written to the resources folder, lets virtual
 * time run, and checks that the game scene follows whether or not every service started. Each case
 * writes its settings before the load and afterwards clears away objects, registry and loaded
 * resources, so that the next one starts anew.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/main_thread/main_thread_executor.h"
#include "services/first_scene/startup_scene.h"
#include "services/services_types.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"
#include "temp_resources.h"

namespace {

using Quorim::ServicesLocatorStatus;
using Quorim::ServicesManager;

class StartupSceneTest : public testing::Test {
protected:
    void SetUp() override {
        Quorim::RegisterServicesTypes();
        // The start-up scene has build index 0 and the game scene 1, the numbers used for loading
        // and checking below.
        engine::SceneManager::SetBuildList(
            {Quorim::StartupSceneEntry(), {"Game", "", [](engine::World&) { engine::GameObject::Create("Game"); }}});
    }
    void TearDown() override {
        engine::SceneManager::SetBuildList({});
        Quorim::ServicesManagerEvents::ClearForTests();
        ServicesManager::Instance().ResetForTests();
    }

    test_support::TempDataFolder folder;
    services_test::TempResources resources;
    testsupport::EngineWorld env;
};

TEST_F(StartupSceneTest, StartsTheServicesConvertsAndGoesOnToTheGameScene) {
    struct Case {
        const char* name;
        const char* services;
        ServicesLocatorStatus end;
    };
    const Case cases[] = {
        {"all start", R"(["Quorim.MainThreadExecutor"])", ServicesLocatorStatus::INITIALIZED},
        // The identity service has no analytics hub to depend on here: it cannot start.
        {"one fails", R"(["Quorim.MainThreadExecutor", "Quorim.ApplicationIdService"])", ServicesLocatorStatus::FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases write the same path, so the second replaces the first. With
        // failIfOneServiceFails set, a single service that cannot start makes the whole run end as
        // FAILED.
        resources.Write("QuorimServices/Core/ServicesManager",
                        std::string(R"({"failIfOneServiceFails": true, "registeredServices": )") + c.services + "}");
        engine::SceneManager::LoadScene(0);
        // Three virtual seconds, enough for the services, the conversion and the scene change to
        // finish.
        env.Frames(30, 0.1);
        EXPECT_EQ(ServicesManager::Instance().Status, c.end);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
        EXPECT_EQ(engine::Preferences::GetInt("AlreadyConvertNewStack"), 1);
        // Services live on across the scene change.
        EXPECT_NE(ServicesManager::Instance().GetService<Quorim::MainThreadExecutor>(), nullptr);

        // The next start runs from a fresh process: no initializer, an empty registry.
        for (engine::GameObject* root : env.world().RootObjects(-1)) engine::Object::DestroyImmediate(root);
        ServicesManager::Instance().ResetForTests();
        // Drops the loaded settings, so that the next case reads the file it has just rewritten.
        engine::Resources::UnloadAll();
    }
}

}  // namespace
