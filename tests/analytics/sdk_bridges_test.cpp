// The SDK bridges: what each hands to its SDK for events, ad revenue and conversions, how records
// wait for an SDK that starts late, and that an SDK that never starts costs the others nothing.
#include <gtest/gtest.h>

#include "analytics/bridges/adjust/adjust_provider.h"
#include "analytics/bridges/adjust/adjust_user_id_linker.h"
#include "analytics/bridges/crashlytics/crashlytics_service.h"
#include "analytics/bridges/crashlytics/secret_scrubber.h"
#include "analytics/bridges/facebook/facebook_bridge.h"
#include "analytics/bridges/firebase/firebase_initializer_service.h"
#include "analytics/bridges/firebase/firebase_provider.h"
#include "analytics/bridges/gameanalytics/game_analytics_provider.h"
#include "bridges_fixture.h"
#include "platform/engine/device_info.h"

namespace Quorim::Analytics::Tests {
namespace {

std::string Text(const sdk::Parameter& p) {
    if (const auto* s = std::get_if<std::string>(&p.Value)) return p.Name + "=" + *s;
    return p.Name + "=" + sdk::ArgText(std::get<double>(p.Value));
}

std::vector<std::string> ParamNames(const std::vector<sdk::Parameter>& params) {
    std::vector<std::string> names;
    for (const auto& p : params) names.push_back(p.Name);
    return names;
}

class FirebaseBridgeTest : public BridgesTest {
protected:
    void Start() {
        auto init = initializer_.AsyncInit();
        provider_.UseDependencies(hub_.get(), &initializer_);
        provider_.AsyncInit();
        time_.Pump();
    }
    FirebaseInitializerService initializer_;
    FirebaseProvider provider_;
};

TEST_F(FirebaseBridgeTest, EventsRevenueAndConversionsReachFirebaseInTheirForms) {
    Start();
    hub_->SendEvent("level up-2", 2.5f, Params({{"skin", "tiger"}}).get());
    hub_->SendAdEvent("ad shown", "max", 0.02, "USD", "unity", "unit-1", "interstitial");
    hub_->SendConversionEvent("tok3", "level reached_3", Params({{"event_name", "level reached_3"}}).get());
    const auto logged = sdk::FirebaseAnalytics::LoggedEvents();
    ASSERT_EQ(logged.size(), 3u);

    EXPECT_EQ(logged[0].name, "level_up_2");
    ASSERT_GE(logged[0].parameters.size(), 2u);
    EXPECT_EQ(Text(logged[0].parameters[0]), "value=2.5");
    EXPECT_EQ(Text(logged[0].parameters[1]), "skin=tiger");  // the record's own order follows

    EXPECT_EQ(logged[1].name, "custom_ad_impression");
    EXPECT_EQ(ParamNames(logged[1].parameters),
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value", "value"}));
    EXPECT_EQ(Text(logged[1].parameters[0]), "ad_platform=max");
    EXPECT_EQ(Text(logged[1].parameters[3]), "ad_format=interstitial");
    EXPECT_EQ(Text(logged[1].parameters[5]), "value=0.02");

    EXPECT_EQ(logged[2].name, "level_reached_3");  // the conversion's own name, not its key
    const auto tally = SdkTally::Lines({"Firebase"})[0];
    EXPECT_EQ(SdkTally::Text(tally), "sdk: Firebase events 1 revenues 1 conversions 1");
}

TEST_F(FirebaseBridgeTest, EventNamesAreCleanedForFirebase) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"level up-2", "level_up_2"}, {"3d_view", "event_3d_view"}, {"plain_name_1", "plain_name_1"},
        {"caf\xC3\xA9 ouvert", "caf\xC3\xA9_ouvert"},  // letters of any script stay
        {"a\xE2\x82\xAC" "b", "a_b"},                   // a currency sign is no word character
        {"\xD9\xA3x", "event_\xD9\xA3x"},               // a decimal digit of another script leads
    };
    for (const auto& c : cases) EXPECT_EQ(FirebaseProvider::CleanEventName(c.in), c.out) << c.in;
}

TEST_F(FirebaseBridgeTest, ParametersAreCappedAtTwentyFiveWithTheValueFirst) {
    AnalyticsParameters thirty;
    for (int i = 0; i < 30; ++i) thirty.push_back({"p" + std::to_string(i), std::to_string(i)});
    const auto capped = FirebaseProvider::ConvertIntoFirebaseParameters(thirty, 1);
    ASSERT_EQ(capped.size(), 25u);
    EXPECT_EQ(capped[0].Name, sdk::FirebaseAnalytics::ParameterValue);
    EXPECT_EQ(capped[24].Name, "p23");
    EXPECT_EQ(FirebaseProvider::ConvertIntoFirebaseParameters({{"a", "1"}, {"b", "2"}}, 3).size(), 3u);
}

TEST_F(FirebaseBridgeTest, ASlowCheckReleasesStartUpAfterASecondAndHeldRecordsFollowInOrder) {
    sdk::FirebaseApp::SetScript({sdk::StartMode::Late, sdk::DependencyStatus::Available});
    auto init = initializer_.AsyncInit();
    provider_.UseDependencies(hub_.get(), &initializer_);
    provider_.AsyncInit();
    time_.Advance(0.999);
    EXPECT_FALSE(init.IsCompleted());
    time_.Advance(0.002);
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_EQ(init.Result()->details.value_or(""), "Release from init after 1s");

    hub_->SendEvent("first");
    hub_->SendEvent("second");
    EXPECT_TRUE(sdk::FirebaseAnalytics::LoggedEvents().empty());
    EXPECT_EQ(provider_.HeldCount(), 2u);
    sdk::FirebaseApp::CompleteCheck();
    time_.Pump();
    const auto logged = sdk::FirebaseAnalytics::LoggedEvents();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].name, "first");
    EXPECT_EQ(logged[1].name, "second");
    hub_->SendEvent("third");
    EXPECT_EQ(sdk::FirebaseAnalytics::LoggedEvents().size(), 3u);  // straight through now, none twice
}

TEST_F(FirebaseBridgeTest, UnavailableDependenciesDropEachRecordWithAnErrorLine) {
    sdk::FirebaseApp::SetScript({sdk::StartMode::AtOnce, sdk::DependencyStatus::UnavailableOther});
    Start();
    EXPECT_TRUE(log_.Contains("Could not resolve all Firebase dependencies: UnavailableOther"));
    hub_->SendEvent("lost");
    EXPECT_TRUE(sdk::FirebaseAnalytics::LoggedEvents().empty());
    EXPECT_TRUE(log_.Contains("Failed to initialize Firebase because the status is 'FAILURE'"));
}

TEST_F(FirebaseBridgeTest, HeldRecordsAreCappedByTheSettingWithAnErrorLine) {
    auto config = std::make_shared<SdkBridgesConfig>();
    config->maxHeldRecords = 2;
    SdkBridgesConfig::SetInstance(config);
    FirebaseProvider capped;  // reads the cap when made
    sdk::FirebaseApp::SetScript({sdk::StartMode::Late, sdk::DependencyStatus::Available});
    initializer_.AsyncInit();
    capped.UseDependencies(hub_.get(), &initializer_);
    capped.AsyncInit();
    for (const char* name : {"a", "b", "c"}) hub_->SendEvent(name);
    EXPECT_TRUE(log_.Contains("2 records are already held while the SDK starts: the oldest one is dropped."));
    sdk::FirebaseApp::CompleteCheck();
    time_.Pump();
    const auto logged = sdk::FirebaseAnalytics::LoggedEvents();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].name, "b");
    EXPECT_EQ(logged[1].name, "c");
}

// ---- Adjust ----

class AdjustBridgeTest : public BridgesTest {
protected:
    AdjustBridgeTest() {
        engine::DeviceSnapshot device = engine::DeviceInfo::Current();
        device.deviceUniqueIdentifier = "devuid";
        engine::DeviceInfo::SetForTests(device);
        auto config = std::make_shared<AdjustAnalyticsConfig>();
        config->AdjustAppTokenAndroid = "apptoken";
        AdjustAnalyticsConfig::SetInstance(config);
    }
    ~AdjustBridgeTest() override {
        AdjustAnalyticsConfig::SetInstance(nullptr);
        engine::DeviceInfo::Reset();
    }
    rt::Task<ServiceInitializationResponse::Ptr> Start() {
        provider_.UseDependencies(hub_.get(), store_.get(), nullptr);
        auto init = provider_.AsyncInit();
        time_.Pump();
        return init;
    }
    AdjustProvider provider_;
};

TEST_F(AdjustBridgeTest, RevenueAndConversionsReachTheSdkAndTheAdidComesBack) {
    auto init = Start();
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_EQ(init.Result(), ServiceInitializationResponse::Success());
    // First run: no identifier copies yet.
    EXPECT_EQ(sdk::Adjust::GlobalCallbackParameters().at("user_id_concat"), "|devuid|devuid||");
    time_.Advance(0.25);  // the first poll finds the SDK enabled
    EXPECT_EQ(sdk::Adjust::Record().Count("InitSdk"), 1u);
    EXPECT_EQ(sdk::Adjust::LastConfig().AppToken, "apptoken");
    EXPECT_FALSE(sdk::Adjust::LastConfig().IsSkanAttributionEnabled);

    hub_->SendAdEvent("ad shown", "max", 0.5, "EUR", "unity", "unit-1", "rewarded");
    hub_->SendConversionEvent("tok5", "level reached_5");
    hub_->SendEvent("plain");  // not taken
    time_.Pump();
    const auto revenue = sdk::Adjust::Record().Of("TrackAdRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].args, (std::vector<std::string>{"applovin_max_sdk", "0.5", "EUR", "unity", "unit-1", "rewarded"}));
    const auto tracked = sdk::Adjust::Record().Of("TrackEvent");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].args[0], "tok5");
    EXPECT_EQ(SdkTally::Text(SdkTally::Lines({"Adjust"})[0]), "sdk: Adjust events 0 revenues 1 conversions 1");

    // Every later event carries the SDK's device id.
    hub_->SendEvent("after");
    EXPECT_EQ(Param(*events_.back(), "adid"), "standin-adid");
}

TEST_F(AdjustBridgeTest, RecordsSentBeforeALateStartAreTrackedOnceAfterIt) {
    sdk::Adjust::SetScript({sdk::StartMode::Late});
    Start();
    hub_->SendConversionEvent("tok1", "one");
    hub_->SendAdEvent("ad shown", "max", 0.1, "USD", "n", "u", "p");
    time_.Advance(5);  // polled 20 times: not enabled
    EXPECT_EQ(sdk::Adjust::Record().Count("TrackEvent"), 0u);
    EXPECT_EQ(provider_.Wrapper()->HeldCount(), 2u);
    sdk::Adjust::EnableNow();
    time_.Advance(0.25);
    time_.Advance(0.25);
    EXPECT_EQ(sdk::Adjust::Record().Count("TrackEvent"), 1u);
    EXPECT_EQ(sdk::Adjust::Record().Count("TrackAdRevenue"), 1u);
    EXPECT_EQ(sdk::Adjust::Record().Count("InitSdk"), 1u);
}

TEST_F(AdjustBridgeTest, AnEmptyAppTokenFailsAndKeepsTheBridgeInert) {
    AdjustAnalyticsConfig::SetInstance(std::make_shared<AdjustAnalyticsConfig>());
    auto init = Start();
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_EQ(init.Result()->status, ServiceStatus::FAILURE);
    EXPECT_EQ(init.Result()->details.value_or(""), "AppToken is missing!");
    hub_->SendConversionEvent("tok", "x");
    time_.Advance(1);
    EXPECT_TRUE(sdk::Adjust::Record().Of("InitSdk").empty());
    EXPECT_TRUE(sdk::Adjust::Record().Of("TrackEvent").empty());
}

TEST_F(AdjustBridgeTest, TheLinkerKeepsCopiesForTheNextStartAndRefreshesTheParameterOnce) {
    Start();
    time_.Advance(0.25);
    const size_t before = sdk::Adjust::Record().Count("AddGlobalCallbackParameter");
    AdjustUserIdLinker linker;
    linker.UseDependencies(&provider_, store_.get());
    auto unchanged = linker.AsyncInit();
    time_.Pump();
    ASSERT_TRUE(unchanged.IsCompleted());
    EXPECT_EQ(unchanged.Result()->details.value_or(""),
              "User Id not found.,DravLogin Auth Id not found.,Third party Login Id not found.");
    EXPECT_EQ(sdk::Adjust::Record().Count("AddGlobalCallbackParameter"), before);  // same text: no SDK call

    struct Login : ILoginIdentifiers {
        std::string GetAuthID() override { return "auth-7"; }
        std::string GetSocialIdThirdParty(const std::string& p) override { return p == "GooglePlay" ? "gp-9" : ""; }
    } login;
    Neighbour<ILoginIdentifiers> withLogin(&login);
    linker.AsyncInit();
    time_.Pump();
    EXPECT_EQ(sdk::Adjust::Record().Count("AddGlobalCallbackParameter"), before + 1);
    EXPECT_EQ(sdk::Adjust::GlobalCallbackParameters().at("user_id_concat"), "|devuid|devuid|auth-7|gp-9");
    EXPECT_EQ(store_->GetStringFromFile("QuorimAuthId-copy"), "auth-7");
    EXPECT_EQ(store_->GetStringFromFile("NativeLoginId-copy"), "gp-9");
}

TEST_F(AdjustBridgeTest, DeepLinksReplayToLateSubscribersAndTheAdIdTimesOut) {
    Start();
    std::vector<std::string> early, late;
    provider_.AddOnDeferredDeeplink([&](const std::string& l) { early.push_back(l); });
    sdk::Adjust::DeliverDeferredDeeplink("quorim://shop");
    provider_.AddOnDeferredDeeplink([&](const std::string& l) { late.push_back(l); });
    EXPECT_EQ(early, std::vector<std::string>{"quorim://shop"});
    EXPECT_EQ(late, std::vector<std::string>{"quorim://shop"});

    auto gps = provider_.GetGpsAdidWithTimeout(0);
    time_.Advance(0.01);
    ASSERT_TRUE(gps.IsCompleted());
    EXPECT_EQ(gps.Result(), "");
    EXPECT_TRUE(log_.Contains("Fetching the GPS Adid timed out"));
}

// ---- GameAnalytics ----

TEST_F(BridgesTest, GameAnalyticsStartsThenFollowsConsentAndSendsDesignEvents) {
    FakeConsent consent;
    consent.granted["third_party_analytics"] = true;
    Neighbour<IConsentReader> withConsent(&consent);
    GameAnalyticsProvider provider;
    provider.UseDependencies(hub_.get(), nullptr);
    provider.AsyncInit();
    time_.Pump();
    EXPECT_EQ(sdk::GameAnalytics::Record().Operations(),
              (std::vector<std::string>{"Initialize", "SetEnabledEventSubmission"}));
    EXPECT_EQ(sdk::GameAnalytics::Record().Of("SetEnabledEventSubmission")[0].args[0], "true");

    hub_->SendEvent("race won", 2.5f, Params({{"a", 1}, {"b", 2}}).get());
    time_.Pump();
    const auto design = sdk::GameAnalytics::Record().Of("NewDesignEvent");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].args, (std::vector<std::string>{"race_won", "2.5"}));

    // In the TcfV2 mode only the SDK's template id counts.
    consent.mode = ConsentModeType::TcfV2;
    consent.asked.clear();
    consent.Change("bQTbuxnTb", false);
    time_.Pump();
    EXPECT_EQ(consent.asked, std::vector<std::string>{"bQTbuxnTb"});
    EXPECT_EQ(sdk::GameAnalytics::Record().Of("SetEnabledEventSubmission").back().args[0], "false");

    // A second start after a reset does not start the SDK again.
    provider.ResetService();
    provider.AsyncInit();
    time_.Pump();
    EXPECT_EQ(sdk::GameAnalytics::Record().Count("Initialize"), 1u);
}

TEST_F(BridgesTest, WithoutConsentStorageGameAnalyticsSubmitsNothing) {
    GameAnalyticsProvider provider;
    provider.UseDependencies(hub_.get(), nullptr);
    provider.AsyncInit();
    time_.Pump();
    EXPECT_EQ(sdk::GameAnalytics::Record().Of("SetEnabledEventSubmission")[0].args[0], "false");
    hub_->SendEvent("e");
    time_.Pump();
    EXPECT_EQ(sdk::GameAnalytics::SubmittedDesignEvents(), 0u);
}

// ---- Facebook ----

TEST_F(BridgesTest, FacebookStartsOnceAndItsPrivacySwitchesFollowConsent) {
    FakeConsent consent;
    Neighbour<IConsentReader> withConsent(&consent);
    FacebookBridge bridge;
    bridge.AsyncInit();
    time_.Pump();
    ASSERT_TRUE(bridge.InitTask().IsCompleted());
    EXPECT_TRUE(bridge.InitTask().Result());
    EXPECT_EQ(sdk::FB::Record().Operations(),
              (std::vector<std::string>{"IsInitialized", "Init", "SetAdvertiserIDCollectionEnabled", "SetAutoLogAppEventsEnabled"}));
    EXPECT_EQ(sdk::FB::Record().Of("SetAdvertiserIDCollectionEnabled")[0].args[0], "false");
    consent.Change("third_party_analytics", true);
    EXPECT_EQ(sdk::FB::Record().Of("SetAutoLogAppEventsEnabled").back().args[0], "true");
}

TEST_F(BridgesTest, FacebookRetriesEveryFiveSecondsAndStopsOnADefiniteError) {
    sdk::FB::Script script;
    script.start = sdk::StartMode::Throws;
    script.throwKind = sdk::FB::ThrowKind::Other;
    sdk::FB::SetScript(script);
    FacebookBridge retried;
    retried.AsyncInit();
    time_.Advance(4.9);
    EXPECT_EQ(sdk::FB::Record().Count("Init"), 1u);
    time_.Advance(0.2);
    EXPECT_EQ(sdk::FB::Record().Count("Init"), 2u);

    script.throwMessage = "FB.Init() has already been called";
    sdk::FB::SetScript(script);
    time_.Advance(5);
    ASSERT_TRUE(retried.InitTask().IsCompleted());
    EXPECT_TRUE(retried.InitTask().Result());  // already running counts as started

    sdk::FB::ResetForTests();
    script.throwKind = sdk::FB::ThrowKind::Argument;
    script.throwMessage = "bad app id";
    sdk::FB::SetScript(script);
    FacebookBridge refused;
    refused.AsyncInit();
    time_.Advance(30);
    EXPECT_EQ(sdk::FB::Record().Count("Init"), 1u);
    ASSERT_TRUE(refused.InitTask().IsCompleted());
    EXPECT_FALSE(refused.InitTask().Result());
    EXPECT_TRUE(log_.Contains("bad app id"));
}

// ---- Crashlytics ----

class CrashlyticsBridgeTest : public BridgesTest {
protected:
    void Start() {
        initializer_.AsyncInit();
        service_.UseDependencies(&initializer_);
        service_.AsyncInit();
        time_.Pump();
    }
    void LogAndDispatch(const std::string& what) {
        engine::Debug::LogException(std::runtime_error(what));
        engine::Debug::DispatchMainThread();
    }
    FirebaseInitializerService initializer_;
    CrashlyticsService service_;
};

TEST_F(CrashlyticsBridgeTest, LoggedExceptionsAreReportedNonFatalWithSecretsMasked) {
    Start();
    EXPECT_EQ(sdk::Crashlytics::Record().Of("SetReportUncaughtExceptionsAsFatal")[0].args[0], "false");
    LogAndDispatch("upload failed: Authorization: Bearer abc.def123 access_token=s3cr3t&x=1");
    engine::Debug::LogError("an error line is no exception");
    engine::Debug::DispatchMainThread();
    const auto reports = sdk::Crashlytics::Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message.find("s3cr3t"), std::string::npos) << reports[0].message;
    EXPECT_EQ(reports[0].message.find("abc.def123"), std::string::npos) << reports[0].message;
    EXPECT_NE(reports[0].message.find("upload failed"), std::string::npos);
    EXPECT_EQ(SdkTally::Text(SdkTally::Lines({"Crashlytics"})[0]), "sdk: Crashlytics events 1 revenues 0 conversions 0");
}

TEST_F(CrashlyticsBridgeTest, NothingIsReportedBeforeFirebaseIsReady) {
    sdk::FirebaseApp::SetScript({sdk::StartMode::Late, sdk::DependencyStatus::Available});
    Start();
    LogAndDispatch("too early");
    sdk::FirebaseApp::CompleteCheck();
    time_.Pump();
    LogAndDispatch("in time");
    const auto reports = sdk::Crashlytics::Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].message.find("in time"), std::string::npos);
}

TEST_F(CrashlyticsBridgeTest, CollectionFollowsTheStoredConsentInBothModes) {
    const struct {
        ConsentModeType mode;
        const char* key;
    } cases[] = {{ConsentModeType::TcfV2, "cE0B0wy4Z"}, {ConsentModeType::Boolean, "third_party_analytics"}};
    for (const auto& c : cases) {
        sdk::Crashlytics::ResetForTests();
        FakeConsent consent;
        consent.mode = c.mode;
        consent.granted[c.key] = true;
        Neighbour<IConsentReader> withConsent(&consent);
        FirebaseInitializerService initializer;
        CrashlyticsService service;
        initializer.AsyncInit();
        service.UseDependencies(&initializer);
        service.AsyncInit();
        time_.Pump();
        EXPECT_TRUE(sdk::Crashlytics::IsCrashlyticsCollectionEnabled()) << c.key;  // applied at start
        consent.Change(c.key, false);
        EXPECT_FALSE(sdk::Crashlytics::IsCrashlyticsCollectionEnabled()) << c.key;
        service.ResetService();
    }
    // No consent known: not granted.
    sdk::Crashlytics::ResetForTests();
    Start();
    EXPECT_FALSE(sdk::Crashlytics::IsCrashlyticsCollectionEnabled());
}

TEST(SecretScrubber, MasksCredentialsAndKeepsTheRest) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"GET /x failed (404)", "GET /x failed (404)"},
        {"Authorization: Bearer eyJhbGciOi.eyJzdWIi.c2lnbg", "Authorization: Bearer ***"},
        {"grant_type=x&assertion=abc.def.ghi&scope=y", "grant_type=x&assertion=***&scope=y"},
        {"{\"access_token\":\"ya29.A0\",\"expires_in\":3599}", "{\"access_token\":\"***\",\"expires_in\":3599}"},
        {"api_key=AIzaSyD-123 password: hunter2", "api_key=*** password: ***"},
        {"-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----", "***"},
        {"UserEvent key is null or empty.", "UserEvent key is null or empty."},
    };
    for (const auto& c : cases) EXPECT_EQ(SecretScrubber::Scrub(c.in), c.out) << c.in;
}

// ---- all together ----

TEST_F(AdjustBridgeTest, AnSdkThatNeverStartsLosesNothingElse) {
    sdk::Adjust::SetScript({sdk::StartMode::Never});
    FirebaseInitializerService initializer;
    FirebaseProvider firebase;
    GameAnalyticsProvider gameAnalytics;
    initializer.AsyncInit();
    firebase.UseDependencies(hub_.get(), &initializer);
    firebase.AsyncInit();
    gameAnalytics.UseDependencies(hub_.get(), nullptr);
    gameAnalytics.AsyncInit();
    Start();
    for (int i = 0; i < 3; ++i) {
        hub_->SendEvent("race_end");
        hub_->SendConversionEvent("tok", "level reached_" + std::to_string(i + 3));
        hub_->SendAdEvent("ad", "max", 0.01, "USD", "n", "u", "p");
    }
    time_.Advance(10);
    const auto lines = SdkTally::Lines({"Adjust", "Firebase", "GameAnalytics"});
    EXPECT_EQ(SdkTally::Text(lines[0]), "sdk: Adjust events 0 revenues 0 conversions 0");
    // The three events plus the attribution bridge's own two start events.
    EXPECT_EQ(SdkTally::Text(lines[1]), "sdk: Firebase events 5 revenues 3 conversions 3");
    EXPECT_EQ(lines[2].events, 5u);
    EXPECT_EQ(provider_.Wrapper()->HeldCount(), 6u);  // kept, not dropped, for a start that may yet come
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
