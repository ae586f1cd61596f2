#pragma once
// The meta tests' bench: the meta game's types, a fresh data folder, virtual time, a muted log, a
// world stepped frame by frame, a local store in the registry, a recording shop and ad service,
// and a chest room built in code (controller, view, chest and key templates, wrapper).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "analytics/center/analytics_service.h"
#include "analytics/game_events/navigation_events_service.h"
#include "data/local/data_cache_local.h"
#include "game/fakes/neighbour_fakes.h"
#include "game/fakes/shop_fakes.h"
#include "meta/chest_room/chest_room_wrapper.h"
#include "meta/meta_services.h"
#include "meta/meta_types.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/prefab.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/runtime/thread_pool.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "support/service_registration.h"
#include "support/temp_data_folder.h"
#include "support/virtual_time.h"

namespace metatests {

// A shop item of a chosen town.
class TownItem : public gamefakes::FakeShopItem {
public:
    TownItem(std::string id, std::string category, Quorim::TownType town)
        : FakeShopItem(std::move(id), std::move(category)), town_(town) {}
    Quorim::TownType townType() const override { return town_; }

private:
    Quorim::TownType town_;
};

class MetaTest : public ::testing::Test {
protected:
    using Store = Quorim::DataCacheLocalNS::DataCacheLocal;

    MetaTest() {
        Quorim::RegisterMetaTypes();
        gamefakes::RegisterFakeTypes();
        Quorim::ServicesManager::Instance().ResetForTests();
        Quorim::Tavo::ChestRoom::ChestRoomController::ResetForTests();
        engine::Preferences::Reload();
        Quorim::SeedMetaRandom(7);
        world_ = std::make_unique<engine::World>();
        store_ = std::make_shared<Store>();
        testsupport::RegisterService(store_);
    }
    ~MetaTest() override {
        Quorim::ServicesManager::Instance().ResetForTests();
        navigation_.reset();
        hub_.reset();
        Quorim::ServicesManagerEvents::ClearForTests();
        Quorim::Analytics::AnalyticsService::ResetProcessStateForTests();
        store_.reset();
        rt::Pool().WaitIdle();
        world_.reset();
    }

    void Frame(double dt = 1.0 / 60) {
        time_.clock().Advance(dt);
        world_->Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The analytics hub and the navigation events in the registry, past the registry's start-up;
    // each delivered event is kept as "name [{key:value}, ...]".
    void StartHub() {
        hub_ = std::make_shared<Quorim::Analytics::AnalyticsService>();
        hub_->UseDataCache(store_.get());
        hub_->OnEvent.Add([this](const auto& e) {
            // The caller's parameters, less those every event carries.
            Quorim::Analytics::AnalyticsParameters own;
            for (const auto& p : e->Parameters)
                if (p.Key != "occurence" && p.Key != "system_session_id" && p.Key != "is_fresh_install" && p.Key != "id")
                    own.push_back(p);
            events_.push_back(e->Key + " [" + Quorim::Analytics::AnalyticsObject::ParametersText(own) + "]");
        });
        testsupport::RegisterService(hub_);
        navigation_ = std::make_shared<Quorim::Analytics::NavigationEventsService>();
        navigation_->UseDependencies(hub_.get(), nullptr);
        testsupport::RegisterService(navigation_);
        Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
        Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
        time_.Pump();
        events_.clear();
    }
    // The events delivered since the last call whose name starts with `prefix`.
    std::vector<std::string> TakeEvents(const std::string& prefix) {
        time_.Pump();
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        events_.clear();
        return out;
    }

    TownItem* AddItem(const std::string& id, const std::string& category,
                      Quorim::TownType town = Quorim::TownType::Default) {
        shop_.owned.push_back(std::make_unique<TownItem>(id, category, town));
        return static_cast<TownItem*>(shop_.owned.back().get());
    }

    // The room: a controller with nine coin amounts and three keys per set, its view with chest
    // and key templates, the best-reward panel and the wrapper (keys to open: 3).
    void BuildRoom(std::vector<int> amounts = {10, 20, 30, 40, 50, 60, 70, 80, 90}) {
        using namespace Quorim;
        engine::GameObject* view = engine::GameObject::Create("ChestRoomUI");
        room_ = view->AddComponent<SubChestRoomUI>();
        room_->ChestsHolder = engine::GameObject::Create("Chests", view->transform())->transform();
        room_->KeysHolder = engine::GameObject::Create("Keys", view->transform())->transform();
        room_->bestRewardUI = engine::GameObject::Create("Best", view->transform())->AddComponent<SubChestRoomItemUI>();
        room_->bestRewardUI->isBestRewardUI = true;
        room_->chestUITemplate = std::make_shared<engine::Prefab>(
            "chest", nlohmann::json::parse(R"({"name": "Chest", "components": [{"type": "Quorim.SubChestRoomItemUI"}]})"));
        room_->keyUITemplate = std::make_shared<engine::Prefab>(
            "key", nlohmann::json::parse(R"({"name": "Key", "components": [{"type": "Engine.Toggle"}]})"));
        engine::GameObject* holder = engine::GameObject::Create("ChestRoom");
        holder->SetActive(false);
        controller_ = holder->AddComponent<SubChestRoomController>();
        controller_->coinAmounts = std::move(amounts);
        controller_->chestRoomUI = room_;
        holder->SetActive(true);
        wrapper_ = engine::GameObject::Create("Wrapper")->AddComponent<ChestRoomWrapper>();
        Frame();
    }

    // The chest views holding closed rewards.
    std::vector<Quorim::Tavo::ChestRoom::ChestRoomItemUI*> ClosedChests() const {
        std::vector<Quorim::Tavo::ChestRoom::ChestRoomItemUI*> closed;
        for (auto* chest : room_->chests)
            if (!chest->item->hasBeenDiscovered) closed.push_back(chest);
        return closed;
    }

    test_support::TempDataFolder folder_;
    testsupport::VirtualTime time_;
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<Store> store_;
    std::shared_ptr<Quorim::Analytics::AnalyticsService> hub_;
    std::shared_ptr<Quorim::Analytics::NavigationEventsService> navigation_;
    std::vector<std::string> events_;
    gamefakes::FakeShop shop_;
    gamefakes::ScopedNeighbour<Quorim::ISubShopController> shopSlot_{&shop_};
    Quorim::SubChestRoomUI* room_ = nullptr;
    Quorim::SubChestRoomController* controller_ = nullptr;
    Quorim::ChestRoomWrapper* wrapper_ = nullptr;
};

}  // namespace metatests
