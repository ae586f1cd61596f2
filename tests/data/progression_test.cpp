/*
 * Runs the progression service on a real local store and a hand-moved clock. Records marked dirty
 * are written by a cycle of one second, through a recording store that counts writes and can make
 * them fail, into the local store, from which the tests read the resulting texts. Start builds a
 * new service with new records over the same local store, so whatever they show afterwards came
 * from stored text. The settings instance, the type registry and the services are shared by the
 * process, which is why tests put them back.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "data/online/online_data_types.h"
#include "data/progression/game_progression_service.h"
#include "data/progression/local_progression_store.h"
#include "data/progression/progression_types.h"
#include "data/progression/user_inventory_progression.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/runtime/type_registry.h"
#include "support/engine_world.h"
#include "support/service_registration.h"
#include "support/temp_data_folder.h"

namespace Quorim::Data::ProgressionTests {

// A record that counts its migrations.
class ProbeProgression : public AGameProgression {
public:
    // The only member registered as a serialized field, so the stored form is {"level":n}.
    int level = 0;
    // Not registered as a field, so it is never stored and starts at 0 in each new record: it
    // counts the migrations of one start.
    int migrations = 0;
    std::string SaveName() const override { return "probe"; }
    void Migrate(const std::string&) override { ++migrations; }
    void ResetData() override { level = 0; }
};

// Hands out the very objects a test put in, so the test and the service work on the same records.
class Provider : public AGameProgressionProvider {
public:
    std::vector<std::shared_ptr<AGameProgression>> records;
    std::vector<std::shared_ptr<AGameProgression>> GetGameProgressions() override { return records; }
};

// The local store, with every write counted (and checked to run on the main thread) per key;
// chosen keys fail their next write.
class RecordingStore : public IProgressionStore {
public:
    // Holds the local store by reference, so that store must outlive this one; the fixture
    // declares it earlier for this reason.
    explicit RecordingStore(DataCacheLocalNS::DataCacheLocal& local) : inner(local) {}
    std::string GetStringFromFile(const std::string& key, const std::string& d) override {
        return inner.GetStringFromFile(key, d);
    }
    void SetStringInFile(const std::string& key, const std::string& value, bool online, bool now) override {
        EXPECT_TRUE(rt::MainQueue().IsMainThread()) << "write of " << key << " off the main thread";
        // Erasing reports whether the key was listed, so a listed key fails once and works the
        // next time. The throw comes before the count, so a failed write is neither counted nor
        // passed on.
        if (failNext.erase(key)) throw std::runtime_error("disk full for " + key);
        ++writes[key];
        inner.SetStringInFile(key, value, online, now);
    }
    void DeleteKey(const std::string& key, bool skipOnline, bool now) override {
        // Both flags go into the recorded text, so a plain "inventory" in an expected list also
        // proves that the deletion was neither local only nor immediate.
        deletions.push_back(key + (skipOnline ? " (local only)" : "") + (now ? " (now)" : ""));
        inner.DeleteKey(key, skipOnline, now);
    }
    rt::Task<void> SaveAndUpload() override {
        ++uploads;
        return inner.SaveAndUpload();
    }

    LocalProgressionStore inner;
    std::map<std::string, int> writes;
    std::set<std::string> failNext;
    std::vector<std::string> deletions;
    int uploads = 0;
};

class ProgressionTest : public testing::Test {
protected:
    // The types, the version and the local store must be ready before Start, because starting the
    // service loads the records and compares the stored version with the current one.
    void SetUp() override {
        RegisterProgressionTypes();
        rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Data.Tests");
        RT_CLASS(m, ProbeProgression, "Quorim.Data.Tests.ProbeProgression")
            RT_BASE(AGameProgression) RT_SERIALIZABLE() RT_FIELD(level)
        RT_END();
        engine::Application::SetVersion("1.2.0");
        ASSERT_TRUE(local.AsyncInit().IsCompletedSuccessfully());
        Start();
    }
    // The service goes first, so that its save cycle has ended before the settings are taken away
    // and the store writes its last texts.
    void TearDown() override {
        service.reset();
        GameProgressionServiceSettings::SetInstance(nullptr);
        // No delayed write of the store may still run when the folder goes.
        local.Save();
        rt::Pool().WaitIdle();
    }

    // A new service with new records over the same store, as at the next start of the game.
    void Start() {
        // The old service must be gone before the new one starts, or two save cycles would write
        // under the same keys.
        service.reset();
        inventory = std::make_shared<UserInventoryProgression>();
        probe = std::make_shared<ProbeProgression>();
        auto provider = std::make_shared<Provider>();
        provider->records = {inventory, probe};
        auto settings = std::make_shared<GameProgressionServiceSettings>();
        settings->progressionProvider = provider;
        // The service finds its records through this process-wide instance, so it has to be set
        // before AsyncInit.
        GameProgressionServiceSettings::SetInstance(settings);
        store = std::make_shared<RecordingStore>(local);
        service = std::make_unique<GameProgressionService>(store);
        auto init = service->AsyncInit();
        ASSERT_TRUE(init.IsCompletedSuccessfully());
        ASSERT_EQ(init.Result()->status, ServiceStatus::SUCCESS);
        // Starting may write too, for example the version, and those writes would upset the exact
        // counts in the tests.
        store->writes.clear();
    }
    // Asks the local store directly, so it shows what really arrived and not what the recording
    // store was asked to write.
    std::string Stored(const std::string& key) { return local.GetStringFromFile(key); }

    // Members are destroyed in reverse order, so the folder outlives everything that writes into
    // it, and the local store outlives the service and the recording store.
    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    DataCacheLocalNS::DataCacheLocal local;
    std::shared_ptr<RecordingStore> store;
    std::unique_ptr<GameProgressionService> service;
    std::shared_ptr<UserInventoryProgression> inventory;
    std::shared_ptr<ProbeProgression> probe;
};

TEST_F(ProgressionTest, RecordsAreMigratedOnceWhenTheVersionChanges) {
    EXPECT_EQ(probe->migrations, 1);  // first start: no "version" stored
    EXPECT_EQ(Stored("version"), "1.2.0");
    probe->level = 4;
    probe->Save();
    // One second lets the cycle write the dirty record, so that the next start can load level 4.
    env.clock().Advance(1);
    Start();
    EXPECT_EQ(probe->migrations, 0);
    EXPECT_EQ(probe->level, 4);

    engine::Application::SetVersion("1.3.0");
    Start();
    // The count is 1 and not 2 because it belongs to a new record; level 4 shows that the stored
    // data was loaded as well as migrated.
    EXPECT_EQ(probe->migrations, 1);
    EXPECT_EQ(probe->level, 4);
    EXPECT_EQ(Stored("version"), "1.3.0");
    // The new version was stored by the previous start, so starting again finds nothing to
    // migrate.
    Start();
    EXPECT_EQ(probe->migrations, 0);
}

// A stored record that cannot be read starts from its defaults (with a warning) instead of failing
// the service at every start; its text stays until the record changes.
TEST_F(ProgressionTest, DamagedStoredRecordStartsFromItsDefaults) {
    // A number too large for a double, an object without its closing brace, and valid JSON that is
    // not an object.
    for (const char* text : {R"({"level": 1e400})", R"({"level": 3)", "[1, 2]"}) {
        SCOPED_TRACE(text);
        probe->level = 4;
        local.SetStringInFile("probe", text);
        env.log().Clear();
        Start();
        EXPECT_EQ(probe->level, 0);
        EXPECT_TRUE(env.log().Contains("Progression record probe could not be read"));
        // The start must not write the defaults back, since that would destroy the one copy of the
        // damaged text.
        EXPECT_EQ(Stored("probe"), text);
    }
}

TEST_F(ProgressionTest, DirtyRecordsAreSavedOnceASecond) {
    inventory->AddToken("coin", 5);
    // 0.9 seconds is short of the cycle; the next 0.1 completes it and brings exactly one write.
    env.clock().Advance(0.9);
    EXPECT_EQ(store->writes["inventory"], 0);
    env.clock().Advance(0.1);
    EXPECT_EQ(store->writes["inventory"], 1);
    EXPECT_EQ(store->writes["probe"], 0);  // clean records are left alone
    EXPECT_EQ(Stored("inventory"), R"({"items":[{"resourceId":"coin","quantity":5}]})");
    env.clock().Advance(3);
    // Three more cycles pass without a write, because the save cleared the dirty mark.
    EXPECT_EQ(store->writes["inventory"], 1);

    service->ResetService();  // ends the cycle
    inventory->AddToken("coin", 1);
    env.clock().Advance(3);
    EXPECT_EQ(store->writes["inventory"], 1);
}

TEST_F(ProgressionTest, FailingSaveIsLoggedAndTheCycleGoesOn) {
    inventory->AddToken("coin", 5);
    probe->level = 2;
    probe->Save();
    // The inventory comes before the probe in the record list, so its failure is met first and
    // must not keep the probe from being saved.
    store->failNext = {"inventory"};
    env.clock().Advance(1);
    EXPECT_TRUE(env.log().Contains("disk full for inventory"));
    EXPECT_EQ(store->writes["probe"], 1);  // the other record is still saved
    env.clock().Advance(1);
    EXPECT_EQ(store->writes["inventory"], 1);  // the failed one stayed due
    // The second cycle repeats the write without another AddToken, so the change is not lost with
    // the failed attempt.
    EXPECT_EQ(Stored("inventory"), R"({"items":[{"resourceId":"coin","quantity":5}]})");
}

TEST_F(ProgressionTest, FocusLossSavesEveryUnlockedRecord) {
    probe->LockSaves();
    probe->level = 9;
    probe->Save();  // a locked record is not marked dirty
    EXPECT_FALSE(probe->IsDirty());
    // Losing focus does not wait for the cycle and does not ask for the dirty mark; only the lock
    // holds a record back.
    env.world().SetFocus(false);
    EXPECT_EQ(store->writes["inventory"], 1);  // clean, written all the same
    EXPECT_EQ(store->writes["probe"], 0);
    EXPECT_EQ(store->uploads, 1);
    env.clock().Advance(2);
    EXPECT_EQ(store->writes["probe"], 0);

    // Level 9 was set while the record was locked, so its Save was ignored. Unlocking alone is
    // enough to have it stored within a second.
    probe->UnlockSaves();
    env.clock().Advance(1);
    EXPECT_EQ(Stored("probe"), R"({"level":9})");
}

TEST_F(ProgressionTest, SetOperationsLockUnlockAndReset) {
    GameProgression& set = *service->Progression();
    inventory->AddToken("gem", 2);
    // The order matters: dirty records are written before the locks close, or the two gems would
    // wait until the unlocking.
    set.LockSaves();
    EXPECT_EQ(store->writes["inventory"], 1);  // the dirty ones first
    EXPECT_TRUE(inventory->IsLocked() && probe->IsLocked());
    set.UnlockSaves();
    // Unlocking the whole set writes each record at once, clean or not, which takes the inventory
    // from 1 write to 2 and the probe from 0 to 1.
    EXPECT_EQ(store->writes["inventory"], 2);
    EXPECT_EQ(store->writes["probe"], 1);
    probe->level = 3;
    // The clock does not move before the checks, so the reset itself stores the emptied records.
    set.Reset();
    EXPECT_EQ(probe->level, 0);
    EXPECT_EQ(Stored("inventory"), R"({"items":[]})");
    EXPECT_EQ(Stored("probe"), R"({"level":0})");
}

TEST_F(ProgressionTest, TokensClampAtZeroAndReportTheAppliedChange) {
    std::vector<std::string> calls;
    // Callbacks are passed as shared pointers because std::function objects cannot be compared;
    // unregistering finds the callback by its pointer.
    auto coin = std::make_shared<const std::function<void(int)>>([&](int c) { calls.push_back("coin " + std::to_string(c)); });
    auto thrower = std::make_shared<const std::function<void(int)>>([](int) { throw std::runtime_error("bad listener"); });
    auto any = std::make_shared<const std::function<void(const std::string&, int)>>(
        [&](const std::string& id, int c) { calls.push_back("any " + id + " " + std::to_string(c)); });
    // Registered first, so the listeners after it are reached only if its exception is caught and
    // logged.
    inventory->RegisterToItemChange("coin", thrower);
    inventory->RegisterToItemChange("coin", coin);
    // A second registration for one item counts and gives two calls per change, while the listener
    // for any item, also registered twice below, is called once.
    inventory->RegisterToItemChange("coin", coin);
    inventory->RegisterToAnyItemChange(any);
    inventory->RegisterToAnyItemChange(any);

    struct Step {
        bool add;
        int amount;
        int count;
        int reported;
    };
    // Starting from 0: adding 3 gives 3; removing 5 stops at 0 and reports -3, the part really
    // taken; removing 1 from 0 reports 0 but still calls the listeners; adding 2 gives 2.
    for (Step s : {Step{true, 3, 3, 3}, {false, 5, 0, -3}, {false, 1, 0, 0}, {true, 2, 2, 2}}) {
        calls.clear();
        if (s.add)
            inventory->AddToken("coin", s.amount);
        else
            inventory->RemoveToken("coin", s.amount);
        EXPECT_EQ(inventory->GetTokenCount("coin"), s.count);
        const std::string c = std::to_string(s.reported);
        // Listeners for any item are called before those of the single item.
        EXPECT_EQ(calls, (std::vector<std::string>{"any coin " + c, "coin " + c, "coin " + c}));
    }
    EXPECT_TRUE(env.log().Contains("bad listener"));
    EXPECT_TRUE(inventory->HasToken("coin"));
    EXPECT_FALSE(inventory->HasToken("gem"));
    EXPECT_EQ(inventory->GetTokenCount("gem"), 0);

    inventory->UnRegisterToItemChange("coin", coin);
    inventory->UnRegisterToAnyItemChange(any);
    calls.clear();
    inventory->AddToken("coin", 1);
    // Unregistering took away one of the two "coin" registrations, so one call is left, while the
    // listener for any item is gone altogether.
    EXPECT_EQ(calls, std::vector<std::string>{"coin 1"});

    // Loading drops every callback.
    inventory->Load(R"({"items":[{"resourceId":"gem","quantity":4},{"resourceId":"gem","quantity":6}]})");
    calls.clear();
    inventory->AddToken("coin", 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(inventory->GetTokenCount("gem"), 6);  // a resource listed twice keeps the later count
    // Loading replaces the whole inventory: the 3 coins held before are gone and the one added
    // since gives 1. Items keep the order in which they came in, so gem stands first.
    EXPECT_EQ(inventory->GetSerializedData(),
              R"({"items":[{"resourceId":"gem","quantity":6},{"resourceId":"coin","quantity":1}]})");
}

// A snapshot holds each record as a string of JSON inside the outer object, hence the doubled
// escaping in the expected text.
TEST_F(ProgressionTest, SnapshotRoundTripsEveryMemberButTheLogin) {
    inventory->AddToken("coin", 7);
    const std::string snapshot = service->Progression()->GeneratePlayerSnapshot();
    EXPECT_EQ(snapshot, R"({"version":"1.2.0","inventory":"{\"items\":[{\"resourceId\":\"coin\",\"quantity\":7}]}",)"
                        R"("probe":"{\"level\":0}"})");
    // Nothing here waited for the cycle, so making the snapshot has itself left the changed record
    // clean.
    EXPECT_FALSE(inventory->IsDirty());

    local.SetString("QuorimAuthToken", "secret");
    store->deletions.clear();
    // Every member is written, each after a deletion that also reaches the backend's copy; the
    // login is never part of a snapshot.
    service->Progression()->LoadFromPlayerSnapshot(
        R"({"inventory":"{\"items\":[{\"resourceId\":\"gem\",\"quantity\":1}]}","QuorimAuthToken":"stolen","probe":5,)"
        R"("other":"kept"})");
    EXPECT_EQ(store->deletions, (std::vector<std::string>{"inventory", "probe", "other"}));
    EXPECT_EQ(Stored("inventory"), R"({"items":[{"resourceId":"gem","quantity":1}]})");
    EXPECT_EQ(local.GetString("QuorimAuthToken"), "secret");
    // The login lives in the preferences, so the file side is checked as well: the snapshot's
    // value must not have been stored there either.
    EXPECT_EQ(Stored("QuorimAuthToken"), "");
    // A member that is not a string is stored as its JSON text, so the number 5 becomes "5".
    EXPECT_EQ(Stored("probe"), "5");
    EXPECT_EQ(Stored("other"), "kept");
    EXPECT_EQ(inventory->GetTokenCount("coin"), 7);  // memory is not reloaded
    // One upload after all members, not one for each of them.
    EXPECT_EQ(store->uploads, 1);
    EXPECT_THROW(service->Progression()->LoadFromPlayerSnapshot("[1,2]"), std::invalid_argument);
}

TEST_F(ProgressionTest, LookupsAndStartFailures) {
    EXPECT_EQ(service->GetProgression<UserInventoryProgression>(), inventory);
    // Lookup goes by the exact type of a record: the base class finds nothing, though both records
    // derive from it.
    EXPECT_THROW(service->GetProgression<AGameProgression>(), std::out_of_range);

    // Two records of one type.
    auto provider = std::make_shared<Provider>();
    // Records are looked up by type, so two of the same type would be ambiguous and the start
    // fails as a faulted task.
    provider->records = {std::make_shared<ProbeProgression>(), std::make_shared<ProbeProgression>()};
    auto settings = std::make_shared<GameProgressionServiceSettings>();
    settings->progressionProvider = provider;
    GameProgressionServiceSettings::SetInstance(settings);
    GameProgressionService twice(store);
    EXPECT_TRUE(twice.AsyncInit().IsFaulted());

    // No settings object.
    const std::string root = engine::Resources::Root();
    // Points resource lookup at the test's own folder, where no settings object lies, so that the
    // service cannot load one in place of the missing instance.
    engine::Resources::SetRoot(folder.path());
    GameProgressionServiceSettings::SetInstance(nullptr);
    GameProgressionService unset(store);
    auto init = unset.AsyncInit();
    // Put back before the assertion, which would leave the test at once and keep the changed root
    // for later tests.
    engine::Resources::SetRoot(root);
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    // Missing settings are reported as a status in a completed result, unlike the duplicate type
    // above, which faults the task.
    EXPECT_EQ(init.Result()->status, ServiceStatus::FAILURE);
    EXPECT_TRUE(GameProgressionService().GetDependencyClasses() ==
                std::vector<const rt::TypeInfo*>{&rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()});
}

// The cloud save names itself as the store when its types are registered, which any earlier test
// of the process may have done: only a registry that holds it makes it the store.
TEST_F(ProgressionTest, StoreIsTheCloudSaveOnlyWhenTheRegistryHoldsIt) {
    RegisterOnlineDataTypes();
    const std::vector<const rt::TypeInfo*> localStore{&rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()};
    // Registering the cloud types alone must not change the dependency, since no cloud save is in
    // the registry yet.
    EXPECT_EQ(GameProgressionService().GetDependencyClasses(), localStore);
    testsupport::RegisterService(std::make_shared<DataCacheLocalNS::DataCacheLocal>());
    // Built without a store, so it has to find the local one just registered.
    GameProgressionService onLocal;
    auto init = onLocal.AsyncInit();
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_EQ(init.Result()->status, ServiceStatus::SUCCESS);

    testsupport::RegisterService(std::make_shared<DataCache>(), false);
    EXPECT_EQ(GameProgressionService().GetDependencyClasses(), std::vector<const rt::TypeInfo*>{&rt::TypeOf<DataCache>()});
    // Both the registry and the chosen store service outlive the test, so they are cleared here,
    // or later tests would be given the cloud save as their store.
    ServicesManager::Instance().ResetForTests();
    GameProgressionService::SetStoreService(nullptr);
}

}  // namespace Quorim::Data::ProgressionTests
