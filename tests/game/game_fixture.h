#pragma once
// The game tests' bench: the game's types, a fresh data folder, virtual time, a muted log that
// records lines, an engine world stepped frame by frame, and a local store in the registry that
// can be restarted the way the program restarts (quit, drop the store and the preferences'
// memory, start again from the folder).
#include <gtest/gtest.h>

#include <memory>

#include "data/local/data_cache_local.h"
#include "fakes/neighbour_fakes.h"
#include "game/game_types.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "platform/runtime/thread_pool.h"
#include "services/core/services_manager.h"
#include "support/service_registration.h"
#include "support/temp_data_folder.h"
#include "support/virtual_time.h"

namespace gametests {

class GameTest : public ::testing::Test {
protected:
    using Store = Quorim::DataCacheLocalNS::DataCacheLocal;

    GameTest() {
        Quorim::RegisterGameTypes();
        gamefakes::RegisterFakeTypes();
        Quorim::ServicesManager::Instance().ResetForTests();
        engine::Preferences::Reload();
        world_ = std::make_unique<engine::World>();
    }
    ~GameTest() override {
        Quorim::ServicesManager::Instance().ResetForTests();
        store_.reset();
        rt::Pool().WaitIdle();
        world_.reset();
    }

    engine::World& world() { return *world_; }
    // Real time moves by dt, then one frame runs.
    void Frame(double dt = 1.0 / 60) {
        time_.clock().Advance(dt);
        world_->Step();
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    Store& StartStore() {
        store_ = std::make_shared<Store>();
        testsupport::RegisterService(store_);
        return *store_;
    }
    // Quit, a new process (no registry, no memory of the preferences), and the store again.
    Store& RestartStore() {
        world_->Quit();
        Quorim::ServicesManager::Instance().ResetForTests();
        store_.reset();
        rt::Pool().WaitIdle();
        engine::Preferences::Reload();
        world_.reset();  // the old world goes first: it restores the one current before it
        world_ = std::make_unique<engine::World>();
        return StartStore();
    }

    test_support::TempDataFolder folder_;
    testsupport::VirtualTime time_;
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<Store> store_;
};

}  // namespace gametests
