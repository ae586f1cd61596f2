// The own pipeline end to end, against the scripted publish services: events in batches, their
// retries, what a restart or a kill leaves, the staff copy and the user properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <regex>
#include <set>

#include "pipeline_fixture.h"
#include "platform/engine/atomic_file.h"
#include "support/guarded.h"
#include "support/writer_gate.h"

namespace Quorim::Analytics::Tests {
namespace {

using Answer = test_support::PubSubTestBackend::Answer;
constexpr const char* kUserEvents = "user_events";
constexpr const char* kStaff = "user_events_quorimers";
constexpr const char* kProperties = "user_properties";

using test_support::WriterGate;

class PipelineBatchesTest : public PipelineTest {
protected:
    size_t KeptBatches(const std::string& suffix) {
        return store_->GetObject<std::vector<std::string>>("BatchManager_batches_" + suffix).size();
    }
    bool NothingKept() {
        return KeptBatches(zr::ZurorororizUserEventsController::SUFFIX) == 0 &&
               KeptBatches(zr::ZurorororizAdRevenueController::SUFFIX) == 0 &&
               KeptBatches(zr::ZurorororizConversionEventsController::SUFFIX) == 0;
    }
    // A launch: the hub, the pipeline started first, then the end of start-up; settled once the
    // launch's own events are published. Returns the user-events batches sent so far.
    size_t Launch() {
        StartHub();
        StartProvider();
        EndStartup();
        SettleUntil([&] { return provider_->Client()->IsTokenValid() && NothingKept(); }, 60);
        return backend_.Batches(kUserEvents).size();
    }
    // Sends `count` events "level_end" with "n" = 0, 1, ...; gives their record ids.
    std::vector<std::string> SendEvents(int count) {
        const size_t before = events_.size();
        for (int i = 0; i < count; ++i) hub_->SendEvent("level_end", 1, Params({{"n", i}}).get());
        time_.Pump();
        std::vector<std::string> ids;
        for (size_t i = before; i < events_.size(); ++i) ids.push_back(events_[i]->Id);
        EXPECT_EQ(ids.size(), static_cast<size_t>(count));
        return ids;
    }
    std::vector<std::string> SentIds(const std::string& topic, size_t fromBatch = 0) {
        std::vector<std::string> ids;
        const auto batches = backend_.Batches(topic);
        for (size_t i = fromBatch; i < batches.size(); ++i) ids.insert(ids.end(), batches[i].begin(), batches[i].end());
        return ids;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(PipelineBatchesTest, EventsGoOutInBatchesOf61NewestFirstWithTheirExactMessages) {
    const size_t before = Launch();
    const auto ids = SendEvents(130);
    Settle(4);
    EXPECT_EQ(backend_.Batches(kUserEvents).size(), before);  // gathered for the batching interval
    SettleUntil([&] { return NothingKept(); });

    const auto batches = backend_.Batches(kUserEvents);
    ASSERT_EQ(batches.size(), before + 3);
    using Ids = std::vector<std::string>;
    EXPECT_EQ(batches[before], Ids(ids.begin() + 122, ids.end()));
    EXPECT_EQ(batches[before + 1], Ids(ids.begin() + 61, ids.begin() + 122));
    EXPECT_EQ(batches[before + 2], Ids(ids.begin(), ids.begin() + 61));
    EXPECT_TRUE(backend_.Messages(kStaff).empty());

    // One message exactly: its data (keys backwards) and its attributes.
    const auto messages = backend_.Messages(kUserEvents);
    const auto it = std::find_if(messages.begin(), messages.end(), [&](const auto& m) { return m.data.value("id", "") == ids[125]; });
    ASSERT_NE(it, messages.end());
    const std::regex date(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{4})");
    std::vector<std::string> dataKeys;
    for (const auto& [k, v] : it->data.items()) dataKeys.push_back(k);
    EXPECT_EQ(dataKeys, (std::vector<std::string>{"date", "internet_status", "platform", "app_build", "app_version",
                                                  "session_number", "session_id", "app_slug", "user_id", "value",
                                                  "name", "id", "is_fresh_install", "system_session_id", "occurence", "n"}));
    EXPECT_EQ(it->data["n"], "125");
    EXPECT_EQ(it->data["name"], "level_end");
    EXPECT_EQ(it->data["value"], "1");
    EXPECT_EQ(it->data["platform"], "android");
    EXPECT_EQ(it->data["app_slug"], "vaultro-race");
    EXPECT_EQ(it->data["user_id"], zr::ZurorororizEventsController::defaultUserId);
    EXPECT_EQ(it->data["session_id"], zr::ZurorororizEventsController::temporarySessionId);
    EXPECT_TRUE(std::regex_match(it->data["date"].get<std::string>(), date));
    EXPECT_EQ(it->attributes.dump(),
              nlohmann::ordered_json({{"name", "level_end"}, {"app_slug", "vaultro-race"}, {"app_version", "1.14.0"},
                                      {"app_build", "8"}, {"platform", "android"}, {"is_quorimer", "False"},
                                      {"varnok_version", "2025.2.0"}, {"id", ids[125]}, {"date", it->attributes["date"]}})
                  .dump());
    EXPECT_TRUE(backend_.Rejections().empty());
}

TEST_F(PipelineBatchesTest, AFailedBatchIsSentAgainThrough500sAndTimeOutsWithTheSameIds) {
    const size_t before = Launch();
    const size_t requests = backend_.PublishRequests(kUserEvents);
    const size_t tokens = backend_.TokenRequests();
    backend_.ScriptPublish(kUserEvents, {{500}, {200, true}, {503}, {200, false, true}});
    const auto ids = SendEvents(3);
    SettleUntil([&] { return NothingKept(); }, 120);
    EXPECT_EQ(backend_.PublishRequests(kUserEvents), requests + 5);
    // Stored by a server whose answer named no message: sent again, with the same ids.
    auto twice = ids;
    twice.insert(twice.end(), ids.begin(), ids.end());
    EXPECT_EQ(SentIds(kUserEvents, before), twice);
    EXPECT_EQ(backend_.TokenRequests(), tokens);
    const auto errors = log_.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Failed to send message to Pub/Sub. [ProtocolError][500]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Failed to send message to Pub/Sub. [ConnectionError]"), std::string::npos) << errors[1];
    EXPECT_NE(errors[3].find("acknowledged 0 of 3 messages"), std::string::npos) << errors[3];
    for (const auto& e : errors) EXPECT_EQ(e.find("level_end"), std::string::npos) << "the body is not logged: " << e;
    ExpectNoSecretInLog();
}

TEST_F(PipelineBatchesTest, TheTokenLoopBacksOffAndA401KeepsTheToken) {
    backend_.ScriptToken({{500}, {500}});
    zr::PubSubClient client(&dates_, Online(), zr::PubSubClient::UNLIMITED_RETRIES);
    // The first publish sends nothing and starts one token loop; a second one starts no other.
    auto first = client.PushMessage("{}", zr::ZurorororizEventsController::PublishEventsUrl());
    auto second = client.PushMessage("{}", zr::ZurorororizEventsController::PublishEventsUrl());
    EXPECT_EQ(first.Result(), zr::PUB_SUB_RESPONSE::GLOBAL_RETRYABLE_FAILURE);
    EXPECT_EQ(second.Result(), zr::PUB_SUB_RESPONSE::GLOBAL_RETRYABLE_FAILURE);
    SettleUntil([&] { return backend_.TokenRequests() == 1 && !zr::InFlightRequests::Any(); });
    // Attempts at once, 200 ms later, then 300 ms (x1.5) later.
    Settle(0.15);
    EXPECT_EQ(backend_.TokenRequests(), 1u);
    SettleUntil([&] { return backend_.TokenRequests() == 2; }, 0.1, 0.01);
    Settle(0.25);
    EXPECT_EQ(backend_.TokenRequests(), 2u);
    SettleUntil([&] { return !client.CurrentToken().AccessToken.empty(); }, 0.1, 0.01);
    EXPECT_EQ(backend_.TokenRequests(), 3u);
    EXPECT_FALSE(client.IsRetrievingToken());

    // A 401 leaves the token in use; the next publish carries it again.
    backend_.ScriptPublish(kUserEvents, {{401}});
    const std::string body = R"({"messages":[{"attributes":{"a":"1"},"data":"e30="}]})";
    auto refused = client.PushMessage(body, zr::ZurorororizEventsController::PublishEventsUrl());
    SettleUntil([&] { return refused.IsCompleted(); });
    EXPECT_EQ(refused.Result(), zr::PUB_SUB_RESPONSE::LOCAL_RETRYABLE_FAILURE);
    auto accepted = client.PushMessage(body, zr::ZurorororizEventsController::PublishEventsUrl());
    SettleUntil([&] { return accepted.IsCompleted(); });
    EXPECT_EQ(accepted.Result(), zr::PUB_SUB_RESPONSE::SUCCESS);
    EXPECT_EQ(backend_.server.Requests().back().Header("Authorization"), "Bearer token-1");
    EXPECT_EQ(backend_.TokenRequests(), 3u);

    // Offline with a valid token: nothing goes out.
    online_ = false;
    const size_t sent = backend_.server.RequestCount();
    auto offline = client.PushMessage(body, zr::ZurorororizEventsController::PublishEventsUrl());
    SettleUntil([&] { return offline.IsCompleted(); });
    EXPECT_EQ(offline.Result(), zr::PUB_SUB_RESPONSE::GLOBAL_RETRYABLE_FAILURE);
    EXPECT_EQ(backend_.server.RequestCount(), sent);
    ExpectNoSecretInLog();
}

TEST_F(PipelineBatchesTest, ATokenWith59SecondsLeftIsRefreshedAndOneWith60IsUsed) {
    zr::PubSubClient client(&dates_, Online(), zr::PubSubClient::UNLIMITED_RETRIES);
    auto fetched = client.FetchToken();
    SettleUntil([&] { return fetched.IsCompleted(); });
    const std::int64_t expiry = client.CurrentToken().TokenExpiration;
    time_.Advance(static_cast<double>(expiry - 60 - dates_.TimestampSecondsUtc()));
    EXPECT_TRUE(client.IsTokenValid());
    time_.Advance(1);
    EXPECT_FALSE(client.IsTokenValid());
    SettleUntil([&] { return client.IsTokenValid(); }, 5);
    EXPECT_EQ(client.CurrentToken().AccessToken, "token-2");
}

TEST_F(PipelineBatchesTest, ARefusedBatchIsDroppedAfterTheSetCountAndKeptWithoutOne) {
    for (std::uint32_t limit : {0u, 3u}) {
        SCOPED_TRACE(limit);
        config_->maxRefusedBatchAttempts = limit;
        Launch();
        const size_t before = backend_.PublishRequests(kUserEvents);
        backend_.ScriptPublish(kUserEvents, {{400}, {400}, {429}, {400}, {400}});
        SendEvents(2);
        Settle(5.5 * 4);  // four flushes
        EXPECT_EQ(backend_.PublishRequests(kUserEvents), before + 4);
        // The 429 does not count as a refusal: the limit of 3 is reached at the fourth attempt.
        EXPECT_EQ(KeptBatches(zr::ZurorororizUserEventsController::SUFFIX), limit == 0 ? 1u : 0u);
        EXPECT_EQ(log_.Contains("Dropped a batch of 2 events refused with [400] after 4 attempts"), limit != 0);
        RestartAll([&] { online_ = true; });
        log_.Clear();
    }
}

TEST_F(PipelineBatchesTest, KeptBatchesAreSentAfterARestart) {
    Launch();
    online_ = false;
    const auto ids = SendEvents(70);
    Settle(12);
    EXPECT_EQ(KeptBatches(zr::ZurorororizUserEventsController::SUFFIX), 2u);
    const size_t before = backend_.Batches(kUserEvents).size();

    RestartAll([&] { online_ = true; });
    Launch();
    const auto sent = SentIds(kUserEvents, before);
    for (const auto& id : ids) EXPECT_EQ(std::count(sent.begin(), sent.end(), id), 1) << id;
}

TEST_F(PipelineBatchesTest, AKillBetweenSendAndAnswerLosesNothingAndARestartResendsOnlyWhatWasNotAnswered) {
    const size_t before = Launch();
    backend_.ScriptPublish(kUserEvents, {{200, true}});
    // Written on the server's thread, read here.
    test_support::Guarded<std::string> atSend;
    backend_.OnPublishReceived([&](const std::string& topic) {
        if (topic == kUserEvents && atSend.Get().empty()) atSend.Set(SnapshotDisk());
    });
    const auto ids = SendEvents(5);
    SettleUntil([&] { return !atSend.Get().empty() && !zr::InFlightRequests::Any(); });
    backend_.OnPublishReceived(nullptr);

    // The run is killed while the request awaits its answer: the next one sends the batch again.
    RestartAll([&] { RestoreDisk(atSend.Get()); });
    Launch();
    const auto sent = SentIds(kUserEvents, before);
    for (const auto& id : ids) EXPECT_EQ(std::count(sent.begin(), sent.end(), id), 1) << id;

    // Killed once everything was answered: nothing of it goes out again.
    const std::string answered = SnapshotDisk();
    const size_t afterAnswers = backend_.Batches(kUserEvents).size();
    RestartAll([&] { RestoreDisk(answered); });
    Launch();
    const auto again = SentIds(kUserEvents, afterAnswers);
    for (const auto& id : ids) EXPECT_EQ(std::count(again.begin(), again.end(), id), 0) << id;
}

// A batch goes out only once its group is on disk: while the store's writer is held at its first
// write, the batch is counted and waiting but no request leaves; released, it goes out, and a kill
// at that moment finds it kept with the attempt it was sent as and every record.
TEST_F(PipelineBatchesTest, ABatchGoesOutOnlyOnceItIsOnDisk) {
    Launch();
    const size_t before = backend_.Batches(kUserEvents).size();
    WriterGate gate;
    test_support::Guarded<std::string> atSend;  // written on the server's thread
    backend_.OnPublishReceived([&](const std::string& topic) {
        if (topic == kUserEvents && atSend.Get().empty()) atSend.Set(SnapshotDisk());
    });

    // An ad revenue event is sent at once: the pass runs within these pumps, with no time moving.
    hub_->SendAdEvent("ad_revenue", "max", 0.02, "USD", "net", "unit", "end_panel");
    for (int i = 0; i < 5; ++i) time_.Pump();
    const auto kept = store_->GetObject<std::vector<std::string>>(std::string("BatchManager_batches_") +
                                                                  zr::ZurorororizAdRevenueController::SUFFIX);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(store_->GetStringFromFile(kept[0]).find("\"attempts\":1}"), std::string::npos);
    EXPECT_FALSE(zr::InFlightRequests::Any());
    EXPECT_EQ(backend_.Batches(kUserEvents).size(), before);

    gate.Open();
    SettleUntil([&] { return backend_.Batches(kUserEvents).size() == before + 1 && !atSend.Get().empty(); }, 5);
    backend_.OnPublishReceived(nullptr);

    RestartAll([&] { RestoreDisk(atSend.Get()); });
    const auto restored = store_->GetObject<std::vector<std::string>>(std::string("BatchManager_batches_") +
                                                                      zr::ZurorororizAdRevenueController::SUFFIX);
    ASSERT_EQ(restored, kept);
    const std::string text = store_->GetStringFromFile(kept[0]);
    EXPECT_NE(text.find("\"attempts\":1}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"ad_revenue\""), std::string::npos) << text;
    // The text is the one the typed writer gives for the whole batch.
    using Stored = DataCacheLocalNS::Cache<BatchProcessor::Batch<zr::AnalyticsEvent>>;
    EXPECT_EQ(rt::JsonUtility::ToJson(rt::JsonUtility::FromJson<Stored>(text)), text);
}

// A pass that cannot send (offline) does not wait for the disk: no group is awaited, so a frame
// clock goes on while the writer is held, and the attempt is still kept.
TEST_F(PipelineBatchesTest, APassThatCannotSendAwaitsNoGroup) {
    Launch();
    online_ = false;
    const size_t before = backend_.Batches(kUserEvents).size();
    {
        WriterGate gate;
        hub_->SendAdEvent("ad_revenue", "max", 0.02, "USD", "net", "unit", "end_panel");
        for (int i = 0; i < 5; ++i) {
            time_.Pump();
            EXPECT_TRUE(DataCacheLocalNS::DataCacheLocal::WaitForAwaitedGroups(0)) << "pump " << i;
        }
    }
    store_->WaitForGroups();
    const auto kept = store_->GetObject<std::vector<std::string>>(std::string("BatchManager_batches_") +
                                                                  zr::ZurorororizAdRevenueController::SUFFIX);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(store_->GetStringFromFile(kept[0]).find("\"attempts\":1}"), std::string::npos);
    EXPECT_EQ(backend_.Batches(kUserEvents).size(), before);
}

// An event is kept once the store's group that holds it is on disk (no flush, no timer needed).
TEST_F(PipelineBatchesTest, AnEventHandedOverIsOnDiskOnceItsGroupIsWritten) {
    Launch();
    online_ = false;
    const auto ids = SendEvents(3);
    store_->WaitForGroups();
    const std::string atHandOver = SnapshotDisk();  // what a kill now leaves
    RestartAll([&] {
        RestoreDisk(atHandOver);
        online_ = true;
    });
    const size_t before = backend_.Batches(kUserEvents).size();
    Launch();
    const auto sent = SentIds(kUserEvents, before);
    for (const auto& id : ids) EXPECT_GE(std::count(sent.begin(), sent.end(), id), 1) << id;
}

TEST_F(PipelineBatchesTest, AStaffDeviceAlsoPublishesEachBatchToTheStaffTopic) {
    IsQuorimUserStatic::SetIsQuorimUser(true);
    const size_t before = Launch();
    backend_.ScriptPublish(kUserEvents, {{500}});
    const auto ids = SendEvents(2);
    // The staff copies are not awaited by the batch and may arrive in any order, start-up events' too.
    const auto staffCopies = [&] {
        const auto staff = backend_.Batches(kStaff);
        return std::count(staff.begin(), staff.end(), ids);
    };
    SettleUntil([&] { return NothingKept() && staffCopies() >= 2 && !zr::InFlightRequests::Any(); });
    // The retried batch goes to the staff topic again; its outcome never decides the batch's fate.
    EXPECT_EQ(SentIds(kUserEvents, before), ids);
    EXPECT_EQ(staffCopies(), 2);
    for (const auto& m : backend_.Messages(kStaff)) EXPECT_EQ(m.attributes["is_quorimer"], "True");

    IsQuorimUserStatic::SetIsQuorimUser(false);
    const size_t userBefore = backend_.Batches(kUserEvents).size();
    const auto later = SendEvents(1);
    SettleUntil([&] { return NothingKept() && !zr::InFlightRequests::Any(); });
    EXPECT_EQ(backend_.Batches(kUserEvents).size(), userBefore + 1);
    for (const auto& batch : backend_.Batches(kStaff))
        EXPECT_EQ(std::count(batch.begin(), batch.end(), later[0]), 0);
}

TEST_F(PipelineBatchesTest, AdRevenueAndEarlyEventsGoOutAtOnce) {
    StartHub();
    hub_->SendEvent("early_one");
    time_.Pump();
    StartProvider();
    SettleUntil([&] { return !backend_.Messages(kUserEvents).empty(); }, 2);
    EXPECT_EQ(backend_.Messages(kUserEvents).front().data["is_early_event"], "true");
    EndStartup();
    SettleUntil([&] { return NothingKept(); });

    const size_t before = backend_.Batches(kUserEvents).size();
    hub_->SendAdEvent("ad_revenue", "max", 0.02, "USD", "net", "unit", "end_panel");
    SettleUntil([&] { return backend_.Batches(kUserEvents).size() == before + 1; }, 1);
    EXPECT_EQ(backend_.Messages(kUserEvents).back().data["name"], "ad_revenue");
}

TEST_F(PipelineBatchesTest, UserPropertiesArePublishedWholeWhenTheyChange) {
    Launch();
    SettleUntil([&] { return !backend_.Messages(kProperties).empty(); }, 10);
    const size_t first = backend_.PublishRequests(kProperties);

    hub_->SetUserProperty("Favourite Track", "Paris");
    SettleUntil([&] { return backend_.PublishRequests(kProperties) == first + 1; }, 10);
    const auto message = backend_.Messages(kProperties).back();
    EXPECT_EQ(backend_.server.Requests().back().body.find(R"({"messages":[{"attributes":)"), 0u);
    EXPECT_EQ(message.data["favourite_track"], "Paris");
    for (const char* key : {"install_date", "install_version", "platform", "device_model", "device_memory_mb",
                            "os_version", "install_mode", "current_version", "user_id", "app_slug"})
        EXPECT_TRUE(message.data.contains(key)) << key;
    EXPECT_EQ(message.data["install_version"], "1.14.0");
    EXPECT_FALSE(message.data.contains("name"));
    EXPECT_FALSE(message.data.contains("id"));
    for (const char* key : {"install_date", "install_version", "app_slug", "app_version", "app_build", "platform",
                            "is_quorimer", "varnok_version"})
        EXPECT_TRUE(message.attributes.contains(key)) << key;

    // The same value again: nothing saved, nothing sent.
    hub_->SetUserProperty("Favourite Track", "Paris");
    Settle(11);
    EXPECT_EQ(backend_.PublishRequests(kProperties), first + 1);

    // Offline: tried every 5 s until one goes through.
    online_ = false;
    hub_->SetUserProperty("level", 3);
    Settle(12);
    EXPECT_EQ(backend_.PublishRequests(kProperties), first + 1);
    online_ = true;
    Settle(5.1);
    EXPECT_EQ(backend_.PublishRequests(kProperties), first + 2);
    EXPECT_EQ(backend_.Messages(kProperties).back().data["level"], "3");
    Settle(11);
    EXPECT_EQ(backend_.PublishRequests(kProperties), first + 2);
}

// Offline, the properties' flusher retries every 5 s and the batches wait for the network: the
// messages are built once per change of what they carry, not once per try, and what finally goes
// out carries the latest values (the staff flag is one of the device's fields).
TEST_F(PipelineBatchesTest, RetriesWhileOfflineBuildNoMessageAgain) {
    Launch();
    SettleUntil([&] { return !backend_.Messages(kProperties).empty(); }, 10);
    const size_t sentProperties = backend_.PublishRequests(kProperties);
    const size_t sentBatches = backend_.Batches(kUserEvents).size();

    online_ = false;
    const size_t before = zr::ZurorororizController::MessagesBuilt();
    hub_->SetUserProperty("level", 3);
    SendEvents(5);
    Settle(21);  // four tries of the properties, four passes over the batches
    EXPECT_EQ(zr::ZurorororizController::MessagesBuilt(), before + 1);

    online_ = true;
    SettleUntil([&] { return backend_.PublishRequests(kProperties) > sentProperties && NothingKept(); }, 15);
    EXPECT_EQ(backend_.PublishRequests(kProperties), sentProperties + 1);
    EXPECT_EQ(backend_.Messages(kProperties).back().data["level"], "3");
    EXPECT_EQ(backend_.Batches(kUserEvents).size(), sentBatches + 1);
    EXPECT_EQ(backend_.Batches(kUserEvents).back().size(), 5u);

    // The staff flag is one of the record's device fields: a change of it alone builds anew.
    online_ = false;
    hub_->SetUserProperty("level", 4);
    Settle(6);
    const size_t afterLevel = zr::ZurorororizController::MessagesBuilt();
    IsQuorimUserStatic::SetIsQuorimUser(true);
    Settle(11);
    EXPECT_EQ(zr::ZurorororizController::MessagesBuilt(), afterLevel + 1);
    online_ = true;
    SettleUntil([&] { return backend_.PublishRequests(kProperties) == sentProperties + 2; }, 10);
    EXPECT_EQ(backend_.Messages(kProperties).back().data["level"], "4");
    EXPECT_EQ(backend_.Messages(kProperties).back().attributes["is_quorimer"], "True");
}

TEST_F(PipelineBatchesTest, TheStartupEventRetriesEvery3sUntilItsFirstSuccess) {
    StartHub();
    zr::ZurorororizUserEventsController controller("StartupTestBatches", *store_, nullptr, Online(), *config_);
    online_ = false;
    zr::ZurorororizEventsController::SendDummyEvent();
    Settle(9);
    EXPECT_EQ(backend_.PublishRequests(kUserEvents), 0u);
    online_ = true;
    SettleUntil([&] { return backend_.PublishRequests(kUserEvents) == 1; }, 3.5);
    Settle(10);
    EXPECT_EQ(backend_.PublishRequests(kUserEvents), 1u);
    const auto m = backend_.Messages(kUserEvents).front();
    EXPECT_EQ(m.attributes["name"], "temporary_user_id_attribution");
    std::vector<std::string> keys;
    for (const auto& [k, v] : m.data.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "app_slug", "app_version", "app_build", "platform", "date", "id",
                                              "is_quorimer", "system_session_id", "user_id", "is_fresh_install",
                                              "session_id", "system_device_id", "session_number"}));
    EXPECT_EQ(m.data["session_id"], zr::ZurorororizEventsController::temporarySessionId);
    EXPECT_EQ(m.data["session_number"], "0");
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
