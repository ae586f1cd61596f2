/*
 * Runs a batch manager for strings over a local store in a temporary folder and checks what it
 * keeps, what it hands to the processing function and when. Adding an entry writes its batch under
 * the batch's id and lists that id under one key; a pass then walks the list from the newest
 * batch, raises the attempts and keeps or removes each batch by the answer. Passes are started by
 * a direct call, the timer, focus loss and the end of services start-up. The fixture's fields
 * choose the answers and record the calls, and a restart is played by dropping manager and store
 * and opening both again over the same folder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/batch/batch_manager.h"
#include "data/batch/batch_types.h"
#include "data/local/data_cache_local.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/logging/drav_logger_settings.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace {

using Quorim::BatchProcessor::Batch;
using Quorim::BatchProcessor::BATCH_RESPONSE;
using Quorim::BatchProcessor::BatchManager;
using Quorim::BatchProcessor::BatchOptions;
using Quorim::DataCacheLocalNS::DataCacheLocal;
using Manager = BatchManager<std::string>;

// The manager appends the suffix from its options to a fixed prefix, here "test". A manager with
// another suffix keeps its list under another key, so this constant does not fit it.
constexpr const char* kIdsKey = "BatchManager_batches_test";

class BatchManagerTest : public testing::Test {
protected:
    // The services manager, its events and the logger settings are shared by the whole process, so
    // what an earlier test left there is cleared before the store opens.
    void SetUp() override {
        Quorim::RegisterBatchTypes();
        Quorim::Logging::DravLoggerSettings::SetInstance(std::make_shared<Quorim::Logging::DravLoggerSettings>());
        Quorim::ServicesManager::Instance().ResetForTests();
        Quorim::ServicesManagerEvents::ClearForTests();
        OpenStore();
    }
    // The manager works on the store and goes first; the store is then written out and closed
    // before the shared state is cleared.
    void TearDown() override {
        manager.reset();
        CloseStore();
        Quorim::ServicesManagerEvents::ClearForTests();
        Quorim::Logging::DravLoggerSettings::SetInstance(nullptr);
    }

    // Written out, with no delayed write still running on the pool, before the folder is reused.
    void CloseStore() {
        store->Save();
        store.reset();
        rt::Pool().WaitIdle();
    }
    // The tests use the store right after this call, so its initialization has to finish at once
    // and not on a later frame.
    void OpenStore() {
        store = std::make_unique<DataCacheLocal>();
        ASSERT_TRUE(store->AsyncInit().IsCompletedSuccessfully());
    }
    // The new manager is constructed before the assignment destroys the old one, so for a moment
    // both exist over the same store. Restart() therefore drops the old one first.
    void Make(BatchOptions o) {
        manager = std::make_unique<Manager>(
            *store,
            [this](const Batch<std::string>& batch) -> rt::Task<BATCH_RESPONSE> {
                // The call is recorded before its outcome is chosen, so failing and unfinished
                // calls count as well. The attempts already include the current one: a first call
                // gives "a@1". Taking the front entry relies on the manager not passing on empty
                // batches.
                seen.push_back(batch.Items().front() + "@" + std::to_string(batch.Attempts()));
                // A pending source wins over fail, and fail wins over answer.
                if (pending) return pending->GetTask();
                if (fail) throw std::runtime_error("publisher down");
                return rt::Task<BATCH_RESPONSE>::FromResult(answer(batch));
            },
            o, "BatchTest");
    }
    void Make() { Make(options); }
    // The manager and the store dropped and made again over the same folder.
    void Restart() {
        manager.reset();
        CloseStore();
        OpenStore();
        Make();
    }
    void Add(std::initializer_list<const char*> entries) {
        for (const char* e : entries) manager->AddToBatch(e);
    }
    void FlushNow() {
        // The answers are ready, so the whole pass runs within the call.
        ASSERT_TRUE(manager->Flush().IsCompleted());
    }
    // Timers of this test's managers: the store's delayed file write is done first.
    size_t ManagerTimers() {
        store->Save();
        return env.clock().PendingTimers();
    }
    std::vector<std::string> StoredIds() { return store->GetObject<std::vector<std::string>>(kIdsKey); }
    // Reading also empties the record, so each check covers just the calls since the previous one.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }

    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    std::unique_ptr<DataCacheLocal> store;
    std::unique_ptr<Manager> manager;
    // Ten seconds between timed passes, an item limit of 2 and at most 100 batches. The limit of 2
    // lets three entries into a batch, because a batch at its limit still takes one more.
    BatchOptions options = BatchOptions::WithSizeAndTimeLimit(10, 2, "test", 100, 0);
    std::function<BATCH_RESPONSE(const Batch<std::string>&)> answer = [](const auto&) { return BATCH_RESPONSE::REMOVE; };
    // While set, processing calls return this source's unfinished task, which holds a pass open
    // until the test gives the result.
    std::optional<rt::TaskCompletionSource<BATCH_RESPONSE>> pending;
    bool fail = false;
    std::vector<std::string> seen;  // first entry "@" attempts, per call
};

TEST_F(BatchManagerTest, EntriesFillBatchesUpToTheLimitAndOneMore) {
    struct Case {
        uint32_t limit, maxBatches;
        int entries;
        std::vector<int> sizes;  // per stored batch, oldest first
        int discarded;
    };
    // With limit 2, entries one to three share a batch and the fourth opens another: {3, 1}. With
    // limit 1 and two batches allowed, four entries fill {2, 2} and the fifth would need a third
    // batch, so it is discarded. The maximum stops new batches only: the fourth entry still joins
    // the second batch.
    const Case cases[] = {
        {2, 100, 4, {3, 1}, 0},
        {0, 100, 3, {1, 1, 1}, 0},
        {0, 1, 2, {1}, 1},
        {1, 2, 5, {2, 2}, 1},
    };
    for (const Case& c : cases) {
        // Each case gets its own suffix, such as "test2_100", so its list starts empty although
        // the store is shared by the loop.
        Make(BatchOptions::WithSizeAndTimeLimit(10, c.limit, "test" + std::to_string(c.limit) + "_" + std::to_string(c.maxBatches),
                                                c.maxBatches, 0));
        // A discarded entry is recognised by the empty id that AddToBatch returns.
        int discarded = 0;
        for (int i = 0; i < c.entries; ++i)
            if (manager->AddToBatch("e" + std::to_string(i)).empty()) ++discarded;
        std::vector<int> sizes;
        for (const std::string& id :
             store->GetObject<std::vector<std::string>>("BatchManager_batches_test" + std::to_string(c.limit) + "_" +
                                                        std::to_string(c.maxBatches)))
            sizes.push_back(store->GetObject<Batch<std::string>>(id).Count());
        EXPECT_EQ(sizes, c.sizes) << "limit " << c.limit;
        EXPECT_EQ(discarded, c.discarded) << "limit " << c.limit;
        EXPECT_EQ(env.log().Contains("Max batches reached, entry discarded."), c.discarded > 0);
        // Without this a discard message from one case would still be found in the next.
        env.log().Clear();
    }
}

TEST_F(BatchManagerTest, StoredBatchHasItsEntriesIdAndAttempts) {
    Make();
    const std::string id = manager->AddToBatch("a");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Pins the exact text in the file: the batch sits inside a "value" object, and attempts stay 0
    // until a pass takes the batch.
    EXPECT_EQ(store->GetStringFromFile(id), "{\"value\":{\"itemsToBatch\":[\"a\"],\"id\":\"" + id + "\",\"attempts\":0}}");
    EXPECT_EQ(StoredIds(), std::vector<std::string>{id});
}

// Entries are appended to the stored text and attempts patched into it: the text stays the one the
// store writes for the whole batch, through added entries, passes and a restart.
TEST_F(BatchManagerTest, StoredTextIsTheWholeBatchAsTheStoreWritesIt) {
    // The texts cover what an append could get wrong: quotes, backslashes, a line break,
    // multi-byte characters, a control character, an empty entry and a slash.
    const std::vector<std::string> entries = {"plain", "quo\"te", "back\\slash", "new\nline", "\xc3\xbcn\xc3\xaf", "\x01", "", "</end>"};
    struct Expected {
        std::vector<std::string> items;
        int attempts = 0;
    };
    std::vector<std::pair<std::string, Expected>> batches;  // oldest first
    // The expected text is made by serializing a complete batch afresh, independently of how the
    // manager patched the stored one.
    const auto expectStored = [&](const std::string& when) {
        ASSERT_EQ(StoredIds().size(), batches.size()) << when;
        for (const auto& [id, e] : batches)
            EXPECT_EQ(store->GetStringFromFile(id),
                      rt::JsonUtility::ToJson(Quorim::DataCacheLocalNS::Cache<Batch<std::string>>(
                          Batch<std::string>(e.items, e.attempts, id))))
                << when;
    };
    Make();  // 3 entries per batch
    for (const std::string& entry : entries) {
        const std::string id = manager->AddToBatch(entry);
        // A new id shows that the manager opened another batch, so the expected list follows its
        // grouping instead of computing it again.
        if (batches.empty() || batches.back().first != id) batches.push_back({id, {}});
        batches.back().second.items.push_back(entry);
        expectStored("after adding " + entry);
    }
    // Eight entries at three per batch give 3, 3 and 2.
    ASSERT_EQ(batches.size(), 3u);
    // RETRY keeps the batches, so the attempts are the only part of the text a pass changes.
    answer = [](const auto&) { return BATCH_RESPONSE::RETRY; };
    FlushNow();
    for (auto& b : batches) b.second.attempts = 1;
    expectStored("after a pass");
    Restart();  // read back from the store, then written with the next attempt
    FlushNow();
    for (auto& b : batches) b.second.attempts = 2;
    expectStored("after a restart and a pass");
    // Three batches were visited in each of two passes.
    EXPECT_EQ(Take().size(), 6u);
}

TEST_F(BatchManagerTest, FlushVisitsNewestFirstAndFollowsTheAnswers) {
    options = BatchOptions::WithTimeLimitOnly(10, "test", 100, 0);  // one entry per batch
    Make();
    Add({"A", "B", "C"});
    answer = [](const Batch<std::string>& b) {
        return b.Items()[0] == "C" ? BATCH_RESPONSE::RETRY : BATCH_RESPONSE::STOP_PROCESSING_QUEUE;
    };
    FlushNow();
    // C is visited first and its RETRY lets the pass go on; B's answer ends it before A is
    // reached. All three stay stored, and the stopped call still counts as an attempt for B, which
    // is why the next pass shows B@2 beside A@1.
    EXPECT_EQ(Take(), (std::vector<std::string>{"C@1", "B@1"}));
    EXPECT_EQ(StoredIds().size(), 3u);

    answer = [](const Batch<std::string>& b) {
        return b.Items()[0] == "B" ? BATCH_RESPONSE::RETRY : BATCH_RESPONSE::REMOVE;
    };
    FlushNow();
    EXPECT_EQ(Take(), (std::vector<std::string>{"C@2", "B@2", "A@1"}));
    // REMOVE takes out C and A wherever they stand in the list, leaving B between them.
    ASSERT_EQ(StoredIds().size(), 1u);
    EXPECT_EQ(store->GetObject<Batch<std::string>>(StoredIds()[0]).Items()[0], "B");
}

TEST_F(BatchManagerTest, FailingProcessingKeepsTheBatchAndIsLogged) {
    Make();
    Add({"a"});
    fail = true;
    FlushNow();
    EXPECT_TRUE(env.log().Contains("publisher down"));
    fail = false;
    FlushNow();
    // An exception from the processing function works like RETRY: the batch stays, its attempt
    // counts, and the next pass hands it over again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a@1", "a@2"}));
    EXPECT_TRUE(StoredIds().empty());
}

TEST_F(BatchManagerTest, FailedPassIsLoggedAndTheNextOneRuns) {
    // A key the store holds as another type makes the read of that batch throw.
    store->SetObject("other", std::string("not a batch"));
    store->SetObject(kIdsKey, std::vector<std::string>{"other"});
    Make();
    Add({"a"});
    answer = [](const auto&) { return BATCH_RESPONSE::RETRY; };
    // The new batch is visited first and recorded as "a@1"; then the read of "other" throws and
    // ends the pass. The returned task still completes, as the failure is logged and not passed to
    // the caller.
    FlushNow();
    EXPECT_TRUE(env.log().Contains("Batch flush failed"));
    // This pass can run only if the failed one no longer counts as running; otherwise the call
    // would return without visiting anything.
    FlushNow();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a@1", "a@2"}));
}

TEST_F(BatchManagerTest, BatchesSurviveARestart) {
    Make();
    const std::string first = manager->AddToBatch("a");
    manager->AddToBatch("b");
    Restart();
    // No open batch after a restart: the next entry opens a new one.
    const std::string second = manager->AddToBatch("c");
    EXPECT_NE(second, first);
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{first, second}));
    FlushNow();
    // Only two calls for three entries: "b" shares the batch of "a", and a call is recorded by its
    // front entry.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c@1", "a@1"}));
    // A second restart shows that the removal reached the files and not just the store's memory.
    Restart();
    EXPECT_TRUE(StoredIds().empty());
    EXPECT_FALSE(store->HasDataKey(first));
}

TEST_F(BatchManagerTest, MissingOrEmptyBatchesAreDroppedUnseen) {
    // One listed id has no stored batch and the other has a batch without entries. Both leave the
    // list without a call to the processing function.
    store->SetObject(kIdsKey, std::vector<std::string>{"missing", "empty"});
    store->SetObject("empty", Batch<std::string>({}, 0, "empty"));
    Make();
    FlushNow();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(StoredIds().empty());
    EXPECT_FALSE(store->HasDataKey("empty"));
}

TEST_F(BatchManagerTest, FlushDuringAPassStartsNothing) {
    Make();
    Add({"a"});
    pending.emplace();
    auto first = manager->Flush();
    EXPECT_FALSE(first.IsCompleted());
    // An entry added meanwhile opens a new batch, visited by the next pass only.
    manager->AddToBatch("b");
    // A call made during a pass completes at once without waiting for that pass, so its completion
    // does not mean that the batches were processed.
    EXPECT_TRUE(manager->Flush().IsCompleted());
    EXPECT_EQ(seen.size(), 1u);
    // Had "b" joined the batch being processed, for which there was room, this REMOVE would have
    // deleted it unseen.
    pending->SetResult(BATCH_RESPONSE::REMOVE);
    // The pass resumes on the frame after the result is set, not inside SetResult.
    env.Frame();
    EXPECT_TRUE(first.IsCompleted());
    // Cleared so that the next pass takes its answer from the function again.
    pending.reset();
    FlushNow();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_TRUE(StoredIds().empty());
}

TEST_F(BatchManagerTest, TimerIsArmedByTheFirstFlush) {
    Make();
    Add({"a"});
    env.clock().Advance(30);
    EXPECT_TRUE(Take().empty());  // no timer before the first flush
    answer = [](const auto&) { return BATCH_RESPONSE::RETRY; };
    FlushNow();
    // The flush above gives the one call seen at 9.9 seconds; the timed pass comes at 10, and the
    // next 20 seconds bring two more.
    env.clock().Advance(9.9);
    EXPECT_EQ(Take().size(), 1u);
    env.clock().Advance(0.1);
    EXPECT_EQ(Take(), std::vector<std::string>{"a@2"});
    env.clock().Advance(20);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a@3", "a@4"}));
    EXPECT_EQ(ManagerTimers(), 1u);  // one armed timer, never more
}

TEST_F(BatchManagerTest, FocusLossFlushesAndHoldsTheTimer) {
    Make();
    Add({"a"});
    answer = [](const auto&) { return BATCH_RESPONSE::RETRY; };
    // Nothing has flushed before, so this pass also arms the timer. Its ticks at 10, 20 and 30
    // seconds fall into the time without focus, and the one at 40 is the first to flush again.
    env.world().SetFocus(false);
    EXPECT_EQ(Take(), std::vector<std::string>{"a@1"});
    env.clock().Advance(30);  // the timer runs on without flushing while focus is lost
    EXPECT_TRUE(Take().empty());
    env.world().SetFocus(true);  // a gain starts nothing
    EXPECT_TRUE(Take().empty());
    env.clock().Advance(10);
    EXPECT_EQ(Take(), std::vector<std::string>{"a@2"});
}

TEST_F(BatchManagerTest, ServicesStartOrFailureFlushes) {
    Make();
    Add({"a", "b"});
    answer = [](const auto&) { return BATCH_RESPONSE::RETRY; };
    Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
    Quorim::ServicesManagerEvents::InvokeOnServicesInitializationFailed();
    // Both entries share one batch, so the two calls stand for one pass per event: a failed start
    // of the services flushes just as a successful one does.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a@1", "a@2"}));
}

TEST_F(BatchManagerTest, SizeOnlyManagerArmsNoTimer) {
    // Without a time limit the time frame is 0, which leaves the flush with no timer to arm.
    Make(BatchOptions::WithSizeLimitOnly(5, "test", 100, 0));
    Add({"a"});
    answer = [](const auto&) { return BATCH_RESPONSE::RETRY; };
    FlushNow();
    EXPECT_EQ(ManagerTimers(), 0u);
    env.clock().Advance(1000);
    EXPECT_EQ(Take(), std::vector<std::string>{"a@1"});
}

TEST_F(BatchManagerTest, DisposedManagerFlushesNoMore) {
    Make();
    Add({"a"});
    answer = [](const auto&) { return BATCH_RESPONSE::RETRY; };
    FlushNow();  // arms the timer
    // Drops the call of the arming flush, so that the empty check at the end covers what happens
    // after Dispose.
    Take();
    manager->Dispose();
    EXPECT_EQ(ManagerTimers(), 0u);
    // Every way to start a pass is tried in turn: the timer, focus loss, the services event and a
    // direct call, which still returns a completed task so that callers can wait on it.
    env.clock().Advance(30);
    env.world().SetFocus(false);
    Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
    EXPECT_TRUE(manager->Flush().IsCompleted());
    EXPECT_TRUE(Take().empty());
}

TEST_F(BatchManagerTest, OlderListsAreTakenOver) {
    const Batch<std::string> b1({"x"}, 2, "b1"), b2({"y"}, 0, "b2"), b3({"z"}, 1, "b3");
    // The older form keeps whole batches in two lists under their own keys, where the current one
    // stores each batch under its id.
    store->SetObject("OnProcessBatchestest", std::vector<Batch<std::string>>{b1, b2});
    store->SetObject("FailedBatchestest", std::vector<Batch<std::string>>{b3});
    Make();
    // The list of batches in process comes before the failed ones, with ids and attempts kept.
    // Both old keys are then removed, so a later start does not take them over twice.
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{"b1", "b2", "b3"}));
    EXPECT_EQ(store->GetObject<Batch<std::string>>("b1").Attempts(), 2);
    EXPECT_FALSE(store->HasDataKey("OnProcessBatchestest"));
    EXPECT_FALSE(store->HasDataKey("FailedBatchestest"));
    FlushNow();
    // The newest-first walk begins with b3, and counting goes on from the stored attempts: b1 had
    // 2, so its call shows x@3.
    EXPECT_EQ(Take(), (std::vector<std::string>{"z@2", "y@1", "x@3"}));
}

TEST_F(BatchManagerTest, ProcessingFunctionIsRequired) {
    try {
        // The missing function is refused at construction, before any entry can be stored, and not
        // at the first pass.
        Manager m(*store, nullptr, options, "BatchTest");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "No processBatchFunction has been provided");
    }
}

TEST(BatchOptionsTest, FactoriesValidateAndClamp) {
    // Values above the maximum are lowered without an error: 300 seconds become 90 and 100000
    // batches become 50000, while 60 items are within the range and stay.
    const BatchOptions o = BatchOptions::WithSizeAndTimeLimit(300, 60, "s", 100000, 5);
    EXPECT_EQ(o.TimeFrameInSeconds(), 90);
    EXPECT_EQ(o.ItemsLimitPerBatch(), 60);
    EXPECT_EQ(o.MaxBatchesToKeep(), 50000);
    EXPECT_EQ(o.DataCacheSuffix(), "s");
    // The factories for a single limit set the other to 0, which means one entry per batch or no
    // timer.
    EXPECT_EQ(BatchOptions::WithTimeLimitOnly(30, "s", 10, 0).ItemsLimitPerBatch(), 0);
    EXPECT_EQ(BatchOptions::WithSizeLimitOnly(7, "s", 10, 0).TimeFrameInSeconds(), 0);

    struct Bad {
        uint32_t time, items;
        const char* suffix;
        const char* message;
    };
    // The limits are checked before the suffix: the second case breaks both rules and gets the
    // message about the limits, so the suffix message needs a valid limit, as in the third.
    for (const Bad& b : {Bad{0, 0, "s", "Either a time or items limit must be used to use the BatchManager."},
                         Bad{0, 0, "", "Either a time or items limit must be used to use the BatchManager."},
                         Bad{5, 0, "", "You must provide a non null nor empty string"}}) {
        try {
            BatchOptions::WithSizeAndTimeLimit(b.time, b.items, b.suffix, 10, 0);
            ADD_FAILURE() << "no error for " << b.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), b.message);
        }
    }
}

}  // namespace
