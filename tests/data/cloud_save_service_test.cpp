// The cloud-save service's outer edges against the development backend: the analytics user id on
// every event through the hub, the fetch's "ignoreInventory", the base-URL override, account
// deletion, uploads on focus changes and cloud-saved dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "analytics/analytics_types.h"
#include "analytics/center/analytics_service.h"
#include "analytics/identifiers/analytics_user_id_service.h"
#include "backend/remote_urls/overridable_remote_asset.h"
#include "platform/engine/preferences.h"
#include "services/core/services_manager_events.h"
#include "tests/data/cloud_save_fixture.h"

namespace cloud_test {
namespace {

using Quorim::OnlineDataAuthorityType;
using Quorim::ServiceStatus;
using Quorim::Analytics::AnalyticsService;

// Adds nothing to the base; it gives the tests without parameters a suite name. GoogleTest builds
// a new fixture object for each test, so settings changed on `config` in one test do not reach the
// next.
class CloudServiceTest : public CloudSaveFixture {};

class UserIdEventsTest : public CloudSaveFixture {
protected:
    // The hub keeps state for the whole process, so it is reset before the test as well as after
    // it: neither an earlier suite's leftovers nor this test's own events carry over.
    UserIdEventsTest() {
        Quorim::RegisterAnalyticsTypes();
        AnalyticsService::ResetProcessStateForTests();
    }
    ~UserIdEventsTest() override {
        // This destructor runs before the base one, so `local`, which the hub holds as a raw
        // pointer, is still alive here. Services stop first so that nothing registered is running
        // when the hub is released.
        StopServices();
        hub.reset();  // while the store it writes to is there
        AnalyticsService::ResetProcessStateForTests();
    }
    // A member rather than a local of the test, so that the destructor decides when it goes. It
    // stays null if the test stops at an early assertion, and resetting a null pointer does
    // nothing.
    std::shared_ptr<AnalyticsService> hub;
};

TEST_F(UserIdEventsTest, TheHubAddsTheUserIdToEveryEvent) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    hub = std::make_shared<AnalyticsService>();
    hub->UseDataCache(local.get());
    std::vector<std::shared_ptr<const Quorim::Analytics::UserEvent>> events;
    // Subscribed before the hub initializes, so events from its own start are collected too.
    hub->OnEvent.Add([&](const auto& e) { events.push_back(e); });
    ASSERT_EQ(Settle(testsupport::RegisterService(hub, false)->InitializeService(-1))->status, ServiceStatus::SUCCESS);
    auto userId = std::make_shared<Quorim::Analytics::AnalyticsUserIdService>();
    ASSERT_EQ(Settle(testsupport::RegisterService(userId, false)->InitializeService(-1))->status, ServiceStatus::SUCCESS);
    // Ties the service's id to the login's account, so the comparison with Account() in the last
    // loop also checks this service's id.
    ASSERT_EQ(userId->UserId, Account());

    hub->SendEvent("during startup");  // held until the start-up ends
    // The services were registered one at a time, so the end of the start-up is played by hand.
    // The status is set before the event, so a handler that reads it already sees INITIALIZED.
    Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
    Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
    auto own = AnalyticsService::ParamDictPool().GetOne();
    // The caller brings its own "user_id" to show that the hub's value replaces it.
    own->insert_or_assign("user_id", rt::Value(std::string("spoofed")));
    own->insert_or_assign("score", rt::Value(3));
    hub->SendEvent("race end", 1, own.get());
    hub->SendEvent("menu open");
    SettleUntil([&] { return events.size() >= 3; });
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e->Key);
    // Recorded keys have underscores where the sent names had spaces: "race end" is looked up as
    // "race_end".
    for (const char* sent : {"during_startup", "race_end", "menu_open"})
        EXPECT_NE(std::find(names.begin(), names.end(), sent), names.end()) << sent;
    for (const auto& e : events) {  // the hub's own events too
        SCOPED_TRACE(e->Key);
        // Counting catches what a plain lookup would miss: were "spoofed" kept beside the real id,
        // the count would be 2, and an event without any id gives 0.
        int found = 0;
        for (const auto& p : e->Parameters)
            if (p.Key == "user_id") {
                ++found;
                EXPECT_EQ(p.Value, Account());
            }
        EXPECT_EQ(found, 1);
    }
}

struct InventoryCase {
    const char* name;
    bool localInventory;  // the optimized inventory's local copy exists
    bool ignoreInventory;
    const char* expected;  // the local inventory after the start
};

class IgnoreInventoryTest : public CloudSaveFixture, public testing::WithParamInterface<InventoryCase> {};

// The first start supplies the account and entity id that PutRemote needs; the second makes the
// fetch under test.
TEST_P(IgnoreInventoryTest, TheServerLeavesTheInventoryOutOnlyWhenAskedAndHeldLocally) {
    const InventoryCase& c = GetParam();
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    PutRemote("PlayerInventory.Inventory", "{\"remote\":1}");
    PutRemote("coins", "40");
    // Written without marking the key for upload, so the next start has no pending local value to
    // send over the remote one.
    if (c.localInventory) cache->SetStringInFile("PlayerInventory.Inventory", "{\"local\":1}", false, false);
    config->IgnoreInventory = c.ignoreInventory;
    // Under server authority a fetched value beats the local one, so a surviving local inventory
    // can only mean that the server left the key out of its answer.
    config->AuthorityType = OnlineDataAuthorityType::SERVER_AUTHORITY;
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(cache->GetStringFromFile("PlayerInventory.Inventory", ""), c.expected);
    EXPECT_EQ(cache->GetInt("coins"), 40);  // the rest comes either way
}

// With the flag set and a copy held, {"local":1} stays. Dropping either condition brings
// {"remote":1}: in "absentLocally" the flag is set, but there is no copy to fall back on.
INSTANTIATE_TEST_SUITE_P(Cases, IgnoreInventoryTest,
                         testing::Values(InventoryCase{"heldAndIgnored", true, true, "{\"local\":1}"},
                                         InventoryCase{"heldNotIgnored", true, false, "{\"remote\":1}"},
                                         InventoryCase{"absentLocally", false, true, "{\"remote\":1}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudServiceTest, TheBaseUrlOverrideServesAllThreeRoutes) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("coins", 1, true, true);
    SettleUploads();
    // The stored module URLs name the backend; the production URL goes nowhere.
    Quorim::ModuleUrls urls;
    urls.data_cache = Server().Url();
    local->SetObject(Quorim::OverridableRemoteAsset::URL_CONFIG_DATA_KEY, urls);
    config->ProdUrl = "http://127.0.0.1:9";
    config->OnAssetLoaded();
    // Waits for the value itself instead of assuming that OnAssetLoaded has filled it on return.
    SettleUntil([&] { return !config->ModuleUrlsInUse.data_cache.empty(); });
    EXPECT_EQ(Quorim::DataCacheAPIClient::BaseUrl(), Server().Url());

    // Written straight into the backend's database, so only a GET that really reached the backend
    // can bring "stage" in.
    PutRemote("stage", "6");
    ASSERT_TRUE(Settle(cache->FetchData()));  // GET /players-data
    EXPECT_EQ(cache->GetInt("stage"), 6);
    cache->SetInt("coins", 2, true, true);  // POST /players-data/bulk
    SettleUploads();
    EXPECT_EQ(Remote("coins"), "2");
    ASSERT_TRUE(Settle(cache->DeleteCurrentAccount(true)));  // DELETE /players-data/bulk
    EXPECT_FALSE(Remote("coins"));

    // Clearing the URLs in use falls back to ProdUrl, which now points at port 9. The failed fetch
    // shows that the override carried the three requests above.
    config->ModuleUrlsInUse = {};
    EXPECT_FALSE(Settle(cache->FetchData()));  // without the override: the production URL
}

// `expected` is the result of DeleteCurrentAccount; the two "gone" fields say where "coins" must
// be missing afterwards.
struct DeletionCase {
    const char* name;
    bool reachable;
    bool keepLocalData;
    bool expected;
    bool remoteGone;
    bool localGone;
};

class AccountDeletionTest : public CloudSaveFixture, public testing::WithParamInterface<DeletionCase> {};

TEST_P(AccountDeletionTest, DeletesTheRemoteCopyAndTheLocalDataAsAsked) {
    const DeletionCase& c = GetParam();
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("coins", 5, true, true);
    SettleUploads();
    // Taken while online and passed to Remote explicitly, so the lookup does not depend on the
    // login's state after an offline start or a deletion.
    const std::string account = Account();
    if (!c.reachable) {
        ASSERT_EQ(Launch(false)->status, ServiceStatus::SUCCESS);  // holds the dirty list: starts offline
    }
    EXPECT_EQ(Settle(cache->DeleteCurrentAccount(c.keepLocalData)), c.expected);
    EXPECT_EQ(!Remote("coins", account).has_value(), c.remoteGone);
    EXPECT_EQ(!engine::Preferences::HasKey("coins"), c.localGone);
}

// In "offline" the local data was to go too, yet the call returns false and "coins" stays on both
// sides: a remote deletion that fails leaves the local copy alone.
INSTANTIATE_TEST_SUITE_P(Cases, AccountDeletionTest,
                         testing::Values(DeletionCase{"everything", true, false, true, true, true},
                                         DeletionCase{"keepLocal", true, true, true, true, false},
                                         DeletionCase{"offline", false, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudServiceTest, InOfflineModeDeletionClearsOnlyTheLocalData) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("coins", 5, true, true);
    SettleUploads();
    const std::string account = Account();
    // The backend stays reachable, so the "5" that survives there comes from the mode and not from
    // a failed request. Unlike the "offline" case above, the call succeeds and the local key goes.
    config->OfflineMode = true;
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_TRUE(Settle(cache->DeleteCurrentAccount(false)));
    EXPECT_EQ(Remote("coins", account), "5");
    EXPECT_FALSE(engine::Preferences::HasKey("coins"));
}

TEST_F(CloudServiceTest, EachFocusChangeUploadsAtOnce) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    for (bool focus : {false, true}) {
        SCOPED_TRACE(focus);
        // The two passes write different values because an equal value would mark nothing, leaving
        // the second focus change with nothing to upload.
        cache->SetInt("coins", focus ? 2 : 1, true);  // inside the quiet window
        env.world().SetFocus(focus);
        SettleUntil([&] { return cache->Controller()->DirtyKeys().empty(); }, 0.1, 1);  // well before 15 s
        EXPECT_EQ(Remote("coins"), focus ? "2" : "1");
    }
    // Without the setting a focus change sends nothing.
    config->UploadDataAfterUnfocus = false;
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("coins", 3, true);
    env.world().SetFocus(false);
    env.world().SetFocus(true);
    // The dirty list cannot serve as the wait here, since "coins" is meant to stay pending. Queued
    // work and open transfers are drained instead, so an unwanted upload would have arrived before
    // the check.
    rt::MainQueue().RunUntilIdle();
    SettleUntil([&] { return engine::WebRequest::TransfersInFlight() == 0; });
    EXPECT_EQ(Remote("coins"), "2");
}

TEST_F(CloudServiceTest, ADictionaryIsCloudSavedAndComesBackAfterAReinstall) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    const std::map<std::string, int> best{{"classic", 12}, {"daily", 30}};
    cache->SetDictionary("best_times", best, true);
    ASSERT_EQ(cache->Controller()->DirtyKeys().size(), 1u);
    // A dictionary travels as one text under its key, which is why it is marked with the
    // file-string kind.
    EXPECT_EQ(cache->Controller()->DirtyKeys()[0].type, Quorim::DirtyKey::FILE_STORAGE_STRING);
    cache->SetDictionary("best_times", best, true);  // unchanged: nothing more
    SettleUploads();
    ASSERT_TRUE(Remote("best_times"));

    // The new data folder is empty, so the dictionary read below can only have come from the
    // server.
    Reinstall();
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    auto back = cache->GetDictionary<std::string, int>("best_times");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, best);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument. An absent key gives a null pointer, not an empty dictionary.
    EXPECT_EQ((cache->GetDictionary<std::string, int>("absent")), nullptr);
}

}  // namespace
}  // namespace cloud_test
