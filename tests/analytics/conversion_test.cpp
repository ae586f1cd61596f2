// Conversion events (milestone thresholds) and the attribution conversion value with its bins.
#include <gtest/gtest.h>

#include <functional>

#include "analytics/bridges/attribution/attribution_manager.h"
#include "analytics/bridges/attribution/ios_attribution.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/attributionnative/native_conversion_value.h"
#include "analytics/bridges/conversion_events/conversion_events_service.h"
#include "bridges_fixture.h"

namespace Quorim::Analytics::Tests {
namespace {

// The token has a default because a threshold without one sends nothing. Without a name the event
// is called after its kind and value, as in "level reached_3".
ThresholdConversionEvent Threshold(int value, std::string token = "tok", std::string name = "") {
    ThresholdConversionEvent t;
    t.Threshold = value;
    t.AndroidKey = std::move(token);
    t.EventName = std::move(name);
    return t;
}

MinutePlayedConversionEvent Minutes(int value) {
    MinutePlayedConversionEvent t;
    t.Threshold = value;
    t.AndroidKey = "min";
    return t;
}

class ConversionEventsTest : public BridgesTest {
protected:
    ConversionEventsTest() {
        config_ = std::make_shared<ConversionEventsConfig>();
        ConversionEventsConfig::SetInstance(config_);
    }
    ~ConversionEventsTest() override {
        // The service is reset while the hub, the store and the tracker it was given still exist,
        // and before its configuration is taken away.
        service_.ResetService();
        ConversionEventsConfig::SetInstance(nullptr);
    }
    void Start() {
        service_.UseDependencies(hub_.get(), store_.get(), &tracker_);
        service_.AsyncInit();
        time_.Pump();
    }

    std::shared_ptr<ConversionEventsConfig> config_;
    // Declared before service_, so it is destroyed after the service that subscribes to it.
    FakeAdEvents ads_;
    ConversionEventsService service_;
};

TEST_F(ConversionEventsTest, EachKindCrossesItsThresholdsOnceInAscendingOrder) {
    // One row of the table: beforeStart prepares the configuration, the stored progress or the
    // clock, and afterStart triggers. The lambdas capture this and look up config_ when they run,
    // so they reach the configuration made for their own case.
    struct Case {
        const char* kind;
        std::function<void()> beforeStart;
        std::function<void()> afterStart;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"levels from a stored 2 to 5, thresholds 3 and 5",
         [this] {
             // With 2 stored, a jump to 5 passes both 3 and 5, and both are sent, lowest first.
             // Progress is then 5, so the repeated call crosses nothing.
             config_->LevelsReached = {Threshold(3), Threshold(5)};
             store_->SetInt("Adjust_levelReachedKey", 2);
         },
         [this] {
             service_.TriggerLevelReached(5);
             service_.TriggerLevelReached(5);  // the second call sends nothing
         },
         {"level reached_3", "level reached_5"}},
        {"a named level threshold and a duplicate value",
         [this] { config_->LevelsReached = {Threshold(3, "a", "third level"), Threshold(3, "b", "again")}; },
         [this] { service_.TriggerLevelReached(4); },
         {"third level"}},
        {"a threshold without an Android token advances silently",
         [this] { config_->LevelsReached = {Threshold(2, "")}; },
         [this] {
             // Level 2 crosses the threshold and moves the progress to 2, though nothing is sent
             // for want of a token. When the threshold gets its token, a second level 2 is no
             // longer a crossing.
             service_.TriggerLevelReached(2);
             config_->LevelsReached = {Threshold(2)};
             service_.TriggerLevelReached(2);
         },
         {}},
        {"minutes 5 and 10 with 7 minutes played at start",
         [this] {
             config_->MinutesReached = {Minutes(5), Minutes(10)};
             time_.Advance(7 * 60);
         },
         [this] {
             // The start itself sends the 5, since 7 minutes are already played. Another 179
             // seconds make 599, one short of the 600 that 10 minutes need, and the last second
             // completes them.
             EXPECT_EQ(ConversionNames(), std::vector<std::string>{"Minutes played_5"});
             time_.Advance(179);
             EXPECT_EQ(ConversionNames(), std::vector<std::string>{"Minutes played_5"});
             time_.Advance(1);
         },
         {"Minutes played_5", "Minutes played_10"}},
        {"days: a start three days after install, thresholds 1 and 3",
         [this] {
             config_->DaysReached = {Threshold(1), Threshold(3)};
             // The extra minute puts the clock clearly past the third day. Both thresholds are
             // crossed by the start alone, so this case has nothing to trigger afterwards.
             time_.Advance(3 * 86400.0 + 60);
         },
         [] {},
         {"Days retention_1", "Days retention_3"}},
        {"interstitials: failures do not count, the tenth success crosses 10",
         [this] { config_->InterstitialsSeen = {Threshold(10)}; },
         [this] {
             // The failure comes first: if it counted, the nine successes after it would already
             // make 10 and the check for an empty list would fail.
             ads_.interstitial.Invoke("home", AD_STATUS::FAILURE_DEFINITE);
             for (int i = 0; i < 9; ++i) ads_.interstitial.Invoke("home", AD_STATUS::SUCCESS);
             EXPECT_TRUE(conversions_.empty());
             ads_.interstitial.Invoke("home", AD_STATUS::SUCCESS);
         },
         {"FS seen_10"}},
        {"rewarded: only a reward counts",
         [this] { config_->RewardedVideosSeen = {Threshold(1), Threshold(2)}; },
         [this] {
             // A plain success leaves the count at 0 and the rewarded one makes it 1. The
             // threshold at 2 would show up if both were counted.
             ads_.rewarded.Invoke("shop", AD_STATUS::SUCCESS);
             ads_.rewarded.Invoke("shop", AD_STATUS::SUCCESS_REWARD);
         },
         {"RV seen_1"}},
    };
    // In this order: the minutes case needs a fresh play time, which the days case spends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The cases share one store, so the progress of the previous case is wiped first;
        // otherwise its thresholds would already count as crossed.
        for (const char* key : {"Adjust_levelReachedKey", "Adjust_dayReachedKey", "Adjust_minutePlayedKey",
                                "Adjust_interstitialSeenKey", "Adjust_rewardedSeenKey"})
            store_->DeleteKey(key);
        config_ = std::make_shared<ConversionEventsConfig>();
        ConversionEventsConfig::SetInstance(config_);
        Neighbour<IAdClosedEvents> withAds(&ads_);
        // Sessions start before beforeStart runs, so time that a case advances there counts as
        // played time. The minutes case depends on this.
        StartSessions();
        c.beforeStart();
        // Drops whatever came in during the preparation, so the list holds what the service sends
        // from its own start onwards.
        conversions_.clear();
        Start();
        c.afterStart();
        EXPECT_EQ(ConversionNames(), c.expected);
        // The service goes first because it was given a pointer to the tracker. Both objects are
        // started again in the next round.
        service_.ResetService();
        tracker_.ResetService();
        conversions_.clear();
    }
}

TEST_F(ConversionEventsTest, ConversionsCarryTheTokenAndTheRaceReachesTheService) {
    config_->LevelsReached = {Threshold(3, "lvl3tok")};
    StartSessions();
    Start();
    // Called through the interface, the way a caller that knows nothing of the concrete service
    // would do it.
    IConversionEventsService* race = &service_;
    race->TriggerLevelReached(3);
    ASSERT_EQ(conversions_.size(), 1u);
    EXPECT_EQ(conversions_[0]->AdjustEventToken, "lvl3tok");
    EXPECT_EQ(Param(*conversions_[0], "event_name"), "level reached_3");
    // The token travels twice, as a field of the record and as one of its parameters.
    EXPECT_EQ(Param(*conversions_[0], "adjust_event_token"), "lvl3tok");
}

TEST_F(ConversionEventsTest, CustomEventsByNameAndByContext) {
    CustomConversionEvent custom;
    custom.Name = "tutorial done";
    custom.AndroidKey = "tut";
    config_->CustomEvents = {custom};
    CustomThresholdConversionEvents chests;
    chests.Context = "chests";
    chests.Events = {Threshold(2)};
    config_->CustomThresholdEvents = {chests};
    StartSessions();
    Start();
    service_.TriggerCustomByName("unknown");
    service_.TriggerCustomByName("tutorial done");
    service_.TriggerCustomThresholdEvent("chests", 2);
    // No threshold list has this context, so the call sends nothing and leaves a log line.
    // "chests" at 2 reaches its threshold and is named from context and value, "chests_2".
    service_.TriggerCustomThresholdEvent("keys", 2);
    EXPECT_EQ(ConversionNames(), (std::vector<std::string>{"tutorial done", "chests_2"}));
    // Progress is stored per context, under a key that ends in the context's name.
    EXPECT_EQ(store_->GetInt("ConversionEvents.chests"), 2);
    EXPECT_TRUE(log_.Contains("Tried to trigger a custom threshold event with context keys but it was not found in the config"));
}

TEST_F(ConversionEventsTest, AResetEndsTheMinutesTracking) {
    config_->MinutesReached = {Minutes(1)};
    StartSessions();
    Start();
    service_.ResetService();
    // Two minutes would cross the threshold of one if the service were still following the play
    // time.
    time_.Advance(120);
    EXPECT_TRUE(conversions_.empty());
}

// ---- conversion value ----

class FakeAttribution : public INativeAttribution {
public:
    bool IsAffected() override { return true; }
    void Init(AnalyticsService*) override { ++inits; }
    rt::Task<int> SetConversionValue(int value, CoarseConversionValue coarse) override {
        // Noted before the answer is chosen, so a refused request is listed as well. An accepted
        // one answers with the value asked for, a refused one with -1.
        asked.emplace_back(value, coarse);
        return rt::Task<int>::FromResult(refuse ? -1 : value);
    }
    int inits = 0;
    bool refuse = false;
    std::vector<std::pair<int, CoarseConversionValue>> asked;
};

class ConversionValueTest : public BridgesTest {
protected:
    // Runs before the base class destroys the hub and the store, which the manager was given as
    // plain pointers.
    ~ConversionValueTest() override { manager_.ResetService(); }
    // With a null layer the manager picks one by platform: none on the default platform of these
    // tests, the native one when the platform is set to iPhone.
    void Start(std::shared_ptr<INativeAttribution> layer) {
        manager_.UseDependencies(hub_.get(), store_.get(), nullptr, std::move(layer));
        manager_.AsyncInit();
        time_.Pump();
    }
    // The revenue goes through the hub as an ad event, so the manager hears of it by the hub's own
    // delivery.
    void Revenue(double amount) {
        hub_->SendAdEvent("ad", "max", amount, "USD", "n", "u", "p");
        time_.Pump();
    }
    AttributionManager manager_;
};

TEST_F(ConversionValueTest, BinsPlaceAValueAtTheFirstAmountAboveIt) {
    // The index equals the number of amounts that are not above the value. 0.015 equals the second
    // amount and so gets 2, -1 gets 0, and 0.82 or more gets 4, one past the last position.
    const std::vector<double> bins = {0, 0.015, 0.02, 0.82};
    const struct {
        double value;
        int index;
    } cases[] = {{-1, 0}, {0, 1}, {0.01, 1}, {0.015, 2}, {0.5, 3}, {0.82, 4}, {9, 4}};
    for (const auto& c : cases) EXPECT_EQ(AbstractConversionValueController::BinIndex(bins, c.value), c.index) << c.value;
}

TEST_F(ConversionValueTest, AdRevenueRaisesTheValueThroughTheDefaultBins) {
    auto layer = std::make_shared<FakeAttribution>();
    Start(layer);
    ASSERT_EQ(layer->asked.size(), 1u);
    EXPECT_EQ(layer->asked[0].first, 1);  // the start asks for 0, clamped to 1
    EXPECT_EQ(manager_.GetConversionValue(), 1);

    Revenue(0.01);  // the first amount above 0.01 is 0.015, at position 1
    EXPECT_EQ(manager_.GetConversionValue(), 2);
    EXPECT_EQ(layer->asked.back().second, CoarseConversionValue::Medium);
    EXPECT_EQ(store_->GetInt("CONVERSION_VALUE_LAST_VALUE"), 2);
    EXPECT_FLOAT_EQ(store_->GetFloat("CV_ltvAd"), 0.01f);
    // The loop does not stop at the first match, so the latest update is kept and not the one sent
    // for the start's value of 1. The raw pointer stays good because events_ holds the record.
    const UserEvent* update = nullptr;
    for (const auto& e : events_)
        if (e->Key == "conversion_value_update") update = e.get();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(Param(*update, "conversion_value"), "2");
    EXPECT_EQ(Param(*update, "formula"), "ad_iap_bins");
    // No remote section is set here, so the built-in bins are used, and they report version -1.
    EXPECT_EQ(Param(*update, "version"), "-1");
    EXPECT_EQ(Param(*update, "coarse"), "Medium");

    // 0.0001 on top of 0.01 is 0.0101, still under 0.015. The number of requests must therefore
    // stay as it is.
    const size_t asked = layer->asked.size();
    Revenue(0.0001);  // still bin 1: not above the stored value, nothing goes out
    EXPECT_EQ(layer->asked.size(), asked);
    Revenue(0.9);
    EXPECT_EQ(manager_.GetConversionValue(), 15);
    // Events sent after a change carry the current value, even when they have nothing to do with
    // revenue.
    hub_->SendEvent("later");
    EXPECT_EQ(Param(*events_.back(), "conversion_value"), "15");
}

TEST_F(ConversionValueTest, LtvBinsFromTheRemoteSectionReachSixtyThree) {
    std::string bins;
    // Builds 61 amounts from 0.00 to 0.60 in steps of 0.01. That is the exact length the ltv
    // method accepts; the next test shows a shorter list being turned down.
    for (int i = 0; i < 61; ++i) bins += (i ? "," : "") + std::to_string(i * 0.01);
    FakeRemoteSections remote;
    remote.sections["conversion_value"] =
        R"({"method_chosen":"ltv_bins","ltv_bins_parameters":{"version":4,"bins":[)" + bins + "]}}";
    Neighbour<IRemoteSettingsSections> withRemote(&remote);
    auto layer = std::make_shared<FakeAttribution>();
    Start(layer);
    EXPECT_EQ(manager_.GetConversionValue(), 1);
    Revenue(0.005);  // above bin 0 (0), below bin 1 (0.01): index 1
    EXPECT_EQ(manager_.GetConversionValue(), 3);
    // This is above the last amount, 0.60, so the index is 61. The value is the index plus 2: 61
    // gives 63 here, as 1 gave 3 above.
    Revenue(2.0);
    EXPECT_EQ(manager_.GetConversionValue(), 63);
    EXPECT_EQ(layer->asked.back().second, CoarseConversionValue::High);
    ASSERT_NE(manager_.Controller(), nullptr);
    EXPECT_EQ(manager_.Controller()->Version(), "4");
}

TEST_F(ConversionValueTest, WrongBinCountsFallBackToTheAdBinsAndUnknownMethodsToNone) {
    FakeRemoteSections remote;
    remote.sections["conversion_value"] = R"({"method_chosen":"ltv_bins","ltv_bins_parameters":{"version":1,"bins":[1,2]}})";
    Neighbour<IRemoteSettingsSections> withRemote(&remote);
    // A working layer is supplied, so the missing controller below comes from the configuration
    // and not from the platform.
    Start(std::make_shared<FakeAttribution>());
    EXPECT_TRUE(log_.Contains("bins' length should be 61"));
    // The fallback is built from the same section, which has no ad bins: no formula runs.
    EXPECT_EQ(manager_.Controller(), nullptr);
}

TEST_F(ConversionValueTest, OnThisPlatformEveryEventCarriesMinusOneAndNothingIsComputed) {
    Start(nullptr);
    // Without a layer the revenue leads to no update event, and later events carry -1 in place of
    // a value.
    Revenue(0.5);
    hub_->SendEvent("any");
    EXPECT_EQ(Param(*events_.back(), "conversion_value"), "-1");
    EXPECT_EQ(manager_.Controller(), nullptr);
    for (const auto& e : events_) EXPECT_NE(e->Key, "conversion_value_update");
}

// The other mobile platform's layer, chosen by the platform setting, over its native class: one
// request out at a time, the native answer read as "<success>|<error text>", failures reported.
TEST_F(ConversionValueTest, OnTheOtherMobilePlatformTheNativeLayerSetsTheValue) {
    // The platform is a process-wide setting. The destructor puts it back even when a failed
    // ASSERT leaves the test early.
    struct PlatformGuard {
        PlatformGuard() { engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer); }
        ~PlatformGuard() { engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer); }
    } platform;
    sdk::NativeConversionValue::Install();
    sdk::NativeConversionValue::ResetForTests();
    using Requests = std::vector<std::pair<int, int>>;
    // The pointers refer to records held by events_, so they last as long as that list is not
    // cleared. Each call searches again and sees events that arrived since.
    auto eventsNamed = [&](const std::string& key) {
        std::vector<const UserEvent*> out;
        for (const auto& e : events_)
            if (e->Key == key) out.push_back(e.get());
        return out;
    };

    Start(nullptr);
    // The layer is a component on a game object with a fixed name, so the test finds it by that
    // name.
    auto* object = engine::GameObject::Find(iOSAttribution::ObjectName);
    ASSERT_NE(object, nullptr);
    auto* layer = object->GetComponent<iOSAttribution>();
    ASSERT_NE(layer, nullptr);
    // A request is a pair of fine value and coarse level. The later requests show Medium as 2 and
    // High as 3.
    EXPECT_EQ(sdk::NativeConversionValue::Requests(), (Requests{{1, 1}}));  // the start's 0, clamped to 1
    ASSERT_EQ(eventsNamed("conversion_value_try_update").size(), 1u);
    EXPECT_EQ(Param(*eventsNamed("conversion_value_try_update")[0], "conversion_value"), "1");
    EXPECT_EQ(Param(*eventsNamed("conversion_value_try_update")[0], "coarse_conversion_value"), "1");
    EXPECT_EQ(manager_.GetConversionValue(), 1);
    EXPECT_EQ(eventsNamed("conversion_value_update").size(), 1u);

    // Refused, with an error text that holds the separator: the value stays, the failure is told.
    sdk::NativeConversionValue::SetScript({sdk::NativeConversionValue::Mode::Answer, "False|quota|later"});
    Revenue(0.01);
    // 0.01 asks for 2, as with the default bins above. The refusal leaves the manager at 1.
    EXPECT_EQ(sdk::NativeConversionValue::Requests().back(), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(manager_.GetConversionValue(), 1);
    EXPECT_TRUE(log_.Contains("Conversion value error: quota|later"));
    ASSERT_EQ(eventsNamed("conversion_value_update_failed").size(), 1u);
    // The answer is cut at its first separator, so the rest, "quota|later", arrives whole.
    EXPECT_EQ(Param(*eventsNamed("conversion_value_update_failed")[0], "error"), "quota|later");

    // A request while one is pending shares its answer; an unreadable flag counts as a failure.
    sdk::NativeConversionValue::SetScript({sdk::NativeConversionValue::Mode::Silent, ""});
    const size_t asked = sdk::NativeConversionValue::Requests().size();
    auto first = layer->SetConversionValue(70, CoarseConversionValue::High);
    // Sends no request of its own, so the 9 never reaches the native side; the call waits for the
    // answer to the first one.
    auto second = layer->SetConversionValue(9, CoarseConversionValue::Medium);
    EXPECT_EQ(sdk::NativeConversionValue::Requests().size(), asked + 1);
    EXPECT_EQ(sdk::NativeConversionValue::Requests().back(), (std::pair<int, int>{63, 3}));
    EXPECT_FALSE(first.IsCompleted());
    layer->SetConversionValue_Callback("yes|");
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(first.Result(), -1);
    EXPECT_EQ(second.Result(), -1);
    // The previous answer closed the pending request, so this one goes out anew. A success gives
    // back the value asked for.
    auto accepted = layer->SetConversionValue(7, CoarseConversionValue::Medium);
    layer->SetConversionValue_Callback("true|");
    EXPECT_EQ(accepted.Result(), 7);

    // A native call that fails answers -1 at once and leaves nothing pending.
    sdk::NativeConversionValue::SetScript({sdk::NativeConversionValue::Mode::Fail, ""});
    auto failed = layer->SetConversionValue(8, CoarseConversionValue::Medium);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_EQ(failed.Result(), -1);
    sdk::NativeConversionValue::ResetForTests();
    // If the failed call had stayed pending, this one would wait on it. It gets its own answer
    // instead, which arrives once the queue is pumped.
    auto again = layer->SetConversionValue(8, CoarseConversionValue::Medium);
    time_.Pump();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), 8);
}

// The configuration's text forms, as the logs show them.
TEST_F(ConversionValueTest, TheConfigurationReadsAsTextForTheLogs) {
    // The ad bins are left null, and the text then shows their label with nothing after it.
    RemoteSettingsHandler::RemoteSettingsData data;
    data.conversion_value = std::make_shared<ConversionValueConfig>();
    data.conversion_value->method_chosen = "ltv_bins";
    data.conversion_value->ltv_bins_parameters = std::make_shared<LtvBinsConfig>();
    data.conversion_value->ltv_bins_parameters->version = 4;
    data.conversion_value->ltv_bins_parameters->bins = {0, 0.5};
    EXPECT_EQ(data.ToString(), "ConversionValue: Type: ltv_bins\n ad_iap_bins_parameters: \n ltv_bins_parameters: Version: 4\n bins: [0, 0.5]");
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
