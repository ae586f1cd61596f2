// The hub: delivery order and fields, early copies, the ready gate, persistence, threads.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "analytics/center/analytics_debug_subscriber.h"
#include "analytics/center/analytics_init_reports.h"
#include "analytics_fixture.h"
#include "platform/runtime/task_errors.h"
#include "services/logging/drav_logger.h"
#include "services/logging/drav_logger_settings.h"

namespace Quorim::Analytics::Tests {
namespace {

// Sends records through the hub and checks what its subscribers receive, in which order and with
// which fields. StartHub leaves the gate closed, so records wait in their queues until EndStartup
// or a failed start; StartOpenHub gives a hub that is already past start-up. Delivered records
// land in events_, ads_, conversions_ and properties_, early copies in early_. Restart begins a
// new run over the same stored data, which is how the persistence tests see what an earlier run
// left behind.
class HubTest : public AnalyticsTest {};

TEST_F(HubTest, DeliversInsideTheCallWithContextFieldsAndIdLast) {
    auto& hub = StartOpenHub();
    hub.AddEventContextSetter("Second", [](AnalyticsObject& r) {
        ParametersListExtensions::AddParameter(r.Parameters, "Ctx B", "b", MODE::KEEP_NEW);
    });
    hub.AddEventContextSetter("First", [](AnalyticsObject& r) {
        ParametersListExtensions::AddParameter(r.Parameters, "ctx_a", "a", MODE::KEEP_NEW);
        r.Attributes.push_back({"Attr", "x"});
    });
    // Replacing a setter keeps its place: "Second" still runs first.
    hub.AddEventContextSetter("Second", [](AnalyticsObject& r) {
        ParametersListExtensions::AddParameter(r.Parameters, "Ctx B", "b2", MODE::KEEP_NEW);
    });
    // A null value is dropped from the delivered event while an empty text stays, so "gone" is
    // missing from the key list below and "empty" is in it.
    auto dict = Params({{"Score", 12}, {"gone", rt::Value()}, {"empty", ""}});
    hub.SendEvent("Game Over", 2, dict.get());
    ASSERT_EQ(events_.size(), 1u);
    const UserEvent& e = *events_[0];
    EXPECT_EQ(e.Key, "game_over");
    EXPECT_EQ(e.EventValue, 2);
    // The order is the caller's parameters, the record's own fields, the context fields in setter
    // order, then "id", which normalisation appends.
    EXPECT_EQ(Keys(e.Parameters), (std::vector<std::string>{"score", "empty", "occurence", "system_session_id",
                                                             "is_fresh_install", "ctx_b", "ctx_a", "id"}));
    EXPECT_EQ(Param(e, "ctx_b"), "b2");
    EXPECT_EQ(Param(e, "id"), e.Id);
    EXPECT_EQ(e.Attributes, (AnalyticsParameters{{"Attr", "x"}}));
    EXPECT_TRUE(early_.empty());  // sent after start-up: no early copy
}

TEST_F(HubTest, EarlyEventIsCopiedMarkedAndDeliveredLaterWithTheSameId) {
    // Both values of the staff flag are tried because it shows up only on the early copy, as
    // "is_quorimer"; the event delivered later has neither mark.
    for (bool staff : {false, true}) {
        SCOPED_TRACE(staff);
        IsQuorimUserStatic::SetIsQuorimUser(staff);
        auto& hub = StartHub();
        // Emptied so that the size check below counts the copy of "Level Up" alone, not copies
        // made by the start or the previous round.
        early_.clear();
        hub.SendEvent("Level Up", 1, Params({{"Level", 4}}).get());
        ASSERT_EQ(early_.size(), 1u);
        const UserEvent& copy = *early_[0];
        EXPECT_EQ(copy.Key, "level_up");
        EXPECT_TRUE(copy.HasBeenNormalized);
        EXPECT_EQ(Param(copy, "is_early_event"), "true");
        EXPECT_EQ(Param(copy, "is_quorimer"), staff ? "true" : "false");
        EXPECT_EQ(Keys(copy.Parameters).back(), "id");
        // The hub keeps the very same record it handed to the early subscribers: the pointers are
        // compared, not the contents.
        EXPECT_EQ(hub.EarlyUserEvents().back(), early_[0]);
        std::vector<std::string> none;
        ASSERT_EQ(EventNames(), none);  // the registry has not finished start-up

        EndStartup();
        // session_start was queued when the hub started, ahead of "Level Up", and the queue keeps
        // that order when the gate opens.
        ASSERT_EQ(EventNames(), (std::vector<std::string>{"session_start", "level_up"}));
        const UserEvent& e = *events_[1];
        // The shared id is what ties an early copy to the event delivered later.
        EXPECT_EQ(e.Id, copy.Id);
        EXPECT_EQ(Param(e, "is_early_event"), "<absent>");
        EXPECT_EQ(Param(e, "is_quorimer"), "<absent>");
        EXPECT_EQ(Param(events_[0]->Key == "session_start" ? *events_[0] : e, "session_start_reason"), "game launched");
        // The gate of this run is open now; the next round needs a new run to send before start-up
        // ends.
        Restart();
    }
}

TEST_F(HubTest, FailedStartupAlsoOpensTheGate) {
    StartHub();
    // The status is set before the callback is raised, so a handler that reads it already sees
    // FAILED.
    ServicesManager::Instance().Status = ServicesLocatorStatus::FAILED;
    ServicesManagerEvents::InvokeOnServicesInitializationFailed();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"session_start"}));
}

TEST_F(HubTest, GateHoldsForFocusAndTheHoldsPresentWhenItReturns) {
    auto& hub = StartOpenHub();
    // A hold taken with focus delays nothing.
    auto early = hub.AddLock();
    hub.SendEvent("a");
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"a"}));

    // Losing focus closes the gate, so "b" is queued instead of delivered inside the call.
    SessionEvents::TriggerFocusChanged(false);
    hub.SendEvent("b");
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"a"}));
    // Taken while focus is away, so it is among the holds that the return of focus has to wait
    // for.
    auto ad = hub.AddLock();
    // From here the gate waits for both holds, including "early", which delayed nothing while the
    // game had focus.
    SessionEvents::TriggerFocusChanged(true);
    hub.SendEvent("c");  // waits behind the held ones
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"a"}));
    // One of two holds is gone; "early" still keeps the gate closed.
    hub.RemoveLock(ad);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"a"}));
    hub.RemoveLock(early);
    // The held records go out through the main queue, so it has to be pumped before they are
    // checked. lose_focus and gain_focus stand where the focus changes happened, around "b" and
    // before "c".
    time_.Pump();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"a", "lose_focus", "b", "gain_focus", "c"}));
    // A hold can be removed once; a second removal with the same token throws.
    EXPECT_THROW(hub.RemoveLock(ad), rt::InvalidOperationException);
}

// Holds count only from a return of focus. With no focus change reported yet, "x" is delivered
// inside the call although a hold is in place.
TEST_F(HubTest, BeforeAnyFocusReportOnlyStartupIsWaitedFor) {
    auto& hub = StartOpenHub();
    auto hold = hub.AddLock();
    hub.SendEvent("x");
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"x"}));
    hub.RemoveLock(hold);
}

TEST_F(HubTest, AllKindsGoThroughTheirQueuesAndEventSetters) {
    auto& hub = StartOpenHub();
    hub.AddEventContextSetter("Ctx", [](AnalyticsObject& r) {
        ParametersListExtensions::AddParameter(r.Parameters, "ctx", 1, MODE::KEEP_NEW);
    });
    hub.SendAdEvent("Ad Revenue", "max", 0.5, "EUR", "net", "unit", "home");
    // The conversion record has a fixed key, "sent_conversion_event"; "purchase" is kept as its
    // event name and is not used as the key.
    hub.SendConversionEvent("tok", "purchase");
    ASSERT_EQ(ads_.size(), 1u);
    ASSERT_EQ(conversions_.size(), 1u);
    EXPECT_EQ(ads_[0]->Key, "ad_revenue");
    EXPECT_EQ(ads_[0]->Placement, "home");
    // Setters added for events also run on ad records, not just on user events.
    EXPECT_EQ(Param(*ads_[0], "ctx"), "1");
    EXPECT_EQ(conversions_[0]->Key, "sent_conversion_event");
    EXPECT_EQ(Keys(conversions_[0]->Parameters).back(), "id");
}

TEST_F(HubTest, ThrowingSubscriberKeepsTheRecordForTheNextStart) {
    auto& hub = StartOpenHub();
    bool fail = true;
    // The fixture's own recorder still gets the purchase, so the event counts as seen here even
    // though its delivery failed and it stays stored.
    hub.OnEvent.Add([&](const auto& e) {
        if (fail && e->Key == "purchase") throw std::runtime_error("subscriber down");
    });
    hub.SendEvent("purchase", 5);
    hub.SendEvent("after");
    // The exception does not reach the caller of SendEvent and does not stop the record behind it.
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"purchase", "after"}));
    const std::string id = events_[0]->Id;
    const std::string stored = StoredText(AnalyticsService::PENDING_USER_EVENTS_KEY);
    // rfind with position 0 matches only at the start of the text, so this pins the first stored
    // record and the order of its fields.
    EXPECT_EQ(stored.rfind("{\"value\":[{\"_key\":\"purchase\",\"_parameters\":[{\"_key\":\"occurence\",\"_value\":\"1\"}", 0),
              0u)
        << stored;
    EXPECT_NE(stored.find("\"_id\":\"" + id + "\""), std::string::npos);
    // The record had been normalised before the subscriber threw and is saved in that state. The
    // closing brackets after it show that it is the last in the list; together with the check of
    // the start, it is the sole one.
    EXPECT_NE(stored.find("\"_hasBeenNormalized\":true,\"_eventValue\":5}]}"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("after"), std::string::npos);

    fail = false;
    Restart();
    auto& next = StartHub();
    next.SendEvent("new one");
    EndStartup();
    // The stored purchase is queued before anything the new run sends, so it comes ahead of
    // session_start.
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"purchase", "session_start", "new_one"}));
    // The id survives storage, so a receiver can recognise a second delivery of the same event.
    EXPECT_EQ(events_[0]->Id, id);
    EXPECT_EQ(events_[0]->EventValue, 5);
    ASSERT_FALSE(early_.empty());
    EXPECT_EQ(early_[0]->Id, id);  // stored events get early copies too
    // Once delivery succeeds the stored list is empty again, so a third run would not send the
    // purchase.
    EXPECT_EQ(StoredText(AnalyticsService::PENDING_USER_EVENTS_KEY), "{\"value\":[]}");
}

TEST_F(HubTest, ThrowingContextSetterKeepsTheRecordUnnormalised) {
    auto& hub = StartOpenHub();
    hub.AddEventContextSetter("Broken", [](AnalyticsObject& r) {
        // Setters see the key as it was sent, because they run before normalisation; a test for
        // "bad_one" would not match here.
        if (r.Key == "Bad One") throw std::runtime_error("setter down");
    });
    hub.SendEvent("Bad One");
    hub.SendEvent("good");
    // A record whose setter throws is not delivered at all, but the one behind it still is.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"good"}));
    const std::string stored = StoredText(AnalyticsService::PENDING_USER_EVENTS_KEY);
    // Saved with its original name and the flag false, so the record is still marked as needing
    // normalisation when it is read back.
    EXPECT_NE(stored.find("\"_key\":\"Bad One\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"_hasBeenNormalized\":false"), std::string::npos);
}

TEST_F(HubTest, ResetClosesTheGateAndDropsEventSettersOnly) {
    auto& hub = StartOpenHub();
    hub.AddEventContextSetter("E", [](AnalyticsObject& r) {
        ParametersListExtensions::AddParameter(r.Parameters, "e", 1, MODE::KEEP_NEW);
    });
    hub.AddUserPropertyContextSetter("U", [](AnalyticsObject& r) {
        ParametersListExtensions::AddParameter(r.Attributes, "u", 1, MODE::KEEP_NEW);
    });
    hub.ResetService();
    // Puts the registry back into start-up, so the hub has to wait for it again; the two records
    // below are accepted and queued, not lost.
    ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZING;
    hub.SendEvent("after reset");
    hub.SetUserProperty("p", 1);
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(properties_.empty());
    // Starting again queues session_start behind "after reset", which explains the order below.
    hub.AsyncInit();
    EndStartup();
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"after_reset", "session_start"}));
    // The event setter went with the reset, while the user property setter below is still in force
    // and adds "u".
    EXPECT_EQ(Param(*events_[0], "e"), "<absent>");
    ASSERT_EQ(properties_.size(), 1u);
    EXPECT_EQ(properties_[0]->Attributes, (AnalyticsParameters{{"u", "1"}}));
}

TEST_F(HubTest, PooledDictionaryReusedAtOnceLeavesTheSentRecordAlone) {
    // The gate is kept closed so that both records sit in the queue while the dictionary they were
    // built from is changed.
    auto& hub = StartHub();
    auto dict = AnalyticsService::ParamDictPool().GetOne();
    dict->insert_or_assign("item", "sword");
    hub.SendEvent("buy", 1, dict.get());
    AnalyticsService::ParamDictPool().ReturnOne(dict);
    auto again = AnalyticsService::ParamDictPool().GetOne();
    EXPECT_EQ(again, dict);  // the very same dictionary, cleared
    again->insert_or_assign("item", "shield");
    hub.SendEvent("buy", 1, again.get());
    // Changes the dictionary after the second send. The event still says "shield", so SendEvent
    // must have copied the values before it returned.
    again->insert_or_assign("item", "changed after the call");
    EndStartup();
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"session_start", "buy", "buy"}));
    EXPECT_EQ(Param(*events_[1], "item"), "sword");
    EXPECT_EQ(Param(*events_[2], "item"), "shield");
}

TEST_F(HubTest, DeliveredRecordsOutliveTheHubAndThePools) {
    std::shared_ptr<const UserEvent> kept;
    {
        auto& hub = StartOpenHub();
        // Keeps a shared pointer to the delivered record past the life of the hub that made it.
        hub.OnEvent.Add([&](const auto& e) { kept = e; });
        hub.SendEvent("kept", 1, Params({{"k", "v"}}).get());
        hub_.reset();
    }
    // Churns both pools with the same key "k". If the kept record or its contents had gone back
    // for reuse, one of these 50 rounds could overwrite its "v" with a number.
    for (int i = 0; i < 50; ++i) {
        auto d = AnalyticsService::ParamDictPool().GetOne();
        d->insert_or_assign("k", i);
        UserEvent::GetOne("churn", 1, d.get());
        AnalyticsService::ParamDictPool().ReturnOne(d);
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Key, "kept");
    EXPECT_EQ(Param(*kept, "k"), "v");
}

TEST_F(HubTest, PoolThreadCallsDeliverInOrderOnTheMainThread) {
    auto& hub = StartOpenHub();
    // Atomic because the setter and the subscriber would write it from the worker thread if they
    // ran there.
    std::atomic<bool> offMain{false};
    hub.AddEventContextSetter("Where", [&](AnalyticsObject&) {
        if (!rt::MainQueue().IsMainThread()) offMain = true;
    });
    hub.OnEvent.Add([&](const auto&) {
        if (!rt::MainQueue().IsMainThread()) offMain = true;
    });
    std::thread worker([&] {
        for (int i = 0; i < 40; ++i) {
            // Each round takes its dictionary from the pool and gives it back right after the
            // send, so the delivered values below also depend on SendEvent having copied them.
            auto d = AnalyticsService::ParamDictPool().GetOne();
            d->insert_or_assign("n", i);
            hub.SendEvent("tick", 1, d.get());
            AnalyticsService::ParamDictPool().ReturnOne(d);
        }
        hub.SetUserProperty("from worker", 7);
    });
    // The main thread is blocked here, so main-queue work cannot have run yet; anything in events_
    // after the join would have been delivered on the worker.
    worker.join();
    EXPECT_TRUE(events_.empty());  // nothing ran on the worker
    time_.Pump();
    ASSERT_EQ(events_.size(), 40u);
    // Event i must carry n = i, which checks that the order of the 40 calls is kept as well as
    // their number.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Param(*events_[i], "n"), std::to_string(i));
    EXPECT_FALSE(offMain);
    ASSERT_EQ(properties_.size(), 1u);
    EXPECT_EQ(Param(*properties_[0], "from_worker"), "7");
}

TEST_F(HubTest, StartupReportsGoThroughTheInstalledInterfaces) {
    // Puts the implementations behind the two static interfaces used below; they are cleared at
    // the end so that they do not reach later tests.
    AnalyticsInitReports::Install();
    IServicesInitAnalytics& reports = IServicesInitAnalytics::Instance();
    EXPECT_TRUE(reports.IsFreshInstall());
    EXPECT_EQ(reports.AnalyticsServiceType(), &rt::TypeOf<AnalyticsService>());
    auto& hub = StartOpenHub();
    auto params = reports.GetParams();
    params->emplace_back("service", "Store");
    // 0.25 has an exact float form, so the expected text needs no rounding.
    params->emplace_back("duration", 0.25f);
    reports.SendEvent(hub, "service_initialization_complete", 1, params.get());
    reports.ReturnParams(params);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(Param(*events_[0], "service"), "Store");
    EXPECT_EQ(Param(*events_[0], "duration"), "0.25");

    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    ASSERT_NE(bridge, nullptr);
    // The setter given to the bridge works on a bare list, yet what it adds appears among the
    // parameters of the next event.
    bridge->AddEventContextSetter(hub, "ApplicationIdService", [](AnalyticsAttributeList& list) {
        Quorim::ParametersListExtensions::AddParameter(list, "app", std::string("racer"), Quorim::MODE::KEEP_NEW);
    });
    bridge->SetUserProperty(hub, "App Slug", "racer");
    hub.SendEvent("x", 1, Params({{"gone", rt::Value()}}).get());
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(Param(*events_[1], "app"), "racer");
    EXPECT_EQ(Param(*events_[1], "gone"), "<absent>");
    EXPECT_EQ(Param(*properties_.back(), "app_slug"), "racer");
    IServicesInitAnalytics::SetInstance(nullptr);
    IAnalyticsBridge::SetInstance(nullptr);
}

TEST_F(HubTest, DebugSubscriberLogsEveryDeliveredRecord) {
    auto settings = std::make_shared<Logging::DravLoggerSettings>();
    settings->AddLogEmitter(Logging::LogEmitterSettings(AnalyticsDebugSubscriber::EMITTER_ID, Logging::LogSeverity::DEBUG));
    Logging::DravLoggerSettings::SetInstance(settings);
    // A process-wide switch, set back with the settings instance at the end of the test so that
    // later tests do not log because of it.
    Logging::DravLogger::SetDevelopmentBuild(true);
    auto& hub = StartOpenHub();
    {
        // Logging lasts as long as this object: the event sent after the block, once it is
        // destroyed, leaves no line.
        AnalyticsDebugSubscriber debug(hub);
        hub.SendEvent("Debugged", 3);
        hub.SetUserProperty("Debug Prop", 1);
        // The log shows "debugged" and "debug_prop", the names after normalisation, because the
        // subscriber sees delivered records.
        EXPECT_TRUE(log_.Contains("UserEvent with eventName \"debugged\", value \"3\"")) << log_.Entries().size();
        EXPECT_TRUE(log_.Contains("UserProperties with values : \"{occurence:1}, {debug_prop:1}\"."));
    }
    hub.SendEvent("not logged");
    EXPECT_FALSE(log_.Contains("not_logged"));
    Logging::DravLogger::SetDevelopmentBuild(false);
    Logging::DravLoggerSettings::SetInstance(nullptr);
}

}  // namespace
}  // namespace Quorim::Analytics::Tests

namespace Quorim::Analytics::Tests {
namespace {

TEST_F(HubTest, AQueueStoredInTheOlderFormMovesToItsFileAtTheFirstStart) {
    // Builds the older form by hand: a plain list of records saved in the store under the queue's
    // key, where the hub now uses a file of its own.
    std::vector<std::shared_ptr<UserEvent>> older;
    for (const char* name : {"first_stored", "second_stored"}) {
        auto e = std::make_shared<UserEvent>();
        e->Key = name;
        e->Id = std::string("id-") + name;
        e->HasBeenNormalized = true;
        older.push_back(e);
    }
    store_->SetObject(AnalyticsService::PENDING_USER_EVENTS_KEY, older, true);
    store_->Save();
    Restart();
    StartHub();
    EndStartup();
    // At least two, because the new run sends events of its own behind the stored ones.
    ASSERT_GE(events_.size(), 2u);
    EXPECT_EQ(events_[0]->Key, "first_stored");
    EXPECT_EQ(events_[0]->Id, "id-first_stored");
    EXPECT_EQ(events_[1]->Key, "second_stored");
    // The old key is gone from the store and the file is already empty, since both records were
    // moved and then delivered.
    EXPECT_FALSE(store_->HasDataKey(AnalyticsService::PENDING_USER_EVENTS_KEY));
    EXPECT_EQ(StoredText(AnalyticsService::PENDING_USER_EVENTS_KEY), "{\"value\":[]}");

    Restart();  // delivered once: the older form does not come back
    StartHub();
    EndStartup();
    for (const auto& e : events_) EXPECT_NE(e->Key, "first_stored");
}

// The file's growth follows the live records, not the records ever sent.
TEST(PendingQueueFileTest, AppendsStayBoundedAndOrderedAcrossReloads) {
    test_support::TempDataFolder folder;
    const std::string path = PendingQueueFile::PathFor("Queue");
    PendingQueueFile queue(path);
    std::vector<uint64_t> seqs;
    // Keeps the number given to each record, because Remove and Update address records by it and
    // not by position.
    for (int i = 0; i < 5000; ++i) seqs.push_back(queue.Add("{\"n\":" + std::to_string(i) + "}"));
    const auto full = std::filesystem::file_size(path);
    for (int i = 0; i < 4000; ++i) queue.Remove(seqs[static_cast<size_t>(i)]);
    // With records 0 to 3999 removed, 4000 is first, so number 4500 is found at index 500 after
    // the reload. An update keeps the record's place in the order.
    queue.Update(seqs[4500], "{\"n\":\"updated\"}");
    EXPECT_LT(std::filesystem::file_size(path), full / 2);  // rewritten once removed records outweighed live ones

    // A second object on the same path knows only what is on disk, so it stands for the next run.
    PendingQueueFile reread(path);
    const auto live = reread.Load();
    ASSERT_EQ(live.size(), 1000u);
    EXPECT_EQ(live.front().second, "{\"n\":4000}");
    EXPECT_EQ(live[500].second, "{\"n\":\"updated\"}");
    EXPECT_EQ(live.back().second, "{\"n\":4999}");
    const uint64_t next = reread.Add("{\"n\":\"new\"}");
    EXPECT_GT(next, seqs.back());  // numbers never repeat across runs

    // Removes the 1000 loaded records and then the new one, leaving the queue empty but the file
    // in place.
    for (const auto& [seq, json] : live) reread.Remove(seq);
    reread.Remove(next);
    EXPECT_EQ(std::filesystem::file_size(path), 8u);  // empty: back to the header
    EXPECT_TRUE(PendingQueueFile(path).Load().empty());
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
