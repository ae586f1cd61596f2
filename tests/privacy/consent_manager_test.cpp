// The consent manager: the provider chosen from the remote section, the first-open popup at the
// first start and never again, the popup analytics, the interaction notices that stop the
// start-up clock, the consent post (its exact form body, the answer held until the login has a
// token) and the test flows.
#include <gtest/gtest.h>

#include <regex>

#include "backend/device_id/device_id_service.h"
#include "backend/login/drav_login.h"
#include "backend/login/drav_login_settings.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/web_request.h"
#include "privacy_fixture.h"

namespace privacy_test {
namespace {

// Runs whole starts of the consent manager against a local test backend. A test sets the remote
// section, calls StartConsent, answers the popup if one is up, lets the start settle and then
// reads the storage, the collected events and the posted rows. While a first-open popup is open
// the start task stays pending, so the answer has to come before Settle. Storing an answer needs
// no login, but posting it needs a login token, so tests that expect a post log in or start the
// login service themselves.
class ConsentManagerTest : public PrivacyFixture {
protected:
    // Filled only by the test that starts the real login service; it holds the settings that point
    // the login at the local server.
    std::shared_ptr<DravLoginSettings> loginSettings_;
};

// One row of the provider table. The section, internalTools and reachable are the inputs; the
// later fields are what must hold once the start has settled.
struct ProviderCase {
    const char* name;
    std::optional<std::string> section;  // the remote "gdpr" section
    bool internalTools;
    bool reachable;
    const char* provider;
    ConsentModeType mode;
    bool popup;     // a first-open popup is shown (and answered)
    bool fallback;
    std::optional<bool> override;  // the test flow's forced reading
};

TEST_F(ConsentManagerTest, TheProviderFollowsTheRemoteSection) {
    // The same section can lead to two providers: consentTestFlow 1 with internal tools gives
    // OverrideConsent, a forced reading of true and no popup, while without those tools it gives
    // the own popup and no forced reading.
    const ProviderCase cases[] = {
        {"no section: the own popup", std::nullopt, false, true, "Quorim CMP", ConsentModeType::Boolean, true, false, {}},
        {"the platform", R"({"useQuorimCmp":false})", false, true, "UserCentrics", ConsentModeType::TcfV2, true, false, {}},
        {"the platform offline: the own popup", R"({"useQuorimCmp":false})", false, false, "Quorim CMP",
         ConsentModeType::Boolean, true, true, {}},
        {"granting test flow, internal build", R"({"consentTestFlow":1})", true, true, "OverrideConsent",
         ConsentModeType::Boolean, false, false, true},
        {"granting test flow, shipped build: the regular flow", R"({"consentTestFlow":1})", false, true, "Quorim CMP",
         ConsentModeType::Boolean, true, false, {}},
        {"refusing test flow", R"({"consentTestFlow":2})", false, true, "OverrideConsent", ConsentModeType::Boolean, false,
         false, false},
        {"unknown test flow: no override", R"({"consentTestFlow":3})", false, true, "OverrideConsent",
         ConsentModeType::Boolean, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new data folder makes each row a first start. An answer kept from the row before would
        // suppress the popup and make the manager ignore a test flow.
        test_support::TempDataFolder fresh;
        remote.sections.clear();
        if (c.section) remote.sections["gdpr"] = *c.section;
        // Written for every row, before the start chooses its flow, so the true of the
        // internal-build row does not reach the shipped-build row after it.
        GDPRManager::InternalToolsAvailable() = c.internalTools;
        auto start = StartConsent(c.reachable);
        Frames(2);
        ASSERT_NE(manager->Provider(), nullptr);
        EXPECT_EQ(manager->Provider()->ProviderName(), c.provider);
        EXPECT_EQ(storage->ConsentMode(), c.mode);
        // The default of -1 makes a mode that was not saved fail the comparison instead of passing
        // as a real mode.
        EXPECT_EQ(local->GetInt(ConsentStorage::PREVIOUS_CONSENT_MODE_KEY, -1), static_cast<int>(c.mode));
        EXPECT_EQ(manager->IsFallbackMode(), c.fallback);
        // Asks whether the own popup is really open and not what the row expects; the expectation
        // is compared below through FirstOpenPopupShown.
        if (Popup()) AnswerPopup("accept");
        Settle(start);
        EXPECT_EQ(start.Result()->status, ServiceStatus::SUCCESS);
        EXPECT_EQ(manager->FirstOpenPopupShown(), c.popup);
        EXPECT_TRUE(manager->IsConsentSettled());
        // Compares optionals, so empty must match empty: the unknown test flow gets the
        // OverrideConsent provider and still no forced reading.
        EXPECT_EQ(storage->testFlowHasConsent, c.override);
        // This tests whether a reading is present, not its value. The refusing flow holds false,
        // still enters here and expects GetConsent to return false.
        if (c.override) {
            EXPECT_EQ(storage->GetConsent(ConsentKeys::InAppMonetisation), *c.override);
            EXPECT_TRUE(events.empty());
        }
        if (c.popup) {
            const auto shown = EventsNamed(GdprAnalytics::DISPLAY_EVENT);
            // Stops the test before shown[0] is read from an empty list.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].Param("location"), "first_open");
            EXPECT_EQ(shown[0].Param("is_fallback_mode"), c.fallback ? "True" : "False");
            EXPECT_EQ(shown[0].Param("cmp_provider"), c.provider);
        }
        // The events pile up over the rows. Without the clear, the second popup row would find two
        // display events instead of one.
        EndRun();
        events.clear();
    }
}

TEST_F(ConsentManagerTest, TheGrantingTestFlowInAShippedBuildIsLoggedAsAWarning) {
    // Has to exist before the start, because the warning is written while the flow is being
    // chosen.
    engine::LogCapture log;
    remote.sections["gdpr"] = R"({"consentTestFlow":1})";
    auto start = StartConsent();
    EXPECT_TRUE(log.Contains("for internal builds only"));
    EXPECT_EQ(storage->testFlowHasConsent, std::nullopt);
    // The regular flow did open its popup, so the start needs an answer before it can settle.
    AnswerPopup("refuse");
    Settle(start);
}

TEST_F(ConsentManagerTest, ATestFlowIsIgnoredOnceAnyAnswerIsStored) {
    {
        auto start = StartConsent();
        AnswerPopup("refuse");
        Settle(start);
    }
    // Set only after the first run has stored its refusal. The same section on an empty store
    // selects OverrideConsent.
    remote.sections["gdpr"] = R"({"consentTestFlow":2})";
    auto start = StartConsent();
    Settle(start);
    EXPECT_EQ(manager->Provider()->ProviderName(), "Quorim CMP");
    EXPECT_EQ(storage->testFlowHasConsent, std::nullopt);
    // A mandatory purpose reads as granted even after a refusal.
    EXPECT_TRUE(storage->GetConsent(ConsentKeys::DebugMaintain));
}

TEST_F(ConsentManagerTest, APopupRequestAfterATestFlowStartFailsCleanly) {
    remote.sections["gdpr"] = R"({"consentTestFlow":2})";
    Settle(StartConsent());
    int notices = 0;
    // Added once the start has settled, so the count covers just the later request. A request that
    // fails must raise no start notice, as that would announce an interaction that does not
    // happen.
    manager->OnUserInteractionStart.Add(ServiceEventHandler(nullptr, "count", [&] { ++notices; }));
    auto again = manager->ShowPopUp("settings");
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.IsFaulted());
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(events.empty());
    // The race's settings button survives it: the fault goes to the background log.
    EXPECT_TRUE(ShowConsentPopUp("settings"));
}

TEST_F(ConsentManagerTest, TheFirstStartAsksAndTheNextStartsDoNot) {
    auto first = StartConsent();
    // The login comes before the answer so that the answer can be posted; the post is counted
    // further down.
    LogIn();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(PageOf<FirstPage>(PageName::FirstPage)->gameObject()->activeSelf());
    // The start waits for the player, with the registry's time-out clock stopped.
    env.clock().Advance(60);
    rt::MainQueue().RunUntilIdle();
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_TRUE(managerRecord->isUserInteractionNow);
    AnswerPopup("accept");
    Settle(first);
    EXPECT_FALSE(managerRecord->isUserInteractionNow);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("GDPR"), nullptr);
    EXPECT_TRUE(storage->GetFirstDisplay());
    // One display event and then one close event for each of the eight purposes, nine names in
    // total.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"display_cmp_popup", "close_cmp_popup", "close_cmp_popup",
                                                      "close_cmp_popup", "close_cmp_popup", "close_cmp_popup",
                                                      "close_cmp_popup", "close_cmp_popup", "close_cmp_popup"}));
    const auto closes = EventsNamed(GdprAnalytics::CLOSE_EVENT);
    EXPECT_EQ(closes[0].Param("purpose_id"), "debug_maintain");
    EXPECT_EQ(closes[0].Param("consent_type"), "AcceptAll");
    // The display id ties the close events to the popup that caused them.
    EXPECT_EQ(closes[0].Param("cmp_display_id"), events[0].Param("cmp_display_id"));
    EXPECT_TRUE(std::regex_match(closes[0].Param("cmp_display_id"), std::regex("[0-9a-f]{32}")));
    SettleUntil([&] { return ConsentPosts() == 1; });

    events.clear();
    // Nobody answers this time: if the popup opened again, this start could not complete.
    auto second = StartConsent();
    Settle(second);
    EXPECT_EQ(second.Result()->status, ServiceStatus::SUCCESS);
    EXPECT_FALSE(manager->FirstOpenPopupShown());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(storage->GetConsent(ConsentKeys::ThirdPartyAnalytics));
}

TEST_F(ConsentManagerTest, AnAnswerIsPostedWithTheExactFormBody) {
    auto start = StartConsent();
    const std::string token = LogIn("acc-form");
    // The partial answer switches on the first optional purpose and leaves the second off, which
    // gives the leading 1 and 0 in the body below; mandatory purposes are sent as 2.
    AnswerPopup("partial");
    Settle(start);
    SettleUntil([&] { return ConsentPosts() == 1; });
    // The row is read by position below, so the indexes follow the order of the columns in this
    // query.
    auto row = Server().Db().Query(
        "SELECT account_id, entity_id, user_consent, gdpr_provider, notice_version, notice_id, answer_date, language,"
        " tcf_string FROM consent_answers", {});
    ASSERT_EQ(row.size(), 1u);
    using dev_backend::Database;
    EXPECT_EQ(Database::Text(row[0][0]), "acc-form");
    EXPECT_EQ(Database::Text(row[0][1]), kEntity);
    // The main page lists the optional purposes first: in_app_monetisation was switched on.
    EXPECT_EQ(Database::Text(row[0][2]),
              R"({"keys":["in_app_monetisation","third_party_analytics","debug_maintain","first_party_analytics",)"
              R"("install_attribution","product_functionality","revenue_attribution","user_acquisition_performance_opti"],)"
              R"("values":[1,0,2,2,2,2,2,2]})");
    EXPECT_EQ(Database::Text(row[0][3]), "Quorim CMP");
    EXPECT_EQ(Database::Text(row[0][4]), "Internal");
    EXPECT_EQ(Database::Text(row[0][5]), "GDPR_LAYOUT_Portrait");
    // The pattern asks for seven fraction digits and a signed offset of hours and minutes; a time
    // without an offset fails.
    EXPECT_TRUE(std::regex_match(Database::Text(row[0][6]),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}[+-]\d\d:\d\d)")))
        << Database::Text(row[0][6]);
    EXPECT_EQ(Database::Text(row[0][7]), "en");
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(row[0][8]));  // no TC string in the Boolean mode
    // A granular answer: every close event says so.
    for (const auto& close : EventsNamed(GdprAnalytics::CLOSE_EVENT)) EXPECT_EQ(close.Param("consent_type"), "Granular");
}

TEST_F(ConsentManagerTest, TheSettingsButtonReopensThePopupAndBothCallersShareOnePostedAnswer) {
    auto start = StartConsent();
    LogIn();
    AnswerPopup("accept");
    Settle(start);
    SettleUntil([&] { return ConsentPosts() == 1; });
    events.clear();
    std::vector<std::string> order;
    manager->OnUserInteractionStart.Add(ServiceEventHandler(nullptr, "start", [&] { order.push_back("start"); }));
    manager->OnUserInteractionEnd.Add(ServiceEventHandler(nullptr, "end", [&] { order.push_back("end"); }));
    ASSERT_TRUE(ShowConsentPopUp("settings"));
    auto second = manager->ShowPopUp("settings");
    // Opened from settings after an acceptance: the main page, both optional toggles on.
    auto* main = PageOf<MainPage>(PageName::MainPage);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->gameObject()->activeSelf());
    EXPECT_TRUE(main->PurposeLines()[0]->ToggleValue());
    EXPECT_TRUE(main->PurposeLines()[1]->ToggleValue());
    // Switches third_party_analytics off and leaves in_app_monetisation on, so the new answer
    // differs from the earlier acceptance.
    main->PurposeLines()[1]->ClickOnToggle();
    main->ValidateChoices();
    Frames(3);
    Settle(second);
    // Each caller raises its own start and end notice, even though they share one popup.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "start", "end", "end"}));
    EXPECT_EQ(EventsNamed(GdprAnalytics::DISPLAY_EVENT).size(), 2u);
    EXPECT_EQ(EventsNamed(GdprAnalytics::DISPLAY_EVENT)[0].Param("location"), "settings");
    // One popup, one answer: stored and posted once, whoever asked.
    SettleUntil([&] { return ConsentPosts() >= 2 && engine::WebRequest::TransfersInFlight() == 0; });
    // One post from the acceptance at the start and one from this visit. The wait above also
    // requires that no transfer is in flight, so a second post for the second caller would have
    // made this 3.
    EXPECT_EQ(ConsentPosts(), 2);
    EXPECT_FALSE(storage->GetConsent(ConsentKeys::ThirdPartyAnalytics));
}

TEST_F(ConsentManagerTest, AFirstInstallAnswerWaitsForTheLoginsToken) {
    // The login starts after the consent: its record exists, its start has not run.
    loginSettings_ = std::make_shared<DravLoginSettings>();
    // Must be set before the login starts, or its request would not go to the local server.
    loginSettings_->ProdUrl = Server().Url();
    DravLoginSettings::SetInstance(loginSettings_);
    auto start = StartConsent();
    auto device = testsupport::RegisterService(std::make_shared<DeviceIdService>(), false);
    auto login = testsupport::RegisterService(std::make_shared<DravLogin>(), false);
    ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZING;  // the start-up still runs
    AnswerPopup("accept");
    Settle(start);
    rt::MainQueue().RunUntilIdle();
    EXPECT_EQ(ConsentPosts(), 0);  // held, not sent without a token
    // The device id starts before the login, and the held answer goes out once the login has its
    // token.
    Settle(device->InitializeService(-1));
    Settle(login->InitializeService(-1));
    SettleUntil([&] { return ConsentPosts() == 1; });
    auto account = Server().Db().QueryText("SELECT account_id FROM consent_answers", {});
    // Matching the account with this login's id shows that the held post was sent with the token
    // of this login.
    EXPECT_EQ(account.value_or(""), ServicesManager::Instance().GetService<DravLogin>()->GetAuthID());
    // Clears the shared instance so that later tests do not find the settings of this server.
    DravLoginSettings::SetInstance(nullptr);
}

TEST_F(ConsentManagerTest, TheConsentRouteRefusesAnUnknownToken) {
    httplib::Client client("127.0.0.1", Server().port());
    // The rest of the form is well formed, so the 401 can only come from the token.
    httplib::Params form = {{"token", "not-a-token"}, {"platform", "android"},
                            {"user_consent", R"({"keys":[],"values":[]})"}};
    auto answer = client.Post(std::string("/") + kEntity + "/player/consent/set", form);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 401);
    const std::string token = Server().Tokens().Issue("acc-1");
    // Now the token is valid, but there is one key and no value for it; lists of unequal length
    // are answered with 400.
    form = {{"token", token}, {"platform", "android"}, {"user_consent", R"({"keys":["a"],"values":[]})"}};
    answer = client.Post(std::string("/") + kEntity + "/player/consent/set", form);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(ConsentPosts(), 0);
}

TEST_F(ConsentManagerTest, ConsentIsSettledOnceTheFirstOpenAnswerIsStoredOrTheStartFailed) {
    auto start = StartConsent();
    // The notifications find the gate while the manager is still starting.
    auto* gate = FindNeighbourService<Notifications::INotificationsConsentGate>();
    ASSERT_EQ(gate, static_cast<Notifications::INotificationsConsentGate*>(manager.get()));
    // Asked for before the answer, so the same task is seen first pending and then completed.
    auto settled = gate->WaitUntilConsentSettled();
    EXPECT_FALSE(settled.IsCompleted());  // the player has not answered yet
    AnswerPopup("accept");
    Settle(start);
    EXPECT_TRUE(settled.IsCompleted());
    EXPECT_TRUE(storage->GetConsent(ConsentKeys::InAppMonetisation));

    // A start that fails settles too, so nothing waits for it forever.
    EndRun();
    StartBase();
    manager = std::make_shared<GDPRManager>();
    auto failed = testsupport::RegisterService(manager, false)->InitializeService(-1);  // no consent storage
    Settle(failed);
    EXPECT_EQ(failed.Result()->status, ServiceStatus::FAILURE);
    // Settled means that the start has ended, not that consent was given, so callers still have to
    // read the consent itself.
    EXPECT_TRUE(manager->IsConsentSettled());
}

}  // namespace
}  // namespace privacy_test
