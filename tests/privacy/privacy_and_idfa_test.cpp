// The privacy prompt (the native plugin's answers and their mapping, the prompt's events and
// notices) and the advertising id (what is kept, what reaches analytics and only while tracking is
// allowed).
#include <gtest/gtest.h>

#include "platform/engine/debug_log.h"
#include "privacy_fixture.h"

namespace privacy_test {
namespace {

using Privacy::PrivacyService;
using Privacy::PrivacyUserConsent;
using Idfa::IdfaManager;

// Runs the privacy service and the advertising id manager against scripted native plugins, then
// checks the stored id, the notices and what the analytics hub delivered. StartPrivacy is the
// common path: install the scripts, settle the consent flow, start privacy, then start the
// advertising id, whose analytics depend on the tracking answer. Events and user properties
// collect in the base fixture, and SendProbe adds a plain event to show which parameters ordinary
// events carry. Calling StartPrivacy again in one test is a restart on the current data folder.
class PrivacyIdfaTest : public PrivacyFixture {
protected:
    // The privacy service and the advertising id over a settled consent flow.
    void StartPrivacy(sdk::PrivacyNativeStandIn::Script privacyScript, sdk::IdfaRetrieverStandIn::Script idfaScript) {
        // Both scripts go in before any service starts, because the plugins are already asked
        // during initialisation.
        sdk::PrivacyNativeStandIn::Install(privacyScript);
        sdk::IdfaRetrieverStandIn::Install(idfaScript);
        remote.sections["gdpr"] = R"({"consentTestFlow":2})";  // no popup in the way
        Settle(StartConsent());
        privacy = std::make_shared<PrivacyService>();
        auto record = testsupport::RegisterService(privacy, false);
        // The handlers are added between registration and initialisation; the prompt runs inside
        // InitializeService, so adding them later would miss both notices.
        privacy->OnUserInteractionStart.Add(ServiceEventHandler(nullptr, "start", [&] { notices.push_back("start"); }));
        privacy->OnUserInteractionEnd.Add(ServiceEventHandler(nullptr, "end", [&] { notices.push_back("end"); }));
        EXPECT_EQ(Settle(record->InitializeService(-1))->status, ServiceStatus::SUCCESS);
        idfa = std::make_shared<IdfaManager>();
        EXPECT_EQ(Settle(testsupport::RegisterService(idfa, false)->InitializeService(-1))->status, ServiceStatus::SUCCESS);
        // Runs what is still queued on the main queue, so that the tests read the events and
        // properties after delivery.
        rt::MainQueue().RunUntilIdle();
    }
    void SendProbe() {
        hub->SendEvent("probe", 1);
        rt::MainQueue().RunUntilIdle();
    }

    std::shared_ptr<PrivacyService> privacy;
    std::shared_ptr<IdfaManager> idfa;
    std::vector<std::string> notices;
};

// One plugin answer and what must follow from it. In the table, prompted goes with NotDetermined
// alone, and lat (tracking limited) is false for Authorized alone, so errors count as limited
// without showing a prompt.
struct PromptCase {
    const char* name;
    int plugin;
    bool throws;
    PrivacyUserConsent consent;
    bool prompted;
    bool lat;
};

TEST_F(PrivacyIdfaTest, ThePluginsAnswerDecidesThePromptAndTracking) {
    const PromptCase cases[] = {
        {"authorised", 3, false, PrivacyUserConsent::Authorized, false, false},
        {"denied", 2, false, PrivacyUserConsent::Denied, false, true},
        {"restricted reads as not determined", 1, false, PrivacyUserConsent::NotDetermined, true, true},
        {"not determined", 0, false, PrivacyUserConsent::NotDetermined, true, true},
        {"an unknown code", 7, false, PrivacyUserConsent::NotDetermined, true, true},
        {"a native error", -3, false, PrivacyUserConsent::NativeError, false, true},
        {"the call throws", 0, true, PrivacyUserConsent::EngineError, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate data folder for each case, so no answer stored by one case reaches the next.
        // EndRun is called inside the loop body, while this folder still exists, because it saves
        // the store.
        test_support::TempDataFolder fresh;
        engine::LogCapture log;
        sdk::PrivacyNativeStandIn::Script script{c.plugin, std::nullopt};
        if (c.throws) script.throws = "no such activity";
        StartPrivacy(script, {});
        EXPECT_EQ(privacy->GetUserConsent(), c.consent);
        EXPECT_EQ(privacy->IsUserLat(), c.lat);
        const auto shown = EventsNamed("privacy_consent_shown");
        const auto response = EventsNamed("privacy_consent_response");
        EXPECT_EQ(shown.size(), c.prompted ? 1u : 0u);
        EXPECT_EQ(response.size(), c.prompted ? 1u : 0u);
        if (c.prompted) {
            // The event carries the mapped name, not the plugin's code: 0, 1 and 7 are all
            // reported as NotDetermined.
            EXPECT_EQ(response[0].Param("consent"), "NotDetermined");
            EXPECT_EQ(properties["privacy_consent"], "NotDetermined");
            EXPECT_EQ(notices, (std::vector<std::string>{"start", "end"}));
        } else {
            EXPECT_TRUE(notices.empty());
        }
        if (c.throws) {
            EXPECT_TRUE(log.Contains("no such activity"));
        }
        EXPECT_EQ(engine::GameObject::Find("PrivacyCommand"), nullptr);  // the editor is off
        // StartBase clears events and properties but not the notices; left over, they would make
        // the next case see start and end twice.
        notices.clear();
        EndRun();
        events.clear();
        properties.clear();
    }
}

TEST_F(PrivacyIdfaTest, ThePrivacyManifestCommandPrintsTheShippedText) {
    engine::LogCapture log;
    Privacy::PrivacyCommand command;
    command.ShowPrivacyManifest();
    EXPECT_TRUE(log.Contains("Privacy manifest of Quorim Racer"));
    engine::Resources::SetRoot(folder.path());
    // Drops what was loaded from the shipped resources, so the second command has to look in the
    // new root, where the text does not exist.
    engine::Resources::UnloadAll();
    command.ShowPrivacyManifest();
    EXPECT_TRUE(log.Contains("PrivacyManifest/PrivacyInfo not found"));
}

TEST_F(PrivacyIdfaTest, WithTrackingAllowedTheIdReachesEveryEventAndIsKept) {
    StartPrivacy({3, std::nullopt}, {"aaaa-real-id", std::nullopt});
    EXPECT_EQ(idfa->GetIdfa(), "aaaa-real-id");
    EXPECT_EQ(local->GetString(IdfaManager::IDFA_CACHE_KEY), "aaaa-real-id");
    EXPECT_EQ(properties["idfa"], "aaaa-real-id");
    EXPECT_EQ(properties["idfa_consent"], "Authorized");
    // Compares the whole list, so it also shows that an authorised answer sends no privacy_consent
    // events. It has to run before SendProbe, which adds another name.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"idfa_consent_shown", "idfa_consent_response"}));
    EXPECT_EQ(EventsNamed("idfa_consent_response")[0].Param("consent"), "Authorized");
    SendProbe();
    EXPECT_EQ(EventsNamed("probe").at(0).Param("idfa"), "aaaa-real-id");
}

TEST_F(PrivacyIdfaTest, WithTrackingLimitedTheIdStaysOutOfAnalytics) {
    StartPrivacy({2, std::nullopt}, {"aaaa-real-id", std::nullopt});
    // Uses count because reading with [] would insert an empty idfa entry into the map.
    EXPECT_EQ(properties.count("idfa"), 0u);
    EXPECT_EQ(properties["idfa_consent"], "Denied");
    SendProbe();
    EXPECT_EQ(EventsNamed("probe").at(0).Param("idfa"), "<absent>");
    // The id itself is still known to the program (the staff check reads it).
    EXPECT_EQ(idfa->GetIdfa(), "aaaa-real-id");
}

TEST_F(PrivacyIdfaTest, AStoredIdServesOnlyWhenThePluginAnswersNothing) {
    struct Case {
        const char* name;
        sdk::IdfaRetrieverStandIn::Script script;
        const char* expected;
    } cases[] = {
        {"an all-zero (limited) id is reported as it is", {"00000000-0000-0000-0000-000000000000", std::nullopt},
         "00000000-0000-0000-0000-000000000000"},
        {"an empty answer falls back to the stored id", {"", std::nullopt}, "aaaa-real-id"},
        {"a failing call is an error marker, not a replacement", {"x", std::string("plugin missing")}, "ENGINE_ERROR"},
        {"a native error marker", {"NATIVE_ERROR", std::nullopt}, "NATIVE_ERROR"},
    };
    // The first run puts the real id in the store; the cases then restart on the same folder, so
    // each finds it there.
    StartPrivacy({3, std::nullopt}, {"aaaa-real-id", std::nullopt});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndRun();
        Idfa::IdfaAndroidBridge::ResetCacheForTests();
        StartPrivacy({3, std::nullopt}, c.script);
        EXPECT_EQ(idfa->GetIdfa(), c.expected);
        // Tracking is authorised in each run, so the property takes whatever GetIdfa reports,
        // error markers included: the failing call sends ENGINE_ERROR, not the stored id.
        EXPECT_EQ(properties["idfa"], c.expected);
        // The last real id stays stored whatever came after it.
        EXPECT_EQ(local->GetString(IdfaManager::IDFA_CACHE_KEY), "aaaa-real-id");
    }
}

TEST_F(PrivacyIdfaTest, AnEmptyAnswerIsAskedAgainAndAnAnswerIsKeptForTheProcess) {
    StartPrivacy({3, std::nullopt}, {"", std::nullopt});
    // Nothing is stored yet either, so the empty answer has no fallback and stays empty.
    EXPECT_EQ(idfa->GetIdfa(), "");
    sdk::IdfaRetrieverStandIn::Install({"bbbb-later", std::nullopt});
    // No restart is needed: an empty result is not kept, so this call asks the plugin again. The
    // non-empty answer is then held, and the third script is not used.
    EXPECT_EQ(idfa->GetIdfa(), "bbbb-later");
    sdk::IdfaRetrieverStandIn::Install({"cccc-ignored", std::nullopt});
    EXPECT_EQ(idfa->GetIdfa(), "bbbb-later");
}

TEST_F(PrivacyIdfaTest, TheConsentEventsStopOnceTheAnsweredKeyExists) {
    StartBase();
    // Seeds the answered key as an earlier run would have left it; StartPrivacy then closes this
    // store and opens it again from the folder.
    local->SetBool(IdfaManager::IDFA_CONSENT_ANSWERED_CACHE_KEY, true);
    local->Save();
    StartPrivacy({3, std::nullopt}, {});
    EXPECT_TRUE(EventsNamed("idfa_consent_shown").empty());
    EXPECT_TRUE(EventsNamed("idfa_consent_response").empty());
    // The key silences only the two events; the user property is still set at each start.
    EXPECT_EQ(properties["idfa_consent"], "Authorized");
}

}  // namespace
}  // namespace privacy_test
