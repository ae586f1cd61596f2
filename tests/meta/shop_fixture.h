/*
 * Builds the whole stage for one test and takes it down again. The constructor clears process-wide
 * state, makes a world and starts the services; StartShop then lays out the screen, turns
 * catalogue entries into items and has BuildShop wake a controller over them. Time moves only
 * through Frame and Seconds, and what the hub delivers lands in events_ and properties_, which
 * Events and Property read after a pump. StartShop must run before Item or OpenShop, and again
 * after each Restart, because screen_ and shop_ point into the world that Restart destroys.
 */
#pragma once
// The shop tests' bench: a fresh data folder, virtual time, an engine world stepped frame by frame,
// the local store and the analytics hub in the registry (the hub records what it delivers), the
// shipped shop templates (cells, category views, pages), a shop screen under a canvas, a wallet, and
// a game shop built in code over a catalogue the test chooses. Restart() stands for a new run: quit,
// a new registry and world, the preferences read again from the folder.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/center/analytics_service.h"
#include "data/local/data_cache_local.h"
#include "game/neighbours/ads_service.h"
#include "game/statics/scene_singleton.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/prefab.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "platform/runtime/thread_pool.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/events/event_dispatcher.h"
#include "services/events/listener_ref.h"
#include "services/main_thread/main_thread_executor.h"
#include "shop/game/sub_shop_controller.h"
#include "shop/renderer3d/renderer3d_controller.h"
#include "shop/shop_types.h"
#include "support/service_registration.h"
#include "support/temp_data_folder.h"
#include "support/virtual_time.h"

namespace shoptests {

using Quorim::ShopItemStatus;
using Quorim::SubShopController;
using Quorim::SubShopItem;
using Quorim::TownType;
using Quorim::Tavo::Shop::ShopItemType;

// A rewarded-ad service whose answer the test sets; the reward runs inside the show call.
class FakeAds : public rt::Object, public Quorim::IService, public Quorim::IAdsService {
public:
    // Answers IsAdReady only; ShowRewarded does not look at it.
    bool ready = true;
    bool reward = true;
    // Replaces the returned status and nothing else: with FAILURE_DEFINITE set and reward true,
    // the reward callback still runs.
    std::optional<Quorim::AD_STATUS> status;  // the answer; by default from `reward`
    // Rewarded ads only, one entry per call; interstitials and banners leave no trace here.
    std::vector<std::string> shown;  // locations

    rt::Task<Quorim::ServiceInitializationResponse::Ptr> AsyncInit() override {
        co_return Quorim::ServiceInitializationResponse::Success();
    }
    void ResetService() override {}
    bool IsAdReady(Quorim::AD_TYPE) override { return ready; }
    rt::Task<Quorim::AD_STATUS> ShowInterstitial(const std::string&, const std::string&, const Quorim::AdContext*,
                                                 const Quorim::AdRules*) override {
        co_return Quorim::AD_STATUS::SUCCESS;
    }
    rt::Task<Quorim::AD_STATUS> ShowRewarded(Quorim::AdData& adData, std::function<void()> onReward,
                                             const Quorim::AdRules*) override {
        // Recorded before the outcome is chosen, so ads that fail or give no reward are counted
        // too.
        shown.push_back(adData.location);
        if (reward && onReward) onReward();
        // An explicit status wins. Otherwise reward decides between SUCCESS_REWARD and plain
        // SUCCESS, which means shown to the end without earning anything.
        co_return status ? *status : reward ? Quorim::AD_STATUS::SUCCESS_REWARD : Quorim::AD_STATUS::SUCCESS;
    }
    rt::Task<Quorim::AD_STATUS> ShowBanner(const std::string&, const std::string&, const Quorim::AdContext*,
                                           const Quorim::AdRules*) override {
        co_return Quorim::AD_STATUS::SUCCESS;
    }
    rt::Task<Quorim::AD_STATUS> HideBanner() override { co_return Quorim::AD_STATUS::SUCCESS; }
};

// Filled by position in the tests, so the order of the fields matters. {"SkinDefault"} alone gives
// a Normal item of Skins on page 0; {"TagLater", "Tags", Normal, Coins, 2, 1} also sets nbRewarded
// to 2 and the page to 1.
struct ItemEntry {
    std::string id;
    std::string category = "Skins";
    ShopItemType type = ShopItemType::Normal;
    TownType town = TownType::Default;
    int nbRewarded = 2;
    int page = 0;
};

class ShopTest : public ::testing::Test {
protected:
    using Store = Quorim::DataCacheLocalNS::DataCacheLocal;
    using Hub = Quorim::Analytics::AnalyticsService;

    // The members, the data folder and the clock among them, are constructed before this body
    // runs. Statics are cleared before the world and services exist, so nothing registered below
    // is wiped again.
    ShopTest() {
        Quorim::RegisterShopTypes();
        engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
        ResetStatics();
        engine::Preferences::Reload();
        world_ = std::make_unique<engine::World>();
        StartServices();
    }
    // The world goes first, while the services its objects may use are still there. The registry
    // is emptied before the fixture drops its own references, and the folder, being a member,
    // outlives this whole body.
    ~ShopTest() override {
        world_.reset();
        Quorim::ServicesManager::Instance().ResetForTests();
        hub_.reset();
        store_.reset();
        // Pool work has to end before the statics are reset and the members destroyed, or a late
        // task could run against the next test's state.
        rt::Pool().WaitIdle();
        ResetStatics();
    }

    // Tests in one process share these statics. They are cleared at both ends of a test and
    // between runs, so a test does not depend on which one ran before it.
    static void ResetStatics() {
        Quorim::ServicesManager::Instance().ResetForTests();
        Quorim::ServicesManagerEvents::ClearForTests();
        Hub::ResetProcessStateForTests();
        Quorim::Tavo::Shop::GenericShopItem::ResetForTests();
        Quorim::Tools::UI::Renderer3DController::ResetForTests();
        Quorim::SceneSingleton<Quorim::Tavo::Shop::ShopController>::ResetForTests();
        Quorim::Services::DevTools::Event::EventDispatcher::ResetForTesting();
        // The slot holds a bare pointer, so it is emptied with the rest. A test that restarts must
        // call Ads() again to put the fake back.
        Quorim::NeighbourSlot<Quorim::IAdsService>::Set(nullptr);
    }

    engine::World& world() { return *world_; }
    Store& store() { return *store_; }

    void Frame(double dt = 1.0 / 60) {
        // The clock moves before the step, so the step already sees the new time.
        time_.clock().Advance(dt);
        world_->Step();
    }
    void Seconds(double s) {
        // Adding a half rounds to the nearest frame: 0.3 s is 18 frames, 0.6 s is 36. A product
        // that falls just under a whole number does not lose a frame.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
    }

    // The local store and the hub in the registry, past the registry's start-up.
    void StartServices() {
        // The store comes first because the hub is handed a pointer to it three lines down.
        store_ = std::make_shared<Store>();
        testsupport::RegisterService(store_);
        hub_ = std::make_shared<Hub>();
        // A bare pointer, which is why the destructor and Restart both drop the hub before the
        // store.
        hub_->UseDataCache(store_.get());
        // Each event becomes one string, "shop_unlocked_item:SkinCoins1" for example. An event
        // without an item parameter ends in a bare colon. Subscribing before the hub is registered
        // means deliveries during start-up are recorded as well.
        hub_->OnEvent.Add([this](const auto& e) {
            std::string item;
            for (const auto& a : e->Parameters)
                if (a.Key == "item") item = a.Value;
            events_.push_back(e->Key + ":" + item);
        });
        hub_->OnUserProperty.Add([this](const auto& p) {
            // A later value overwrites an earlier one, so the map holds the latest state of each
            // property.
            for (const auto& a : p->Parameters) properties_[a.Key] = a.Value;
        });
        testsupport::RegisterService(hub_);
        // The timed steps of the shop run on the executor's object, whatever the shop's state.
        auto* executor = engine::GameObject::Create("MainThreadExecutor");
        // The executor is a component of the current world, so it has to be made anew for each
        // world, and world_ must exist before StartServices is called.
        testsupport::RegisterComponentService(executor->AddComponent<Quorim::MainThreadExecutor>());
        // Set by hand before the event is raised, so a listener that checks the status finds the
        // registry ready.
        Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
        Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
        time_.Pump();
    }

    // A new run over the same data folder.
    void Restart() {
        // Only a restart quits the world before destroying it; the destructor just destroys it.
        // The folder, the clock, the log capture and the fake ads carry over into the new run.
        world_->Quit();
        world_.reset();
        Quorim::ServicesManager::Instance().ResetForTests();
        hub_.reset();
        store_.reset();
        // Background work of the old run finishes here, before the preferences are read back.
        rt::Pool().WaitIdle();
        ResetStatics();
        engine::Preferences::Reload();
        // Cleared before the services start, so what the new run reports during its own start-up
        // is kept.
        events_.clear();
        properties_.clear();
        world_ = std::make_unique<engine::World>();
        StartServices();
    }

    // Pumps first because delivery may still be pending. "<absent>" tells a property that was
    // never set from one set to an empty string.
    std::string Property(const std::string& key) {
        time_.Pump();
        auto it = properties_.find(key);
        return it == properties_.end() ? "<absent>" : it->second;
    }
    std::vector<std::string> Events() {
        time_.Pump();
        // A copy, so a result already taken is not changed when a test clears events_.
        return events_;
    }

    // A small model template: an object with one child.
    static std::shared_ptr<engine::Prefab> Model(const std::string& name) {
        // Each call makes a new prefab in memory, so comparing pointers tells which item a model
        // came from. The nested braces give children an array holding one object.
        return std::make_shared<engine::Prefab>(name + ".json",
                                                nlohmann::json{{"name", name}, {"children", {{{"name", "Body"}}}}});
    }

    std::shared_ptr<SubShopItem> MakeItem(const ItemEntry& entry) {
        auto item = std::make_shared<SubShopItem>();
        // The qualified names reach the base's fields; plain id() and categoryName() on the same
        // item are functions.
        item->Quorim::Tavo::Shop::ShopItem::id = entry.id;
        item->Quorim::Tavo::Shop::ShopItem::categoryName = entry.category;
        item->type = entry.type;
        item->townType_ = entry.town;
        item->nbRewarded = entry.nbRewarded;
        item->pageIndex = entry.page;
        item->template_ = Model(entry.id);
        return item;
    }

    // The catalogue most tests use: per category a default item first, coin items, a rewarded one.
    static std::vector<ItemEntry> Catalogue() {
        // Order matters: a first start selects the first item of each category. The nine entries
        // with three defaults are behind counters such as "3/9".
        return {{"SkinDefault", "Skins"},
                {"SkinCoins1", "Skins", ShopItemType::Normal, TownType::Coins},
                {"SkinCoins2", "Skins", ShopItemType::Normal, TownType::Coins},
                {"SkinCoins3", "Skins", ShopItemType::Normal, TownType::Coins},
                {"SkinRewarded", "Skins", ShopItemType::Rewarded, TownType::Rewarded},
                {"TrailDefault", "Trails"},
                {"TrailCoins1", "Trails", ShopItemType::Normal, TownType::Coins},
                {"TagDefault", "Tags"},
                {"TagCoins1", "Tags", ShopItemType::Normal, TownType::Coins}};
    }

    // The shop screen (inactive until opened) and the game shop over the catalogue.
    SubShopController& StartShop(const std::vector<ItemEntry>& catalogue = Catalogue(), bool withViews = true) {
        engine::GameObject* canvas = world().CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>()->set_sizeDelta({1080, 1920});
        // Half of 1080 by 1920, the centre of the canvas.
        canvas->transform()->set_position({540, 960, 0});
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* screenObject = world().CreateGameObject("ShopScreen", canvas->transform());
        screenObject->AddComponent<engine::RectTransform>()->set_sizeDelta({1080, 1920});
        screenObject->SetActive(false);
        screen_ = screenObject->AddComponent<Quorim::Tavo::Shop::ShopViewCanvasReferencer>();
        engine::GameObject* counter = world().CreateGameObject("Counter", screenObject->transform());
        screen_->NbItemsUnlockedText = counter->AddComponent<engine::Text>();
        engine::GameObject* preview = world().CreateGameObject("SelectedRender", screenObject->transform());
        preview->AddComponent<engine::RectTransform>()->set_sizeDelta({240, 240});
        screen_->SelectedItemPreviewRenderTexture = preview->AddComponent<engine::RawImage>();
        // Without this cell prefab, and without the page templates BuildShop then leaves out, the
        // items get no cells and tests drive them directly.
        if (withViews) screen_->shopItemUi = engine::Resources::LoadPrefab("Game/Shop/UI/Cell");

        items_.clear();
        for (const ItemEntry& entry : catalogue) items_.push_back(MakeItem(entry));
        // These three categories are made whatever the catalogue holds, so custom catalogues bring
        // a default item for each.
        SubShopController* shop = BuildShop("Shop", {"Skins", "Trails", "Tags"}, withViews, /*useCategories=*/true);
        shop_ = shop;
        // Start-up work that waits for the first step is done before the test gets the shop.
        Frame();
        return *shop;
    }

    // A game shop over items_ with those categories (one page each), woken as a scene wakes it.
    SubShopController* BuildShop(const std::string& name, const std::vector<std::string>& categories, bool withViews,
                                 bool useCategories) {
        engine::GameObject* holder = world().CreateGameObject(name);
        // Kept inactive while the fields are filled, so the controller wakes with its screen,
        // categories and items in place. Neither shop_ nor a frame is taken care of here: a test
        // calling BuildShop directly does both itself.
        holder->SetActive(false);
        auto* shop = holder->AddComponent<SubShopController>();
        shop->Quorim::Tavo::Shop::ShopController::shopViewCanvas = screen_;
        shop->useCategories = useCategories;
        shop->MultiPages = multiPages_;  // as the game's scene has it, cells per category
        shop->Quorim::Tavo::Shop::ShopController::categories.clear();
        for (const std::string& categoryName : categories) {
            Quorim::Tavo::Shop::ShopCategory category(categoryName);
            if (withViews) {
                category.templatePath = "Game/Shop/UI/CategoryView";
                Quorim::Tavo::Shop::ShopPage page;
                page.name = categoryName;
                page.templatePath = "Game/Shop/UI/Page";
                category.pages.push_back(page);
            }
            shop->Quorim::Tavo::Shop::ShopController::categories.push_back(category);
        }
        for (const auto& item : items_) shop->Quorim::Tavo::Shop::ShopController::items.push_back(item);
        holder->SetActive(true);
        return shop;
    }

    // The id must be in the current shop's catalogue. The reference belongs to that shop's run and
    // is not to be kept across Restart.
    SubShopItem& Item(const std::string& id) {
        SubShopItem* found = shop_->GetSubShopItemOf(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    Quorim::CoinsController& Wallet(int coins) {
        engine::GameObject* g = world().CreateGameObject("Wallet");
        auto* wallet = g->AddComponent<Quorim::CoinsController>();
        // Adds the difference, since a new wallet need not start empty: one holding 30 and asked
        // for 100 gets 70, asked for 10 it gets -20.
        wallet->AddCoins(coins - wallet->GetCurrentCoins());
        return *wallet;
    }

    // The same fake is returned each time, with the settings and the list of shown ads it already
    // had.
    FakeAds& Ads() {
        if (!ads_) ads_ = std::make_shared<FakeAds>();
        Quorim::NeighbourSlot<Quorim::IAdsService>::Set(ads_.get());
        return *ads_;
    }

    // A display of that size for a preview.
    engine::RawImage* Display(const std::string& name, float w = 100, float h = 100) {
        engine::GameObject* g = world().CreateGameObject(name);
        g->AddComponent<engine::RectTransform>()->set_sizeDelta({w, h});
        return g->AddComponent<engine::RawImage>();
    }

    void OpenShop() {
        shop_->OpenShop();
        // 18 frames for the opening to play out.
        Seconds(0.3);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    test_support::TempDataFolder folder_;
    testsupport::VirtualTime time_;
    engine::LogCapture log_;
    // Read by BuildShop alone, so a test changes it before starting the shop.
    bool multiPages_ = true;
    // Owns the objects that screen_ and shop_ point to.
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<Store> store_;
    std::shared_ptr<Hub> hub_;
    std::shared_ptr<FakeAds> ads_;
    std::vector<std::string> events_;
    std::map<std::string, std::string> properties_;
    std::vector<std::shared_ptr<SubShopItem>> items_;
    Quorim::Tavo::Shop::ShopViewCanvasReferencer* screen_ = nullptr;
    SubShopController* shop_ = nullptr;
};

}  // namespace shoptests
