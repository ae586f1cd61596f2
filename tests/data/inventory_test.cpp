// The player inventory: grants, spends, listeners and reports; reconciliation with the server's
// copy; the optimized upload that sends only what changed. Against the development backend, with
// the real login and cloud save (tests/data's cloud-save bench).
#include <gtest/gtest.h>

#include "inventory/inventory_types.h"
#include "inventory/player_inventory_service.h"
#include "services/application_id/application_id_settings.h"
#include "tests/data/cloud_save_fixture.h"
#include "tests/services/temp_resources.h"

namespace inventory_test {
namespace {

using namespace Quorim;

// One report as it would have been sent, kept by value so a test can inspect it after the change
// is over.
struct Report {
    std::string name;
    InventoryContext parameters;
};

// Replaces only the sending step: the base class still decides what to report and builds the names
// and parameters, so the tests see its real output.
class RecordingAnalytics : public PlayerInventoryAnalytics {
public:
    using PlayerInventoryAnalytics::PlayerInventoryAnalytics;
    std::vector<Report> reports;

protected:
    void Send(const std::string& eventName, float, const InventoryContext& parameters) override {
        reports.push_back({eventName, parameters});
    }
};

// Parses the shop part of a remote-settings document. The indexes are built before it is returned,
// so lookups by full id such as "currencies.coins" work on the result.
ShopDto Catalogue(const std::string& json) {
    ShopDto shop = rt::JsonUtility::FromJson<ShopRemoteSettingsDto>(json).shop;
    shop.BuildIndexes();
    return shop;
}

// nitro is untracked and starts at 0, so it appears in neither the initial grants nor the reports.
// The loot ids used by the tests are deliberately not listed here, which covers items the
// catalogue does not know.
const char* kCatalogue = R"({"shop":{"resources":[
    {"id":"currencies","categoryName":"Currencies","items":[
        {"id":"coins","allowTracking":true,"resourceType":"currency","initialQuantity":100},
        {"id":"gems","allowTracking":true,"resourceType":"currency","initialQuantity":5}]},
    {"id":"boosts","categoryName":"Boosts","items":[
        {"id":"nitro","allowTracking":false,"resourceType":"consumable","initialQuantity":0}]}]}})";

// Runs a controller over the real cache and API client, with recording analytics. Identity and
// settings are process-wide instances, installed by the constructor and cleared by the destructor.
// The controller gets raw pointers to the cache, analytics, events and catalogue, so it has to be
// gone before any of them is replaced or destroyed.
class InventoryFixture : public cloud_test::CloudSaveFixture {
protected:
    InventoryFixture() {
        RegisterInventoryTypes();
        identity = std::make_shared<ApplicationIdSettings>();
        identity->_appSlug = "vaultro-race";
        // The slug is assigned in code rather than read from a file, so the hook that follows
        // loading has to be called by hand.
        identity->OnAfterDeserialize();
        ApplicationIdSettings::SetInstance(identity);
        settings = std::make_shared<PlayerInventorySettings>();
        settings->ProdUrl = Server().Url();
        settings->SaveDataOnline = true;
        PlayerInventorySettings::SetInstance(settings);
        catalogue = Catalogue(kCatalogue);
    }
    ~InventoryFixture() override {
        // The order matters: the controller goes first, then the requests already under way are
        // drained, and only then are the shared settings taken away.
        Drop();
        Quiesce();
        PlayerInventorySettings::SetInstance(nullptr);
        ApplicationIdSettings::SetInstance(nullptr);
    }

    // Builds a new controller over the same cache, events and settings, which is how the tests
    // imitate a restart: the new one knows only what was stored. The old one is dropped first
    // because assigning analytics destroys the recorder it points to, so earlier reports are lost
    // as well. The returned reference is valid until the next Make or Drop.
    template <class Controller> Controller& Make() {
        Drop();
        InventoryControllerParts parts;
        parts.onlineChecker = ServicesManager::Instance().GetService<OnlineCheckerService>(true);
        parts.dataCache = cache.get();
        parts.api = std::make_shared<PlayerInventoryApiClient>(2);
        analytics = std::make_unique<RecordingAnalytics>(nullptr, &catalogue);
        parts.analytics = analytics.get();
        parts.events = &events;
        parts.catalogue = &catalogue;
        parts.settings = settings;
        auto made = std::make_unique<Controller>(parts);
        Controller& ref = *made;
        controller = std::move(made);
        return ref;
    }
    // Lets the requests under way end (the cloud save's uploads among them) before the run ends.
    void Quiesce() {
        // Both conditions are needed: a finished transfer may still have work waiting in the main
        // queue, and that work may start another transfer.
        SettleUntil([] { return engine::WebRequest::TransfersInFlight() == 0 && rt::MainQueue().PendingCount() == 0; });
    }
    // Does nothing when no controller was made, so Make and the destructor can call it
    // unconditionally.
    void Drop() {
        if (controller) controller->Dispose();
        controller.reset();
    }
    // Starts a fresh issue list on each call, so codes from an earlier initialisation cannot
    // satisfy a later check. The result tells whether the inventory is usable, which is separate
    // from the list: it can be true with an issue recorded.
    bool Initialize() {
        issues = std::make_shared<std::vector<std::string>>();
        return Settle(controller->InitializeInventory(issues));
    }
    // The server's copy for this account: id -> quantity.
    std::map<std::string, std::int64_t> Served() {
        // Reads the table directly, not through the API, so it shows what was really stored. Rows
        // are picked by account alone and keyed by resource id.
        std::map<std::string, std::int64_t> served;
        for (const auto& row : Server().Db().Query("SELECT resource_id, quantity FROM players_inventory WHERE account_id = ?",
                                                  {Account()}))
            served[dev_backend::Database::Text(row[0])] = dev_backend::Database::Integer(row[1]);
        return served;
    }
    // A plain insert, which does not update an existing row; delete the account's rows first when
    // seeding them again.
    void PutServed(const std::string& id, int quantity) {
        Server().Db().Run("INSERT INTO players_inventory (account_id, entity_id, resource_id, quantity) VALUES (?, ?, ?, ?)",
                          {Account(), identity->EntityId, id, static_cast<std::int64_t>(quantity)});
    }

    std::shared_ptr<ApplicationIdSettings> identity;
    std::shared_ptr<PlayerInventorySettings> settings;
    ShopDto catalogue;
    PlayerInventoryEvents events;
    std::unique_ptr<RecordingAnalytics> analytics;
    // Declared after the objects it points to, so member destruction would also end it before
    // them.
    std::unique_ptr<APlayerInventoryController> controller;
    std::shared_ptr<std::vector<std::string>> issues;
};

TEST_F(InventoryFixture, FreshInstallGrantsInitialQuantitiesUnlessTheServerCannotBeRead) {
    // Offline: the server is skipped, the grants go ahead.
    Launch(false);
    Make<PlayerInventoryOnlineDataCacheController>();
    EXPECT_TRUE(Initialize());
    EXPECT_TRUE(issues->empty());
    EXPECT_EQ(controller->GetQuantity("currencies.coins"), 100);
    EXPECT_EQ(controller->GetQuantity("currencies.gems"), 5);
    // Coins and gems are granted, one report for each.
    ASSERT_EQ(analytics->reports.size(), 2u);
    EXPECT_EQ(analytics->reports[0].name, "resource_receive");
    EXPECT_EQ(analytics->reports[0].parameters["source"].ToString(), "initial_inventory");

    // A fresh install whose server read fails: not usable, nothing granted.
    Quiesce();
    // The reinstall is what makes the failed read fatal: with a local copy held, the service
    // starts in spite of the same failure, as the last fixture test shows.
    Reinstall();
    Launch();
    Server().Faults().Set("GET", "/players-data/inventory", {500, "", 0, false, -1});
    Make<PlayerInventoryOnlineDataCacheController>();
    EXPECT_FALSE(Initialize());
    EXPECT_EQ(*issues, std::vector<std::string>{"FAILED_FETCHING_REMOTE"});
    // Not 100: the account may have a server copy that merely could not be read, so the initial
    // grants are held back.
    EXPECT_EQ(controller->GetQuantity("currencies.coins"), 0);

    // A first initial resource already held ends the pass: later ones are not granted.
    Server().Faults().Clear();
    controller->AddQuantity("currencies.coins", 1, true, "", "", nullptr);
    controller->InitializeInitialQuantities();
    EXPECT_EQ(controller->GetQuantity("currencies.gems"), 0);
}

TEST_F(InventoryFixture, ChangesReachListenersAndReports) {
    Launch(false);
    Make<PlayerInventoryOnlineDataCacheController>();
    std::vector<std::string> heard;
    // The shared pointer gives both registrations one identity; std::function objects cannot be
    // compared with each other.
    auto any = std::make_shared<std::function<void(const std::string&, int, int)>>(
        [&](const std::string& id, int delta, int balance) {
            heard.push_back(id + " " + std::to_string(delta) + " " + std::to_string(balance));
        });
    // Throws at every change of loot.key. The change itself, the other listener and the reports
    // must carry on regardless.
    auto throwing = std::make_shared<std::function<void(int, int)>>([](int, int) { throw std::runtime_error("listener"); });
    events.RegisterToAnyItemChange(any);
    events.RegisterToAnyItemChange(any);  // held once
    events.RegisterToItemChange("loot.key", throwing);

    EXPECT_EQ(controller->AddQuantity("loot.key", 5, true, "chest", "f1", nullptr), 5);
    // 5 - 8 = -3. The two calls after it, adding 0 and setting the present value, change nothing,
    // so they reach neither listeners nor reports, and SetQuantity returns false.
    EXPECT_EQ(controller->AddQuantity("loot.key", -8, true, "", "", nullptr), -3) << "nothing clamps";
    EXPECT_EQ(controller->AddQuantity("loot.key", 0, true, "", "", nullptr), -3);
    EXPECT_FALSE(controller->SetQuantity("loot.key", -3, true, "", "", nullptr));
    controller->AddQuantity("boosts.nitro", 2, true, "", "", nullptr);  // untracked: no report

    // A context that already names a reported field does not break the change.
    InventoryContext context{{"amount", 999}, {"level", 4}};
    EXPECT_EQ(controller->AddQuantity("currencies.coins", 10, true, "shop", "", &context), 10);
    // Deleting is announced as the step to zero: from -3 that is a delta of +3 with balance 0.
    controller->DeleteResource("loot.key", true, "", "", nullptr);

    EXPECT_EQ(heard, (std::vector<std::string>{"loot.key 5 5", "loot.key -8 -3", "boosts.nitro 2 2",
                                               "currencies.coins 10 10", "loot.key 3 0"}));
    // Five changes were heard but four reported, since nitro is untracked.
    ASSERT_EQ(analytics->reports.size(), 4u);
    // loot.key is not in the catalogue, yet its category is still reported, matching the part of
    // the id before the dot.
    EXPECT_EQ(analytics->reports[0].parameters["category"].ToString(), "loot");
    EXPECT_EQ(analytics->reports[1].name, "resource_spend");
    const InventoryContext& coins = analytics->reports[2].parameters;
    EXPECT_EQ(coins.at("amount").ToString(), "10");
    EXPECT_EQ(coins.at("level").ToString(), "4");
    EXPECT_EQ(coins.at("type").ToString(), "currency");
    std::vector<std::string> names;
    for (const auto& [name, value] : coins) names.push_back(name);
    // The caller's amount of 999 gives way to the real 10 and also loses its leading place: the
    // caller's remaining fields come first, then the reported ones in their fixed order.
    EXPECT_EQ(names, (std::vector<std::string>{"level", "resource_name", "amount", "balance", "source", "type", "category"}));
    EXPECT_EQ(analytics->reports[3].parameters["balance"].ToString(), "0");
}

TEST_F(InventoryFixture, ServerCopyWithMoreItemsReplacesTheLocalOne) {
    settings->UseInventoryRoutes = true;
    Launch();
    PutServed("currencies.coins", 40);
    PutServed("currencies.gems", 2);
    PutServed("loot.key", 1);
    // Two items here against three on the server, so the server counts as ahead. Its copy replaces
    // this one instead of being merged: coins go from 7 to 40 and loot.map disappears.
    cache->SetObject(APlayerInventoryController::INVENTORY_OPTIMIZED_CACHE_KEY,
                     PlayerInventory({ResourceItem("currencies.coins", 7), ResourceItem("loot.map", 1)}), false, false);
    Make<PlayerInventoryOptimizedController>();
    EXPECT_TRUE(Initialize());
    EXPECT_EQ(*issues, std::vector<std::string>{"REMOTE_IS_MORE_ADVANCED"});
    EXPECT_EQ(controller->GetQuantity("currencies.coins"), 40);
    EXPECT_EQ(controller->GetQuantity("loot.map"), 0);
    // Looks in the local store as well as in memory, so the replacement is known to outlast this
    // controller.
    auto stored = local->GetObject<PlayerInventory>(APlayerInventoryController::INVENTORY_OPTIMIZED_CACHE_KEY,
                                                      PlayerInventory{}, false);
    EXPECT_EQ(stored.items.size(), 3u);

    // A more advanced local copy marks everything for upload.
    Make<PlayerInventoryOptimizedController>();
    // The stored copy now holds four items against the server's three. The next Make is the
    // restart that has to find them and judge the local side ahead.
    controller->AddQuantity("loot.map", 1, true, "", "", nullptr);
    Make<PlayerInventoryOptimizedController>();
    EXPECT_TRUE(Initialize());
    EXPECT_EQ(*issues, std::vector<std::string>{"LOCAL_IS_MORE_ADVANCED"});
    // InitializeInventory does not wait for the upload it causes, so the test waits for the row to
    // arrive.
    SettleUntil([&] { return Served().count("loot.map") == 1; });
    EXPECT_EQ(Served().size(), 4u);
}

TEST_F(InventoryFixture, OptimizedUploadSendsOnlyWhatChanged) {
    settings->UseInventoryRoutes = true;
    Launch();
    PutServed("currencies.coins", 50);
    PutServed("currencies.gems", 9);
    auto& optimized = Make<PlayerInventoryOptimizedController>();
    // SetItems fills in quantities without marking them as changed, unlike AddQuantity. That is
    // why gems is missing from the dirty ids below.
    optimized.Inventory().SetItems({ResourceItem("currencies.coins", 50), ResourceItem("currencies.gems", 9)});
    optimized.AddQuantity("currencies.coins", -50, true, "", "", nullptr);  // spent to 0: still held
    optimized.AddQuantity("currencies.coins", 3, true, "", "", nullptr);    // twice: sent once, latest
    optimized.DeleteResource("loot.never", true, "", "", nullptr);          // never held: still sent
    EXPECT_EQ(optimized.DirtyIds(), (std::vector<std::string>{"currencies.coins", "loot.never"}));
    // Gives the deletion a row to remove. Without it, the missing id in the server's copy would
    // not prove that the deletion was sent.
    PutServed("loot.never", 1);

    auto upload = optimized.PerformSave();
    // Once the PATCH has left (on a loaded machine its answer may even be back by then): a change
    // made now is not in it.
    SettleUntil([&] { return engine::WebRequest::TransfersInFlight() > 0 || upload.IsCompleted(); });
    optimized.AddQuantity("currencies.gems", 1, true, "", "", nullptr);  // during the PATCH
    EXPECT_TRUE(Settle(upload));
    // Coins end at 50 - 50 + 3 = 3. Gems stay at 9 because the local 10 came after the request had
    // left, and its id must survive the upload's success: clearing the whole dirty list then would
    // lose that change.
    EXPECT_EQ(Served(), (std::map<std::string, std::int64_t>{{"currencies.coins", 3}, {"currencies.gems", 9}}));
    EXPECT_EQ(optimized.DirtyIds(), std::vector<std::string>{"currencies.gems"});

    // The dirty ids outlive the process; the next upload sends them.
    Make<PlayerInventoryOptimizedController>();
    auto& restarted = static_cast<PlayerInventoryOptimizedController&>(*controller);
    EXPECT_EQ(restarted.DirtyIds(), std::vector<std::string>{"currencies.gems"});
    EXPECT_TRUE(Settle(restarted.PerformSave()));
    EXPECT_EQ(Served()["currencies.gems"], 10);
    EXPECT_TRUE(restarted.DirtyIds().empty());

    // Without online saving nothing is sent, and the ids wait.
    settings->SaveDataOnline = false;
    restarted.AddQuantity("currencies.gems", 1, true, "", "", nullptr);
    const int before = Server().RequestCount();
    // True means that nothing failed, not that anything was sent. The request count would reveal
    // even a request that left the data unchanged.
    EXPECT_TRUE(Settle(restarted.PerformSave()));
    EXPECT_EQ(Server().RequestCount(), before);
    EXPECT_EQ(restarted.DirtyIds(), std::vector<std::string>{"currencies.gems"});
}

// The service's start over a settings file that names its comparer: the server's copy holds more
// items, but the comparer looks at one resource only, where the local copy is ahead.
TEST_F(InventoryFixture, TheServiceStartsWithTheComparerItsSettingsFileNames) {
    services_test::TempResources resources;
    resources.Write("QuorimServices/AccountProgression/PlayerInventory",
                    R"({"ProdUrl": ")" + Server().Url() + R"(", "SaveDataOnline": true, "UseInventoryRoutes": true,
                        "InventoryComparer": {"resource": "QuorimServices/AccountProgression/MostGems"}})");
    resources.Write("QuorimServices/AccountProgression/MostGems",
                    R"({"$type": "Quorim.MaxResourceInventoryComparer", "_resourceId": "currencies.gems"})");
    // Dropping the fixture's instance makes the next Instance() call load from the files just
    // written. The comparer is named there by a path to a second file, whose $type selects the
    // class.
    PlayerInventorySettings::SetInstance(nullptr);
    ASSERT_TRUE(PlayerInventorySettings::Instance());
    ASSERT_TRUE(std::dynamic_pointer_cast<MaxResourceInventoryComparer>(PlayerInventorySettings::Instance()->InventoryComparer));

    // The local copy wins both times, for different reasons. In the first case only gems are
    // compared, 9 against 2, although the server has three items to the local two. In the second
    // nothing can be compared, but a local copy is held, so the start succeeds and the failure is
    // only mentioned in the details.
    const struct Case {
        const char* name;
        bool serverDown;
        ServiceStatus status;
        const char* details;
        int gems;
    } cases[] = {{"server ahead in items, local in gems", false, ServiceStatus::SUCCESS, "LOCAL_IS_MORE_ADVANCED", 9},
                 {"server unreadable, local copy held", true, ServiceStatus::SUCCESS, "FAILED_FETCHING_REMOTE", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        // Clears what an earlier pass seeded or uploaded, so the inserts below begin from no rows.
        Server().Db().Run("DELETE FROM players_inventory WHERE account_id = ?", {Account()});
        PutServed("currencies.coins", 40);
        PutServed("currencies.gems", 2);
        PutServed("loot.key", 1);
        cache->SetObject(APlayerInventoryController::INVENTORY_OPTIMIZED_CACHE_KEY,
                         PlayerInventory({ResourceItem("currencies.coins", 7), ResourceItem("currencies.gems", 9)}), false, false);
        if (c.serverDown) Server().Faults().Set("GET", "/players-data/inventory", {500, "", 0, false, -1});
        PlayerInventoryService service;
        const auto result = Settle(service.AsyncInit());
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->details.value_or(""), c.details);
        EXPECT_EQ(service.GetQuantity("currencies.gems"), c.gems);
        // loot.key exists only on the server, so 0 shows that its copy was neither adopted nor
        // merged in.
        EXPECT_EQ(service.GetQuantity("loot.key"), 0);
        service.ResetService();
        Server().Faults().Clear();
        // An upload still running from this pass could otherwise land among the rows the next one
        // seeds.
        Quiesce();
    }
}

// The first entry wins, for an item repeated within a category (a.x keeps quantity 1) and for a
// repeated category, whose items are dropped whole (no a.y). The same item id under another
// category is a different resource, so b.x stays.
TEST(InventoryCatalogue, RepeatedIdsAreSkipped) {
    RegisterInventoryTypes();
    ShopDto shop = Catalogue(R"({"shop":{"resources":[
        {"id":"a","items":[{"id":"x","initialQuantity":1},{"id":"x","initialQuantity":2}]},
        {"id":"a","items":[{"id":"y"}]},
        {"id":"b","items":[{"id":"x"}]}]}})");
    EXPECT_EQ(shop.ResourcesKeys(), (std::vector<std::string>{"a.x", "b.x"}));
    EXPECT_EQ(shop.Find("a.x")->initialQuantity, 1);
    EXPECT_EQ(shop.Find("a.y"), nullptr);
    ShopDto copy = shop;
    EXPECT_EQ(copy.Find("b.x")->categoryId, "b") << "a copy looks up its own entries";
    const auto byId = copy.ResourcesById();
    ASSERT_EQ(byId.size(), 2u);
    // Compares addresses, not contents: a copy whose lookups still pointed into the original shop
    // would hold equal values and yet fail here.
    EXPECT_EQ(byId.at("b.x"), copy.Find("b.x"));
    const auto byCategory = copy.ResourcesByCategory();
    ASSERT_EQ(byCategory.size(), 2u);
    EXPECT_EQ(byCategory.at("a"), copy.FindCategory("a"));
}

}  // namespace
}  // namespace inventory_test
