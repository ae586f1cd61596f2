// The consent-platform provider over the platform stand-in: the TC string and answers stored by
// template id, the first and second layer, the start's error and time-out cases (a stored TC
// string keeps the platform without a popup, otherwise the own popup takes over), the close
// events and the first layer's style.
#include <gtest/gtest.h>

#include "platform/engine/debug_log.h"
#include "privacy_fixture.h"

namespace privacy_test {
namespace {

using sdk::Usercentrics;
using sdk::UsercentricsServiceConsent;

class ConsentPlatformTest : public PrivacyFixture {
protected:
    ConsentPlatformTest() {
        // Setting useQuorimCmp to false is what selects the platform; without it the own popup
        // would be used.
        remote.sections["gdpr"] = R"({"useQuorimCmp":false,"userCentricsNoticeId":"settings-42"})";
        // Four consents for three templates. The last repeats tmpl-ads with the opposite answer,
        // to show which one wins, and tmpl-crash is refused although its last value marks it as
        // essential.
        script.answer.consents = {
            UsercentricsServiceConsent{"tmpl-ads", true, "Ad Network", "1.2", false},
            UsercentricsServiceConsent{"tmpl-crash", false, "Crash Reporter", "3.0", true},
            UsercentricsServiceConsent{"tmpl-ga", false, "Analytics", "2.1", false},
            UsercentricsServiceConsent{"tmpl-ads", false, "Ad Network again", "1.3", false},
        };
        script.answer.userInteraction = sdk::UsercentricsUserInteraction::Granular;
        script.tcString = "CPtcf.FromPlatform";
        script.defaultLanguage = "de";
        script.version = "2.11.3";
    }
    // A start with the script; the first layer answers as scripted.
    rt::Task<ServiceInitializationResponse::Ptr> Start(bool reachable = true) {
        // The script has to be in place before the start, which already talks to the platform.
        Usercentrics::SetScript(script);
        return StartConsent(reachable);
    }
    Usercentrics::Script script;
};

TEST_F(ConsentPlatformTest, TheFirstLayerAnswerIsStoredByTemplateWithTheTcString) {
    engine::LogCapture log;
    loggedIn = true;
    auto start = Start();
    Settle(start);
    EXPECT_EQ(start.Result()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(manager->Provider()->NoticeId(), "settings-42");
    EXPECT_EQ(manager->Provider()->NoticeVersion(), "2.11.3");
    EXPECT_EQ(Usercentrics::Record().Of("SetSettingsId").at(0).args, std::vector<std::string>{"settings-42"});
    // The leading 5000 is the start's time-out in milliseconds, the same number that appears in
    // the time-out message of the failure table.
    EXPECT_EQ(Usercentrics::Record().Of("SetOptions").at(0).args,
              (std::vector<std::string>{"5000", "false", "false", "true", "#009EFB", "0"}));
    EXPECT_EQ(Usercentrics::Record().Count("ShowFirstLayer"), 1u);
    EXPECT_EQ(storage->ConsentMode(), ConsentModeType::TcfV2);
    // Essential counts as mandatory even when refused; a repeated template keeps its first value.
    EXPECT_EQ(storage->GetJson(), R"({"keys":["tmpl-ads","tmpl-crash","tmpl-ga"],"values":[1,2,0]})");
    EXPECT_TRUE(log.Contains("Couldn't add tmpl-ads to consentMap"));
    EXPECT_EQ(storage->TcfV2Consent().value_or(""), "CPtcf.FromPlatform");
    // The saved copy matters for later starts: with it the manager stays on the platform when the
    // platform fails to start.
    EXPECT_EQ(local->GetString(ConsentStorage::TCF_V2_CONSENT_KEY), "CPtcf.FromPlatform");

    SettleUntil([&] { return ConsentPosts() == 1; });
    auto row = Server().Db().Query("SELECT gdpr_provider, notice_id, notice_version, language, tcf_string FROM consent_answers", {});
    using dev_backend::Database;
    EXPECT_EQ(Database::Text(row[0][0]), "UserCentrics");
    EXPECT_EQ(Database::Text(row[0][1]), "settings-42");
    EXPECT_EQ(Database::Text(row[0][2]), "2.11.3");
    EXPECT_EQ(Database::Text(row[0][3]), "de");  // the platform's default language
    EXPECT_EQ(Database::Text(row[0][4]), "CPtcf.FromPlatform");

    const auto closes = EventsNamed(GdprAnalytics::CLOSE_EVENT);
    ASSERT_EQ(closes.size(), 4u);  // one per service consent of the answer
    EXPECT_EQ(closes[1].Param("vendor_id"), "tmpl-crash");
    EXPECT_EQ(closes[1].Param("vendor_name"), "Crash Reporter");
    EXPECT_EQ(closes[1].Param("consent_type"), "Granular");
    // The event reports the player's raw refusal, while the storage holds the same template as
    // mandatory.
    EXPECT_EQ(closes[1].Param("consent_given"), "False");
    EXPECT_EQ(closes[1].Param("vendor_essential"), "True");
    EXPECT_EQ(closes[1].Param("vendor_version"), "3.0");
    EXPECT_EQ(closes[1].Param("cmp_provider"), "UserCentrics");
}

TEST_F(ConsentPlatformTest, NoCollectionAskedMeansNoFirstLayer) {
    script.shouldCollectConsent = false;
    auto start = Start();
    Settle(start);
    EXPECT_EQ(Usercentrics::Record().Count("ShowFirstLayer"), 0u);
    EXPECT_TRUE(events.empty());
    // The settings button opens the second layer.
    auto again = manager->ShowPopUp("settings");
    Settle(again);
    EXPECT_EQ(Usercentrics::Record().Count("ShowSecondLayer"), 1u);
    // The start raised no event, so this single one belongs to the settings request.
    EXPECT_EQ(EventsNamed(GdprAnalytics::DISPLAY_EVENT).size(), 1u);
    // Three entries from four consents, because the repeated template is merged here too.
    EXPECT_EQ(storage->GetConsentMap().size(), 3u);
}

// One row of the failure table. A null logged text means that no message is looked for.
struct StartFailure {
    const char* name;
    sdk::StartMode mode;
    bool reachable;
    bool storedTcString;
    const char* provider;  // after the start
    bool fallback;
    const char* logged;
};

TEST_F(ConsentPlatformTest, AStartThatFailsOrNeverAnswersKeepsAStoredAnswerOrFallsBack) {
    const StartFailure cases[] = {
        {"start error, nothing stored", sdk::StartMode::Throws, true, false, "Quorim CMP", true,
         "UserCentricsProvider.Init: Usercentrics: the settings could not be loaded"},
        {"offline, nothing stored", sdk::StartMode::AtOnce, false, false, "Quorim CMP", true,
         "UserCentricsProvider.Init: Client is offline and no consent data found."},
        {"never answers, nothing stored", sdk::StartMode::Never, true, false, "Quorim CMP", true,
         "UserCentricsProvider.Init: the platform did not start within 5000 ms"},
        {"never answers, a TC string stored", sdk::StartMode::Never, true, true, "UserCentrics", false, nullptr},
        {"start error, a TC string stored", sdk::StartMode::Throws, true, true, "UserCentrics", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDataFolder fresh;
        // A new capture for each row, so a message from an earlier row cannot satisfy the check.
        engine::LogCapture log;
        if (c.storedTcString) {
            // Brings up the local store early, so that a TC string can be saved as if by an
            // earlier run before the real start reads it.
            StartBase();
            local->SetString(ConsentStorage::TCF_V2_CONSENT_KEY, "CPtcf.Earlier");
            local->Save();
        }
        script.start = c.mode;
        auto start = Start(c.reachable);
        if (c.mode == sdk::StartMode::Never) {
            // Nothing before the platform's own time-out.
            env.clock().Advance(4.9);
            rt::MainQueue().RunUntilIdle();
            // The provider may not be chosen yet at this point, so it is tested before the
            // fallback flag is read.
            EXPECT_FALSE(manager->Provider() && manager->IsFallbackMode());
            EXPECT_FALSE(start.IsCompleted());
        }
        // Rows with nothing stored stop at the own popup and cannot complete until it is answered,
        // while rows with a TC string complete by themselves. Waiting for the task alone would
        // hang on the first kind.
        SettleUntil([&] { return start.IsCompleted() || Popup() != nullptr; });
        if (Popup()) AnswerPopup("accept");
        Settle(start);
        EXPECT_EQ(start.Result()->status, ServiceStatus::SUCCESS);
        EXPECT_EQ(manager->Provider()->ProviderName(), c.provider);
        EXPECT_EQ(manager->IsFallbackMode(), c.fallback);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        if (c.fallback) {
            EXPECT_EQ(storage->ConsentMode(), ConsentModeType::Boolean);
            EXPECT_EQ(EventsNamed(GdprAnalytics::DISPLAY_EVENT).at(0).Param("is_fallback_mode"), "True");
        } else {
            // Keeping the stored answer means that the player is not asked at all, by neither the
            // platform nor the own popup.
            EXPECT_EQ(Usercentrics::Record().Count("ShowFirstLayer"), 0u);
            EXPECT_TRUE(events.empty());
        }
        // A late start after the time-out changes nothing.
        Usercentrics::CompleteStart();
        EXPECT_EQ(manager->Provider()->ProviderName(), c.provider);
        EndRun();
        events.clear();
        Usercentrics::ResetForTests();
    }
}

TEST_F(ConsentPlatformTest, TheFirstLayerHasNoTimeOut) {
    // In this mode the layer stays open until Dismiss is called.
    script.layers = Usercentrics::LayerMode::Late;
    auto start = Start();
    // Ten minutes, far beyond the five seconds allowed for the platform's start: that limit must
    // not apply to a player who is still reading.
    env.clock().Advance(600);
    rt::MainQueue().RunUntilIdle();
    EXPECT_FALSE(start.IsCompleted());
    // The flag stays set while the layer is open, so the registry's own clock does not end the
    // start either.
    EXPECT_TRUE(managerRecord->isUserInteractionNow);
    Usercentrics::Dismiss();
    Settle(start);
    EXPECT_EQ(start.Result()->status, ServiceStatus::SUCCESS);
    EXPECT_FALSE(managerRecord->isUserInteractionNow);
}

TEST_F(ConsentPlatformTest, TheFirstLayerStyle) {
    struct Case {
        const char* section;
        const char* url;
        float height;
    } cases[] = {
        {R"({"useQuorimCmp":false})", UserCentricsPopupUI::DefaultHeaderImageUrl, 150},
        {R"({"useQuorimCmp":false,"firstLayerImageUrl":"https://cdn.example/h.png","firstLayerImageHeightScale":2})",
         "https://cdn.example/h.png", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        test_support::TempDataFolder fresh;
        remote.sections["gdpr"] = c.section;
        Settle(Start());
        const auto banner = Usercentrics::LastBannerSettings();
        const auto& first = banner.firstLayerStyleSettings;
        EXPECT_EQ(first.layout, sdk::UsercentricsLayout::PopupCenter);
        // The header image is optional; the test stops here rather than read a missing one.
        ASSERT_TRUE(first.headerImage);
        EXPECT_EQ(first.headerImage->url, c.url);
        EXPECT_FLOAT_EQ(first.headerImage->height, c.height);
        ASSERT_EQ(first.buttonLayout.size(), 1u);
        ASSERT_EQ(first.buttonLayout[0].size(), 2u);
        EXPECT_EQ(first.buttonLayout[0][0].type, sdk::UsercentricsButtonType::More);
        EXPECT_EQ(first.buttonLayout[0][1].backgroundColor, "#6ece6b");
        EXPECT_EQ(first.overlayColor, "#009EFB");
        EXPECT_TRUE(banner.generalStyleSettings.androidWindowFullScreen);
        EXPECT_FALSE(banner.secondLayerStyleSettings.showCloseButton);
        EndRun();
        Usercentrics::ResetForTests();
    }
}

}  // namespace
}  // namespace privacy_test
