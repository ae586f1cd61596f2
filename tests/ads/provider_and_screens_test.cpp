// The mediation provider's start and consent, the banner and its safe-area band, and the fake
// provider's mock ads.
#include "ads/fake/fake_ads_provider.h"
#include "ads/screens/ad_ui.h"
#include "ads_fixture.h"
#include "platform/engine/load_faults.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "services/core/services_manager_events.h"
#include "services/editor_flags/expose_marks.h"
#include "services/editor_flags/in_game_editor.h"
#include "support/service_registration.h"

namespace Quorim::Ads::Tests {
namespace {

TEST_F(AdsTest, ConsentReachesTheSdkBeforeItStartsAndTheUserIdOnlyWithConsent) {
    FakeConsent consent;
    consent.mode = Analytics::ConsentModeType::TcfV2;
    Neighbour<Analytics::IConsentReader> withConsent(&consent);
    StartAds();
    const auto ops = sdk::MaxSdk::Record().Operations();
    // Gives the position of the first call with that name. A call that was never recorded gets the
    // position one past the end, so a missing SetHasUserConsent fails the comparison below.
    const auto first = [&](const std::string& op) { return std::find(ops.begin(), ops.end(), op) - ops.begin(); };
    EXPECT_LT(first("SetHasUserConsent"), first("InitializeSdk"));
    EXPECT_EQ(sdk::MaxSdk::Record().Of("SetHasUserConsent").front().args, std::vector<std::string>{"false"});
    EXPECT_EQ(sdk::MaxSdk::Record().Count("SetUserId"), 0u);
    EXPECT_EQ(sdk::AudienceNetworkSettingsStandIn::Record().Of("setDataProcessingOptions").back().args,
              std::vector<std::string>{"LDU"});
    EXPECT_EQ(sdk::MaxSdk::Record().Of("SetDoNotSell").size(), 1u);

    consent.Change(ApplovinProvider::CONSENT_TEMPLATE_ID, true);
    Run(0.1);
    EXPECT_EQ(sdk::MaxSdk::Record().Of("SetHasUserConsent").back().args, std::vector<std::string>{"true"});
    // Consent sends the options again, this time with an empty list; back() reads the latest call,
    // where the earlier one carried "LDU".
    EXPECT_TRUE(sdk::AudienceNetworkSettingsStandIn::Record().Of("setDataProcessingOptions").back().args.empty());
    ASSERT_EQ(sdk::MaxSdk::Record().Count("SetUserId"), 1u);
    // The id is searched for the device identifier set by the fixture, not compared whole, so it
    // may hold more than that.
    EXPECT_NE(sdk::MaxSdk::Record().Of("SetUserId")[0].args[0].find("device-unique"), std::string::npos);
    consent.Change(ApplovinProvider::CONSENT_TEMPLATE_ID, true);
    Run(0.1);
    EXPECT_EQ(sdk::MaxSdk::Record().Count("SetUserId"), 1u);  // unchanged: not given again
    StopAds();  // before the consent storage goes
}

TEST_F(AdsTest, ASlowSdkIsReportedAndTheProviderRegistersOnceItIsReady) {
    sdk::MaxSdk::Script script;
    script.start = sdk::StartMode::Late;
    sdk::MaxSdk::SetScript(script);
    // The fixture allows the SDK 2 seconds to start, so 2.1 seconds of frames goes just past the
    // limit. The start task then completes with the timeout in its details, while the service
    // still has no provider and is not ready.
    StartAds(2.1);
    ASSERT_TRUE(providerInit_.IsCompleted());
    EXPECT_NE(providerInit_.Result()->GetLogFriendlyDetails().find("SDK_INIT_TIMEOUT"), std::string::npos);
    EXPECT_FALSE(adsService_->IsAdServiceReady());
    // The late start must still lead to registration and a first load, although the provider's own
    // start task ended long before.
    sdk::MaxSdk::CompleteInit();
    Run(1);
    EXPECT_TRUE(adsService_->IsAdServiceReady());
    EXPECT_TRUE(adsService_->IsAdReady(AD_TYPE::INTERSTITIAL));
}

TEST_F(AdsTest, AProviderResetLeavesNoMechanismThatHangs) {
    StartAds();
    provider_->ResetService();
    auto shown = adsService_->ShowInterstitial("endgame", "");
    // RunUntil takes a copy of the task, but both copies share one state, so shown is complete
    // when the copy is. The limit of 10 virtual seconds turns a hang into a failed assertion
    // instead of an endless loop.
    RunUntil(shown, 10);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(IsSuccessOrReward(shown.Result()));
}

// The shipped build has no editor, yet the command is made, marked for the editor and opens the
// SDK's debugger through the started provider; without one it does nothing.
TEST_F(AdsTest, TheDebuggerCommandIsMadeWithTheEditorOffAndReachesTheSdkThroughTheProvider) {
    ASSERT_FALSE(InGameEditor::IsAvailable);
    StartService();
    provider_ = std::make_shared<ApplovinProvider>();
    provider_->UseAdsService(adsService_.get(), hub_.get());
    // Registration matters here, not just a started provider: the command finds the provider
    // through the services manager, as the second call after the manager's reset shows.
    auto record = testsupport::RegisterService(provider_, false);
    providerInit_ = record->InitializeService(-1);
    Run(1);
    ASSERT_EQ(record->status(), ServiceStatus::SUCCESS);
    engine::GameObject* holder = engine::GameObject::Find("ApplovinCommand");
    ASSERT_NE(holder, nullptr);
    auto* command = holder->GetComponent<ApplovinCommand>();
    ASSERT_NE(command, nullptr);
    const rt::TypeInfo& type = rt::TypeOf<ApplovinCommand>();
    EXPECT_NE(ExposeMarks::ClassMark(type), nullptr);
    const rt::MethodInfo* method = type.GetMethod("ShowMediationDebugger", rt::BindingFlags::Instance | rt::BindingFlags::Public);
    ASSERT_NE(method, nullptr);
    ASSERT_NE(ExposeMarks::MethodMark(*method), nullptr);
    EXPECT_EQ(ExposeMarks::MethodMark(*method)->GroupName.value_or(""), "Applovin");

    command->ShowMediationDebugger();
    EXPECT_EQ(sdk::MaxSdk::Record().Count("ShowMediationDebugger"), 1u);
    // Only the registration goes. The provider is still held by the fixture and the command's
    // object still exists, so the pointer stays usable for the next call.
    ServicesManager::Instance().ResetForTests();
    command->ShowMediationDebugger();
    EXPECT_EQ(sdk::MaxSdk::Record().Count("ShowMediationDebugger"), 1u) << "no provider, no call";

    provider_->ResetService();
    Run(0.1);
    EXPECT_EQ(engine::GameObject::Find("ApplovinCommand"), nullptr) << "the reset takes the holder away";
}

TEST_F(AdsTest, TheBannerShowsAndHidesAndItsBandKeepsTheUiClear) {
    engine::Screen::SetResolution(1080, 1920);
    engine::Screen::SetDpi(440);  // a phone
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* holder = engine::GameObject::Create("Safe", canvas->transform());
    holder->AddComponent<engine::RectTransform>();
    auto* container = holder->AddComponent<BannerSafeAreaContainer>();
    StartService();
    testsupport::RegisterService(adsService_);
    // The services finish starting before the provider registers.
    ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZED;
    ServicesManagerEvents::InvokeOnServicesInitialized();
    Run(0.1);
    // With the services started but no provider registered, the container leaves no room for a
    // banner.
    EXPECT_EQ(container->LastSafeArea().y, 0);
    provider_ = std::make_shared<ApplovinProvider>();
    provider_->UseAdsService(adsService_.get(), hub_.get());
    providerInit_ = provider_->AsyncInit();
    Run(1);
    // The exact result is 168.75, and the fraction is dropped, not rounded. The safe area then
    // starts at 168 and keeps 1920 - 168 = 1752 pixels of height.
    EXPECT_EQ(BannerSafeAreaContainer::BannerHeight(), 168);  // 1080 x 50 / 320
    EXPECT_EQ(container->LastSafeArea().y, 168);
    EXPECT_EQ(container->LastSafeArea().height, 1920 - 168);
    // The banner mock sits in that band, at the bottom or the top as the settings place it.
    for (const BannerPosition position : {BannerPosition::BOTTOM, BannerPosition::TOP}) {
        // The position has to be set before the component is added, because the anchors are read
        // straight afterwards with no frame in between.
        adsService_->Config()->bannerPosition = position;
        engine::GameObject* mock = engine::GameObject::Create("FakeBanner", canvas->transform());
        auto* rect = mock->AddComponent<engine::RectTransform>();
        mock->AddComponent<FakeBannerAutoPosition>();
        // The band as a share of the screen height is 0.0875. At the bottom the anchors run from 0
        // to 0.0875, at the top from 0.9125 to 1.
        const float band = 168.0f / 1920.0f;
        const bool top = position == BannerPosition::TOP;
        EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0, top ? 1 - band : 0}));
        EXPECT_EQ(rect->anchorMax(), (engine::Vector2{1, top ? 1 : band}));
        EXPECT_EQ(rect->localScale(), (engine::Vector3{0.95f, 1, 1}));
        engine::Object::DestroyImmediate(mock);
    }
    // The loop leaves the settings on TOP, so the bottom is put back before the real banner is
    // shown.
    adsService_->Config()->bannerPosition = BannerPosition::BOTTOM;

    auto shown = adsService_->ShowBanner("menu", "", nullptr, nullptr);
    RunUntil(shown);
    EXPECT_EQ(shown.Result(), AD_STATUS::SUCCESS);
    EXPECT_EQ(sdk::MaxSdk::Record().Of("CreateBanner").front().args[1], "BottomCenter");
    auto hidden = adsService_->HideBanner();
    RunUntil(hidden);
    EXPECT_EQ(hidden.Result(), AD_STATUS::SUCCESS);
    EXPECT_EQ(sdk::MaxSdk::Record().Count("HideBanner"), 1u);
    EXPECT_TRUE(Events("start_display_banner").size() == 1u);
    // The phone ratio used above would give 1536 x 50 / 320 = 240 here, so this case shows that a
    // tablet's band is worked out differently.
    EXPECT_EQ(BannerSafeAreaContainer::BandHeight(1536, 2, 0), 189);  // a tablet
    engine::Object::DestroyImmediate(canvas);  // before the service it reads goes
    // The banner height, the screen values and the registered services are global and outlive the
    // fixture, so they are reset here or they would carry over into later tests.
    BannerSafeAreaContainer::ResetForTests();
    engine::Screen::Reset();
    ServicesManager::Instance().ResetForTests();
}

// ---- the fake provider ----

class FakeProviderTest : public AdsTest {
protected:
    // Loads both mock views from the source tree and publishes them in the config before the
    // provider starts. A view that does not load is reported with the last load fault, and the
    // start must finish without a single frame.
    FakeProviderTest() {
        engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
        auto settings = std::make_shared<FakeAdsProviderConfig>();
        settings->fullScreenView = engine::Resources::LoadPrefab("Ads/FakeFullScreenAd");
        settings->bannerView = engine::Resources::LoadPrefab("Ads/FakeBanner");
        EXPECT_TRUE(settings->fullScreenView && settings->bannerView) << engine::LoadFaults::Last();
        FakeAdsProviderConfig::SetInstance(settings);
        fake_ = std::make_shared<FakeAdsProvider>();
        EXPECT_EQ(fake_->AsyncInit().Result()->status, ServiceStatus::SUCCESS);
    }
    ~FakeProviderTest() override { FakeAdsProviderConfig::SetInstance(nullptr); }
    // Null while no full-screen mock is up. It is looked up again at each use because closing an
    // ad takes the mock away, so a kept pointer would not last.
    FakeAdsDisplayer* Mock() const {
        auto* go = fake_->FullScreenMock();
        return go ? go->GetComponent<FakeAdsDisplayer>() : nullptr;
    }
    std::shared_ptr<FakeAdsProvider> fake_;
};

TEST_F(FakeProviderTest, MockAdsCountDownTheirDisplayTimeBeforeTheyReward) {
    struct Case {
        double closeAt;
        bool toggleOn;
        AdResponsePtr expected;
    };
    // The display time ends between 2.5 and 3.1 seconds. Closing at 3.1 earns the reward, closing
    // at 2.5 gives a plain success without one, and closing at 3.1 with the success toggle off
    // gives a definite failure.
    const Case cases[] = {{3.1, true, AdResponse::SuccessReward()},
                          {2.5, true, AdResponse::Success()},
                          {3.1, false, AdResponse::FailureDefinite()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeAt);
        auto shown = fake_->DisplayRewarded();
        auto again = fake_->DisplayRewarded();  // joins the same mock
        ASSERT_NE(Mock(), nullptr);
        Run(c.closeAt);
        // Only the failing case puts its own toggle on the mock; the other two leave the mock as
        // the prefab made it.
        if (!c.toggleOn) {
            Mock()->successToggle = Mock()->gameObject()->AddComponent<engine::Toggle>();
            Mock()->successToggle->set_isOn(false);
        }
        Mock()->CloseAd();
        Run(0.1);
        ASSERT_TRUE(shown.IsCompleted());
        EXPECT_EQ(shown.Result(), c.expected);
        EXPECT_EQ(again.Result(), c.expected);
        EXPECT_EQ(fake_->FullScreenMock(), nullptr);
    }
    // An interstitial mock hides its close button for its whole display time.
    auto inter = fake_->DisplayInterstitial();
    // The button is still hidden at 2.5 seconds, and the next 0.6 brings the total to 3.1, past
    // the display time.
    Run(2.5);
    EXPECT_FALSE(Mock()->closeButton->activeSelf());
    Run(0.6);
    EXPECT_TRUE(Mock()->closeButton->activeSelf());
    Mock()->CloseAd();
    Run(0.1);
    EXPECT_EQ(inter.Result(), AdResponse::Success());

    // A mock load takes about a second: still pending at 0.9, done by 1.1.
    auto load = fake_->LoadInterstitial();
    Run(0.9);
    EXPECT_FALSE(load.IsCompleted());
    Run(0.2);
    EXPECT_EQ(load.Result(), AdResponse::Success());
    auto banner = fake_->DisplayBanner();
    auto* first = fake_->BannerMock();
    fake_->DisplayBanner();
    EXPECT_EQ(fake_->BannerMock(), first);
    fake_->HideBanner();
    Run(0.1);
    fake_->DisplayBanner();
    // Showing again after a hide must put a mock up; whether it is the same object as before is
    // left open.
    EXPECT_NE(fake_->BannerMock(), nullptr);
}

}  // namespace
}  // namespace Quorim::Ads::Tests

namespace Quorim::Ads::Tests {
namespace {

TEST_F(AdsTest, ARewardedButtonFollowsReadinessAndItsClickShowsTheAd) {
    sdk::MaxSdk::Script script;
    script.loadLatency = 2;
    sdk::MaxSdk::SetScript(script);
    config_->enableFallingToInterstitial = false;
    StartService();
    testsupport::RegisterService(adsService_);
    engine::GameObject* go = engine::GameObject::Create("FreeSkinButton");
    // The object stays inactive until the location, the button and both listeners are in place.
    // The component then wakes with its fields filled in, and its first state change, to false, is
    // caught.
    go->SetActive(false);
    auto* button = go->AddComponent<engine::Button>();
    struct TestButton : ARewardedButton {};
    auto* rewarded = go->AddComponent<TestButton>();
    rewarded->location = "FreeSkin";
    rewarded->rewardedButton = button;
    std::vector<bool> states;
    std::vector<AD_STATUS> ended;
    rewarded->StateChanged.Add([&](bool s) { states.push_back(s); });
    rewarded->AdEnded.Add([&](AD_STATUS s) { ended.push_back(s); });
    go->SetActive(true);
    Run(0.1);
    EXPECT_FALSE(button->interactable);  // no provider yet
    EXPECT_EQ(states, std::vector<bool>{false});
    auto impression = Last("rewarded_button_impression_display_rewarded");
    ASSERT_TRUE(impression);
    EXPECT_EQ(Param(*impression, "rewarded_button_interactable"), "True");
    EXPECT_EQ(Param(*impression, "coming_from_rewarded"), "<absent>");

    provider_ = std::make_shared<ApplovinProvider>();
    provider_->UseAdsService(adsService_.get(), hub_.get());
    providerInit_ = provider_->AsyncInit();
    // Three seconds covers the scripted load latency of 2. Exactly two states are expected, so
    // frames in which readiness does not change must not raise the event again.
    Run(3);  // the rewarded ad loads
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    rewarded->OnButtonClick();
    Run(2);
    EXPECT_EQ(ended, std::vector<AD_STATUS>{AD_STATUS::SUCCESS_REWARD});
    EXPECT_EQ(rewarded->PendingAdData(), nullptr);
    // The listeners hold references to the local vectors, so the button is destroyed while those
    // still exist, and before the service and provider it depends on are stopped.
    engine::Object::DestroyImmediate(go);
    StopAds();
    ServicesManager::Instance().ResetForTests();
}

// The audience network has no tracking flag here: asking for it is only reported, and nothing
// reaches the native settings class.
TEST_F(AdsTest, TheAudienceTrackingFlagIsOnlyReportedAsNotSetUp) {
    for (const bool enabled : {true, false}) {
        // Cleared in each pass, so the exact comparison sees only the message of this call.
        log_.Clear();
        AdSettings::SetAdvertiserTrackingEnabled(enabled);
        EXPECT_EQ(log_.Messages(engine::LogType::Log),
                  std::vector<std::string>{"[Ads] Set FAN AdvertiserTrackingEnabled Failed. No flag set up."});
    }
    // The fixture empties this record at its start and no provider runs here, so an entry could
    // only come from the two calls above.
    EXPECT_TRUE(sdk::AudienceNetworkSettingsStandIn::Record().Calls().empty());
}

}  // namespace
}  // namespace Quorim::Ads::Tests
