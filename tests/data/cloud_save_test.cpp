// The cloud save against the development backend: uploads after the quiet window, the merge under
// each authority, a reinstall's restore, server patches applied once, failed uploads (500, a closed
// answer, a time-out) and a run killed between the local write and its upload.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "analytics/analytics_types.h"
#include "analytics/identifiers/analytics_user_id_service.h"
#include "analytics/session/session_records.h"
#include "analytics/session/session_tracker_service.h"
#include "data/online/cloud/data_cache_patcher.h"
#include "tests/data/cloud_save_fixture.h"

namespace cloud_test {
namespace {

using Quorim::OnlineDataAuthorityType;
using Quorim::ServiceStatus;

class CloudSaveTest : public CloudSaveFixture {};

TEST_F(CloudSaveTest, ChangedKeysGoUpTogetherAfterTheQuietWindow) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("stage", 4, true);
    cache->SetFloat("speed", 1.5f, true);
    cache->SetStringInFile("records", "{\"best\":12}", true, false);
    cache->SetInt("local_only", 9, false);
    EXPECT_EQ(cache->Controller()->DirtyKeys().size(), 3u);
    const int before = Server().RequestCount();
    env.clock().Advance(10);  // inside the quiet window: nothing sent yet
    rt::MainQueue().RunUntilIdle();
    EXPECT_EQ(Server().RequestCount(), before);
    SettleUploads();
    EXPECT_EQ(Server().RequestCount(), before + 1);  // one request for all three
    EXPECT_EQ(Remote("stage"), "4");
    EXPECT_EQ(Remote("speed"), "1.5");
    EXPECT_EQ(Remote("records"), "{\"best\":12}");
    EXPECT_FALSE(Remote("local_only"));
    // An equal value marks nothing.
    cache->SetInt("stage", 4, true, true);
    EXPECT_TRUE(cache->Controller()->DirtyKeys().empty());
    // A deleted key goes up without a value, which removes it on the server.
    cache->DeleteKey("records", false, true);
    SettleUploads();
    EXPECT_FALSE(Remote("records"));
}

TEST_F(CloudSaveTest, AReinstallRestoresTheCloudCopyKeepingKinds) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    const std::string account = Account();
    cache->SetInt("stage", 7, true);
    cache->SetFloat("whole_float", 3.0f, true);
    cache->SetLong("big", 9'999'999'999LL, true);
    cache->SetStringInFile("records", "[1,2]", true, false);
    Settle(cache->SaveAndUpload());
    EXPECT_EQ(Remote("whole_float"), "3");

    Reinstall();
    auto result = Launch();
    ASSERT_EQ(result->status, ServiceStatus::SUCCESS) << result->GetLogFriendlyDetails();
    EXPECT_EQ(Account(), account);
    EXPECT_TRUE(cache->IsReinstall());
    EXPECT_EQ(cache->GetInt("stage"), 7);
    EXPECT_EQ(cache->GetFloat("whole_float", -1), 3.0f);  // came back as an integer entry
    EXPECT_EQ(cache->GetLong("big", -1), 9'999'999'999LL);
    EXPECT_EQ(cache->GetStringFromFile("records", ""), "[1,2]");
}

enum class KeyEntry { None, Server, CustomWithoutComparer, CustomTakesRemote, CustomKeepsLocal };

struct MergeCase {
    const char* name;
    OnlineDataAuthorityType authority;
    KeyEntry entry;  // a per-key entry for "coins"
    int expected;
};

// A game's comparer: answers as it was made to and notes what it was asked.
class FixedComparer : public Quorim::AKeyComparer {
public:
    explicit FixedComparer(bool keepRemote) : keepRemote_(keepRemote) {}
    bool ShouldKeepRemote(const std::string& localValue, const std::string& remoteValue) override {
        asked = localValue + "|" + remoteValue;
        return keepRemote_;
    }
    std::string asked;

private:
    bool keepRemote_;
};

class MergeTest : public CloudSaveFixture, public testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, RemoteValueWinsOnlyUnderServerAuthority) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("coins", 7, true);
    SettleUploads();
    PutRemote("coins", "5");
    PutRemote("fresh_key", "{\"a\":1}");
    config->AuthorityType = GetParam().authority;
    using Quorim::OverrideAuthorityType;
    std::shared_ptr<FixedComparer> comparer;
    switch (GetParam().entry) {
        case KeyEntry::None: break;
        case KeyEntry::Server: config->GameKeyComparers.push_back({"coins", OverrideAuthorityType::SERVER_AUTHORITY, nullptr, false}); break;
        case KeyEntry::CustomWithoutComparer:
            config->GameKeyComparers.push_back({"coins", OverrideAuthorityType::CUSTOM_AUTHORITY, nullptr, false});
            break;
        case KeyEntry::CustomTakesRemote:
        case KeyEntry::CustomKeepsLocal:
            comparer = std::make_shared<FixedComparer>(GetParam().entry == KeyEntry::CustomTakesRemote);
            config->GameKeyComparers.push_back({"coins", OverrideAuthorityType::CUSTOM_AUTHORITY, comparer, false});
            break;
    }
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(cache->GetInt("coins"), GetParam().expected);
    EXPECT_EQ(cache->GetStringFromFile("fresh_key", ""), "{\"a\":1}");  // absent locally: taken always
    if (comparer) {
        EXPECT_EQ(comparer->asked, "7|5");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Authorities, MergeTest,
    testing::Values(MergeCase{"client", OnlineDataAuthorityType::CLIENT_AUTHORITY, KeyEntry::None, 7},
                    MergeCase{"server", OnlineDataAuthorityType::SERVER_AUTHORITY, KeyEntry::None, 5},
                    MergeCase{"keyOverride", OnlineDataAuthorityType::CLIENT_AUTHORITY, KeyEntry::Server, 5},
                    MergeCase{"customWithoutComparer", OnlineDataAuthorityType::SERVER_AUTHORITY, KeyEntry::CustomWithoutComparer, 5},
                    MergeCase{"customTakesRemote", OnlineDataAuthorityType::CLIENT_AUTHORITY, KeyEntry::CustomTakesRemote, 5},
                    MergeCase{"customKeepsLocal", OnlineDataAuthorityType::SERVER_AUTHORITY, KeyEntry::CustomKeepsLocal, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// The wire carries texts only; a merged key that exists locally keeps its kind.
TEST_F(CloudSaveTest, AMergedKeyKeepsItsLocalKind) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetFloat("speed", 2.5f, true);
    cache->SetLong("big", 9'999'999'999LL, true);
    SettleUploads();
    PutRemote("speed", "3");
    PutRemote("big", "12345678901");
    config->AuthorityType = OnlineDataAuthorityType::SERVER_AUTHORITY;
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(local->GetFloat("speed", -1), 3.0f);  // still a float entry
    EXPECT_EQ(local->GetInt("speed", -7), -7);
    EXPECT_EQ(local->GetLong("big", -1), 12'345'678'901LL);  // still a 64-bit value
    EXPECT_EQ(local->GetStringFromFile("big", "<none>"), "<none>");
}

struct RewriteCase {
    const char* name;
    std::function<void(DataCache&)> write;  // after the key was deleted, before the upload
    const char* expected;
};

class RewriteTest : public CloudSaveFixture, public testing::WithParamInterface<RewriteCase> {};

TEST_P(RewriteTest, AKeyDeletedAndWrittenAgainGoesUpWithItsNewValue) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("coins", 3, true, true);
    SettleUploads();
    cache->DeleteKey("coins", false, false);  // marked with the integer kind
    GetParam().write(*cache);
    ASSERT_EQ(cache->Controller()->DirtyKeys().size(), 1u);
    SettleUploads();
    EXPECT_EQ(Remote("coins"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RewriteTest,
    testing::Values(RewriteCase{"asText", [](DataCache& c) { c.SetStringInFile("coins", "many", true, false); }, "many"},
                    RewriteCase{"asFloat", [](DataCache& c) { c.SetFloat("coins", 2.5f, true); }, "2.5"},
                    RewriteCase{"asLong", [](DataCache& c) { c.SetLong("coins", 9'999'999'999LL, true); }, "9999999999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudSaveTest, AFirstStartWithoutTheServerFailsUnderClientAuthority) {
    auto result = Launch(false);
    EXPECT_EQ(result->status, ServiceStatus::FAILURE);
}

TEST_F(CloudSaveTest, PatchesApplyOnceInTimestampOrderAndNeverTouchTheLogin) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    const std::string token = Quorim::PlayerSession::GetToken();
    auto queue = [&](const nlohmann::json& patch) {
        auto res = PostAsPlayer("/players-data/patches", nlohmann::json{{"entityId", EntityId()}, {"patch", patch}}.dump());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    };
    queue({{"patchId", "late"}, {"timestamp", 2'000'000'000'000LL}, {"data", {{{"dataKey", "coins"}, {"data", "50"}}}}});
    queue({{"patchId", "early"}, {"timestamp", 1'997'000'000'000LL},
           {"data",
            {{{"dataKey", "coins"}, {"data", "10"}},
             {{"dataKey", "QuorimAuthToken"}, {"data", "stolen"}},
             {{"dataKey", Quorim::DataCacheController::DIRTY_KEYS_CACHE_KEY}, {"data", "broken"}}}}});
    queue({{"patchId", "broken"}, {"timestamp", 1}});  // no data list
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(cache->GetInt("coins"), 50);
    EXPECT_EQ(Quorim::PlayerSession::GetToken(), token);
    auto applied = cache->GetObject<std::vector<std::string>>(Quorim::DataCachePatcher::CLIENT_APPLIED_PATCHES_CACHE_KEY);
    // The malformed patch is reported and refused on this device; the server never hears it applied.
    EXPECT_EQ(applied, (std::vector<std::string>{"early", "late"}));
    EXPECT_TRUE(env.log().Contains("Skipping malformed patch 'broken'"));
    EXPECT_EQ(local->GetObject<std::vector<std::string>>(Quorim::DataCachePatcher::CLIENT_REFUSED_PATCHES_CACHE_KEY),
              std::vector<std::string>{"broken"});
    EXPECT_EQ(cache->Controller()->DirtyKeys().size(), 2u);  // coins and the applied list: the stored list stays whole
    EXPECT_NE(cache->GetStringFromFile(Quorim::DataCacheController::DIRTY_KEYS_CACHE_KEY, "").find("\"coins\""), std::string::npos);
    SettleUploads();
    EXPECT_EQ(Remote("coins"), "50");
    const auto appliedRemote = Remote(Quorim::DataCachePatcher::CLIENT_APPLIED_PATCHES_CACHE_KEY);
    ASSERT_TRUE(appliedRemote);
    EXPECT_EQ(appliedRemote->find("broken"), std::string::npos);
    EXPECT_FALSE(Remote(Quorim::DataCachePatcher::CLIENT_REFUSED_PATCHES_CACHE_KEY));

    cache->SetInt("coins", 3, true);
    SettleUploads();
    env.log().Clear();
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(cache->GetInt("coins"), 3);  // not applied again
    EXPECT_FALSE(env.log().Contains("Skipping malformed patch"));  // nor refused again
    EXPECT_TRUE(cache->Controller()->DirtyKeys().empty());
    EXPECT_EQ(cache->GetNonAcknowledgedPatches().size(), 2u);
    cache->AcknowledgePatch(cache->GetNonAcknowledgedPatches().front());
    EXPECT_EQ(cache->GetNonAcknowledgedPatches().size(), 1u);
}

// An upload held by the server while the game writes on: its success forgets only the keys it
// carried with the values it carried, so every key written meanwhile goes up with the next upload,
// whatever started either of them. An upload-now write made meanwhile goes up as soon as the held
// upload ends, without a quiet window.
TEST_F(CloudSaveTest, KeysWrittenWhileAnUploadIsOutGoUpWithTheNextOne) {
    const struct Case {
        const char* name;
        bool secondWriteNow;
    } cases[] = {{"later", false}, {"now", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = std::string(c.name) + ".a", b = std::string(c.name) + ".b";
        ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
        SettleUploads();
        // Per upload: the keys it sent, then what the server and the dirty list hold at its end.
        std::vector<std::string> uploads;
        cache->Controller()->OnUploaded = [&](int keys) {
            uploads.push_back(std::to_string(keys) + " sent, a=" + Remote(a).value_or("none") + ", b=" + Remote(b).value_or("none") +
                              ", " + std::to_string(cache->Controller()->DirtyKeys().size()) + " left");
        };
        Server().Faults().Set("POST", "/players-data/bulk", dev_backend::Fault{0, "", 0.5, false, 1});
        cache->SetInt(a, 1, true, true);
        SettleUntil([&] { return cache->Controller()->UploadInFlight(); });
        cache->SetInt(a, 2, true);
        cache->SetInt(b, 5, true, c.secondWriteNow);
        // Without virtual time for the upload-now case; after the quiet window otherwise.
        SettleUntil([&] { return uploads.size() == 2; }, 0.1, c.secondWriteNow ? 0 : 600);
        EXPECT_EQ(uploads, (std::vector<std::string>{"1 sent, a=1, b=none, 2 left", "2 sent, a=2, b=5, 0 left"}));
        EXPECT_TRUE(local->GetObject<std::vector<Quorim::DirtyKey>>(Quorim::DataCacheController::DIRTY_KEYS_CACHE_KEY, {}, true).empty());
        Reinstall();
    }
}

struct UploadFault {
    const char* name;
    const char* rule;
};

class UploadFaultTest : public CloudSaveFixture, public testing::WithParamInterface<UploadFault> {};

TEST_P(UploadFaultTest, AFailedUploadKeepsItsKeysAndALaterOneSendsThem) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->Api()->Timeout = 1;
    cache->SetInt("coins", 1, true, true);
    SettleUploads();
    auto [route, fault] = dev_backend::FaultTable::Parse(GetParam().rule);
    Server().Faults().Set(route.first, route.second, fault);
    cache->SetInt("coins", 2, true);
    cache->SetStringInFile("records", "r2", true, false);
    auto first = cache->Controller()->PerformSave();
    EXPECT_FALSE(Settle(first));
    EXPECT_EQ(cache->Controller()->DirtyKeys().size(), 2u);
    // Each side holds the old or the new value, never another.
    const auto remote = Remote("coins");
    EXPECT_TRUE(remote == "1" || remote == "2");
    EXPECT_EQ(cache->GetInt("coins"), 2);
    Server().Faults().Clear();
    SettleUploads();  // the retry after a new quiet window
    EXPECT_EQ(Remote("coins"), "2");
    EXPECT_EQ(Remote("records"), "r2");
}

TEST_P(UploadFaultTest, AFailedUploadThenAKillSendsThePendingKeysAtTheNextStart) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->Api()->Timeout = 1;
    cache->SetInt("coins", 1, true, true);
    SettleUploads();
    auto [route, fault] = dev_backend::FaultTable::Parse(GetParam().rule);
    Server().Faults().Set(route.first, route.second, fault);
    cache->SetInt("coins", 2, true);
    EXPECT_FALSE(Settle(cache->Controller()->PerformSave()));
    const std::string account = Account();
    EndRun();  // killed before the retry
    Server().Faults().Clear();
    const auto between = Remote("coins", account);
    EXPECT_TRUE(between == "1" || between == "2");
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(cache->GetInt("coins"), 2);
    SettleUploads();
    EXPECT_EQ(Remote("coins"), "2");
}

INSTANTIATE_TEST_SUITE_P(Faults, UploadFaultTest,
                         testing::Values(UploadFault{"status500", "POST /players-data/bulk status=500 count=1"},
                                         UploadFault{"closedMidAnswer", "POST /players-data/bulk close count=1"},
                                         UploadFault{"timeOut", "POST /players-data/bulk delay=1.5 count=1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An upload whose answer comes after its client is gone: the late answer touches nothing of the
// client (the sanitizer build sees any touch) and fails the call as a disposed request; the upload
// itself is not cut short.
TEST_F(CloudSaveTest, AClientDestroyedWithAnUploadInFlightLeavesTheLateAnswerHarmless) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    SettleUploads();  // the service's own uploads are done: the slow answer below is this client's
    Server().Faults().Set("POST", "/players-data/bulk", dev_backend::Fault{0, "", 0.5, false, 1});
    auto client = std::make_unique<Quorim::DataCacheAPIClient>(nullptr, 5, EntityId());
    Quorim::UpsertPlayerDataParams params;
    params.entityId = EntityId();
    params.items.push_back({"coins", "5"});
    auto upload = client->UpsertPlayerData(params);
    ASSERT_FALSE(upload.IsCompleted());
    client.reset();
    SettleUntil([&] { return upload.IsCompleted(); });
    ASSERT_TRUE(upload.IsFaulted());
    try {
        std::rethrow_exception(upload.Exception());
    } catch (const Quorim::DravApiV2Error& e) {
        EXPECT_NE(std::string(e.what()).find("has been disposed"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Remote("coins"), "5");
}

// The same when the run ends (the service reset, the controller and its client destroyed) with the
// controller's upload in flight: the late answer touches neither, and the keys stay pending for
// the next start.
TEST_F(CloudSaveTest, ARunEndedWithAnUploadInFlightLeavesTheLateAnswerHarmless) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("coins", 1, true, true);
    SettleUploads();
    Server().Faults().Set("POST", "/players-data/bulk", dev_backend::Fault{0, "", 0.5, false, 1});
    cache->SetInt("coins", 2, true);
    auto upload = cache->Controller()->PerformSave();
    ASSERT_FALSE(upload.IsCompleted());
    ASSERT_GT(engine::WebRequest::TransfersInFlight(), 0);
    const std::string account = Account();
    EndRun();
    SettleUntil([&] { return upload.IsCompleted(); });
    EXPECT_FALSE(upload.Result());
    EXPECT_EQ(Remote("coins", account), "2");  // it reached the server; only its answer was dropped
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(cache->GetInt("coins"), 2);
    SettleUploads();  // not confirmed, so the next start sends it again
    EXPECT_EQ(Remote("coins"), "2");
}

TEST_F(CloudSaveTest, ARunKilledBeforeTheUploadSendsThePendingKeysAtTheNextStart) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    cache->SetInt("coins", 1, true, true);
    SettleUploads();
    cache->SetInt("coins", 8, true);  // written locally; the quiet window never ends in this run
    const std::string account = Account();
    EndRun();
    EXPECT_EQ(Remote("coins", account), "1");
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(cache->GetInt("coins"), 8);  // the merge kept the local value
    SettleUploads();
    EXPECT_EQ(Remote("coins"), "8");
}

TEST_F(CloudSaveTest, SnapshotsLeaveTheLoginOutAndRestoreByText) {
    ASSERT_EQ(Launch()->status, ServiceStatus::SUCCESS);
    const std::string token = Quorim::PlayerSession::GetToken();
    const std::string user = local->GetStringFromFile("QuorimAuthUser", "");
    ASSERT_NE(user.find(Account()), std::string::npos);
    local->SetString("QuorimAuthID", "older-form-id");
    cache->SetInt("stage", 2, false);
    const std::string snapshot = cache->GetSnapshot();
    EXPECT_EQ(snapshot.find(token), std::string::npos);
    EXPECT_EQ(snapshot.find("QuorimAuthToken"), std::string::npos);
    cache->RestoreFromSnapshot(
        R"({"items":[{"data_key":"a","data":"12"},{"data_key":"b","data":"1.5"},{"data_key":"c","data":"1e40"},)"
        R"({"data_key":"d","data":"9999999999"},{"data_key":"e","data":"abc"},{"data_key":"QuorimAuthToken","data":"other"}]})");
    EXPECT_EQ(Quorim::PlayerSession::GetToken(), token);
    EXPECT_EQ(cache->GetStringFromFile("QuorimAuthToken", "<none>"), "<none>");  // a snapshot brings no login
    // Each login string keeps its value and its store.
    EXPECT_EQ(local->GetStringFromFile("QuorimAuthUser", ""), user);
    EXPECT_EQ(local->GetString("QuorimAuthUser", "<none>"), "<none>");
    EXPECT_EQ(local->GetString("QuorimAuthID", ""), "older-form-id");
    EXPECT_EQ(local->GetStringFromFile("QuorimAuthID", "<none>"), "<none>");
    EXPECT_FALSE(cache->HasDataKey("stage"));
    EXPECT_EQ(cache->GetInt("a"), 12);
    EXPECT_EQ(cache->GetFloat("b"), 1.5f);
    EXPECT_EQ(cache->GetStringFromFile("c", ""), "1e40");
    EXPECT_EQ(cache->GetLong("d"), 9'999'999'999LL);
    EXPECT_EQ(cache->GetStringFromFile("e", ""), "abc");
    EXPECT_THROW(cache->RestoreFromSnapshot("not json"), std::exception);
    EXPECT_EQ(cache->GetInt("a"), 12);
}

}  // namespace
}  // namespace cloud_test

namespace cloud_test {
namespace {

class AnalyticsUserIdTest : public CloudSaveFixture {
protected:
    std::string StartUserId() {
        auto service = std::make_shared<Quorim::Analytics::AnalyticsUserIdService>();
        auto record = testsupport::RegisterService(service, false);
        EXPECT_EQ(Settle(record->InitializeService(-1))->status, Quorim::ServiceStatus::SUCCESS);
        return service->UserId;
    }
};

TEST_F(AnalyticsUserIdTest, SettledOncePerInstallAndBackAfterAReinstall) {
    ASSERT_EQ(Launch()->status, Quorim::ServiceStatus::SUCCESS);
    const std::string account = Account();
    EXPECT_EQ(StartUserId(), account);
    SettleUploads();
    EXPECT_EQ(Remote(Quorim::Analytics::AnalyticsUserIdService::USER_ID_KEY), account);
    // A stored id wins over every other source.
    cache->SetStringInFile(Quorim::Analytics::AnalyticsUserIdService::LEGACY_USER_ID_KEY, "legacy", false, false);
    ASSERT_EQ(Launch()->status, Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(StartUserId(), account);

    Reinstall();
    ASSERT_EQ(Launch()->status, Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(cache->GetStringFromFile(Quorim::Analytics::AnalyticsUserIdService::USER_ID_KEY, ""), account);
    cache->DeleteKey(Quorim::Analytics::AnalyticsUserIdService::USER_ID_KEY, true, false);
    cache->SetStringInFile(Quorim::Analytics::AnalyticsUserIdService::LEGACY_USER_ID_KEY, "legacy", false, false);
    EXPECT_EQ(StartUserId(), "legacy");  // without a stored id the legacy one comes first
}

}  // namespace
}  // namespace cloud_test

namespace cloud_test {
namespace {

class SessionReinstallTest : public CloudSaveFixture {
protected:
    SessionReinstallTest() { Quorim::RegisterAnalyticsTypes(); }
    std::shared_ptr<Quorim::Analytics::PlayerStaticData> StartTracker() {
        Quorim::Analytics::SessionTrackerService tracker;
        Quorim::Analytics::SessionTrackerService::Dependencies deps;
        deps.dataCache = local.get();
        deps.cloud = cache.get();
        tracker.UseDependencies(deps);
        EXPECT_EQ(Settle(tracker.AsyncInit())->status, Quorim::ServiceStatus::SUCCESS);
        tracker.ResetService();
        return tracker.GetPlayerStaticData();
    }
};

TEST_F(SessionReinstallTest, TheRecordsComeBackAndTheReinstallIsCounted) {
    ASSERT_EQ(Launch()->status, Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(StartTracker()->installCount, 0);
    Settle(cache->SaveAndUpload());
    ASSERT_TRUE(Remote(Quorim::Analytics::PlayerActivity::KEY));
    Reinstall();
    ASSERT_EQ(Launch()->status, Quorim::ServiceStatus::SUCCESS);
    ASSERT_TRUE(cache->IsReinstall());
    EXPECT_EQ(StartTracker()->installCount, 1);
    Settle(cache->SaveAndUpload());
    auto activity = cache->GetObject<std::shared_ptr<Quorim::Analytics::PlayerActivity>>(Quorim::Analytics::PlayerActivity::KEY, nullptr);
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->nbSessions, 2);  // the first install's session came back with the record
    // A start that is not a reinstall counts nothing.
    ASSERT_EQ(Launch()->status, Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(StartTracker()->installCount, 1);
}

}  // namespace
}  // namespace cloud_test
