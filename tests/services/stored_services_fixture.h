#pragma once
// Test bench of the start-up services kept in the local store: a fresh data folder and resources
// folder, virtual time, a muted log, and launches of the program: each launch starts the registry
// and the local store afresh from the folder (the previous one quits and saves first), then the
// test registers its services and ends the start-up with success or failure.
#include <gtest/gtest.h>

#include <memory>

#include "data/local/data_cache_local.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "platform/runtime/thread_pool.h"
#include "services/application_id/application_id_settings.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/stored/stored_services_types.h"
#include "support/service_registration.h"
#include "support/temp_data_folder.h"
#include "support/virtual_time.h"
#include "temp_resources.h"

namespace services_test {

class StoredServicesTest : public testing::Test {
protected:
    using Store = Quorim::DataCacheLocalNS::DataCacheLocal;

    StoredServicesTest() {
        Quorim::RegisterStoredServicesTypes();
        ClearRegistry();
        engine::Preferences::Reload();
        world_ = std::make_unique<engine::World>();
    }
    ~StoredServicesTest() override {
        ClearRegistry();
        Quorim::ApplicationIdSettings::SetInstance(nullptr);
        store_.reset();
        rt::Pool().WaitIdle();
        world_.reset();
    }

    // A new launch with a started local store; returns the store.
    Store& Launch() {
        if (store_) {
            world_->Quit();  // the store saves on quit
            ClearRegistry();
            store_.reset();
            rt::Pool().WaitIdle();
            engine::Preferences::Reload();
            world_.reset();  // the old world goes first: a world restores the one current before it
            world_ = std::make_unique<engine::World>();
        }
        Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZING;
        store_ = std::make_shared<Store>();
        EXPECT_EQ(testsupport::RegisterService(store_)->status(), Quorim::ServiceStatus::SUCCESS);
        return *store_;
    }
    // The initializer's end of the start-up: the state and its event.
    static void FinishStartup(bool success) {
        auto& services = Quorim::ServicesManager::Instance();
        services.Status = success ? Quorim::ServicesLocatorStatus::INITIALIZED : Quorim::ServicesLocatorStatus::FAILED;
        if (success)
            Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
        else
            Quorim::ServicesManagerEvents::InvokeOnServicesInitializationFailed();
    }

    Store& store() { return *store_; }

    test_support::TempDataFolder folder_;
    TempResources resources_;
    testsupport::VirtualTime time_;
    engine::LogCapture log_;

private:
    static void ClearRegistry() {
        Quorim::ServicesManager::Instance().ResetForTests();
        Quorim::ServicesManagerEvents::ClearForTests();
    }

    std::unique_ptr<engine::World> world_;
    std::shared_ptr<Store> store_;
};

}  // namespace services_test
