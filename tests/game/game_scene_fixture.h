#pragma once
// The game scene as shipped (resources/Scenes/Game.json), built in the game tests' bench: the
// resources folder of the source tree, a fresh store at a chosen stage counter, the start-up
// scene's main-thread executor kept across the load, and seeded generators.
#include <filesystem>
#include <string>

#include "game/race/controller/game_controller.h"
#include "game/runners/nicknames.h"
#include "game_fixture.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "services/main_thread/main_thread_executor.h"
#include "shop/shop_types.h"

namespace gametests {

class GameSceneTest : public GameTest {
protected:
    static constexpr int kSeed = 20261226;

    GameSceneTest() {
        // The shipped scene holds the shop.
        Quorim::RegisterShopTypes();
        engine::Input::Reset();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot((std::filesystem::path(QR_SOURCE_DIR) / "resources").string());
        engine::SceneManager::SetBuildList({{"Game", "Scenes/Game", nullptr}});
    }
    ~GameSceneTest() override {
        engine::Input::Reset();
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(previousRoot_);
    }

    std::string previousRoot_;

    // A fresh world and store at that stage counter, the game scene built, the generators seeded.
    void StartScene(int stage) {
        Store& store = RestartStore();
        store.SetInt(Quorim::GameController::SAVE_CURRENT_STAGE_KEY, stage);
        // The start-up scene's executor, kept across the load as the program keeps it.
        engine::GameObject* executorObject = world().CreateGameObject("MainThreadExecutor");
        world().DontDestroyOnLoad(executorObject);
        testsupport::RegisterComponentService(executorObject->AddComponent<Quorim::MainThreadExecutor>());
        engine::Random::InitState(kSeed);
        Quorim::NameController::SeedRandom(kSeed);
        engine::Input::Reset();
        engine::SceneManager::LoadScene(0);
        Frame();
    }

    size_t ErrorLines() const {
        return log_.Count(engine::LogType::Error) + log_.Count(engine::LogType::Exception) +
               log_.Count(engine::LogType::Assert);
    }
    std::string ErrorText() const {
        std::string all;
        for (auto type : {engine::LogType::Error, engine::LogType::Exception, engine::LogType::Assert})
            for (const auto& m : log_.Messages(type)) all += m + "\n";
        return all;
    }
};

}  // namespace gametests
