// The race game headless, on the shipped game scene (resources/Scenes/Game.json) with the built-in
// player steering:
//   - one whole classic race (stage counter 2: the player and ten opponents), from the menu tap to
//     the finish; the figure is simulated seconds per wall-clock second;
//   - one frame of a running race with its eleven runners (physics steps, rays, ranking, camera,
//     UI), set beside the 16.7 ms budget of a 60 fps frame.
// Frames are stepped on a virtual clock at 1/60 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "data/local/data_cache_local.h"
#include "foundation/foundation_types.h"
#include "game/game_types.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/race_autopilot.h"
#include "game/runners/nicknames.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "shop/shop_types.h"
#include "platform/engine/world.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/thread_pool.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"
#include "services/main_thread/main_thread_executor.h"
#include "tests/support/service_registration.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kSeed = 1234;
constexpr int kStage = 2;
// Frames allowed for one race before the benchmark gives up on it.
constexpr int kMaxRaceFrames = 60 * 240;

std::string ResourcesFolder() {
    return (std::filesystem::path(QR_SOURCE_DIR) / "resources").string();
}

// One process's worth of game: a data folder, the registry with the store and the executor, a
// world with the game scene built at the stage counter, the built-in player.
class RaceRun {
public:
    RaceRun() : scoped_(clock_) {
        static bool registered = false;
        if (!registered) {
            rt::RegisterRuntimeTypes();
            engine::RegisterEngineTypes();
            Quorim::RegisterFoundationTypes();
            Quorim::RegisterGameTypes();
            Quorim::RegisterShopTypes();  // the shipped scene holds the shop
            registered = true;
        }
        rt::MainQueue().BindToCurrentThread();
        folder_ = std::filesystem::temp_directory_path() / ("qr-race-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        engine::Application::SetPersistentDataPath(folder_.string());
        engine::Resources::SetRoot(ResourcesFolder());
        engine::Preferences::Reload();
        Quorim::ServicesManager::Instance().ResetForTests();
        world_ = std::make_unique<engine::World>();
        store_ = std::make_shared<Quorim::DataCacheLocalNS::DataCacheLocal>();
        testsupport::RegisterService(store_);
        store_->SetInt(Quorim::GameController::SAVE_CURRENT_STAGE_KEY, kStage);
        engine::GameObject* executor = world_->CreateGameObject("MainThreadExecutor");
        world_->DontDestroyOnLoad(executor);
        testsupport::RegisterComponentService(executor->AddComponent<Quorim::MainThreadExecutor>());
        engine::Random::InitState(kSeed);
        Quorim::NameController::SeedRandom(kSeed);
        engine::Input::Reset();
        engine::SceneManager::SetBuildList({{"Game", "Scenes/Game", nullptr}});
        engine::SceneManager::LoadScene(0);
        Step();
    }
    ~RaceRun() {
        Quorim::ServicesManager::Instance().ResetForTests();
        store_.reset();
        rt::Pool().WaitIdle();
        world_.reset();
        engine::Input::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        engine::Application::ResetForTests();
    }

    void Step() {
        clock_.Advance(kFrame);
        world_->Step();
    }
    // A frame with the built-in player's input.
    void DriverFrame() {
        driver_.BeforeFrame();
        Step();
        driver_.AfterFrame();
    }
    // Runs frames until the race is running (the menu tap and the menu's close animation).
    bool StartRace() {
        for (int i = 0; i < 600; ++i) {
            Quorim::GameController* game = Quorim::GameController::Instance();
            if (game && game->IsInGame()) return true;
            DriverFrame();
        }
        return false;
    }
    Quorim::RaceAutopilot& driver() { return driver_; }

private:
    rt::VirtualClock clock_;
    rt::ScopedClock scoped_;
    engine::LogCapture log_;
    std::filesystem::path folder_;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<Quorim::DataCacheLocalNS::DataCacheLocal> store_;
    Quorim::RaceAutopilot driver_{Quorim::RaceAutopilot::Options{1000000, 300, 90}};
};

void BM_WholeClassicRace(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<RaceRun>();
        state.ResumeTiming();
        if (!run->StartRace()) {
            state.SkipWithError("the race did not start");
            break;
        }
        Quorim::GameController* game = Quorim::GameController::Instance();
        int frames = 0;
        while (game->IsInGame() && frames < kMaxRaceFrames) {
            run->DriverFrame();
            ++frames;
        }
        if (game->IsInGame()) {
            state.SkipWithError("the race did not end");
            break;
        }
        simulated += game->GetLastRaceSeconds();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["race_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeClassicRace)->Unit(benchmark::kMillisecond);

void BM_RaceFrame_11Runners(benchmark::State& state) {
    auto run = std::make_unique<RaceRun>();
    if (!run->StartRace()) {
        state.SkipWithError("the race did not start");
        return;
    }
    for (auto _ : state) {
        Quorim::GameController* game = Quorim::GameController::Instance();
        if (!game->IsInGame()) {
            // The race ended: back to the menu and a new race, off the clock.
            state.PauseTiming();
            for (int i = 0; i < 3000 && !game->IsInGame(); ++i) run->DriverFrame();
            state.ResumeTiming();
        }
        run->DriverFrame();
    }
    state.counters["budget_60fps_ns"] = 16.7e6;
    state.counters["frames_per_budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 16.7e-3, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceFrame_11Runners)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
