/*
 * Describes the advertising library's data classes, rules, screens, providers and services to the
 * runtime type registry, as one module. A single function does it all: it registers the analytics
 * bridge types, defines the module, then adds its types in turn through the RT_ macros. An entry
 * pairs a C++ type with a dotted string name and may add a base, interfaces, attributes, and the
 * fields and methods to be known by name. The code keeps no state of its own; its whole effect
 * lies in the registry singleton.
 */
#include "ads/ads_types.h"

#include "ads/applovin/applovin_provider.h"
#include "ads/fake/fake_ads_provider.h"
#include "ads/rules/rules.h"
#include "ads/screens/ad_ui.h"
#include "ads/screens/loading_screen_script.h"
#include "ads/service/ads_service.h"
#include "ads/settings/ads_config.h"
#include "analytics/bridges/bridges_types.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/former_field_name.h"
#include "platform/runtime/type_registry.h"
#include "services/core/service_contracts.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim {

void RegisterAdsTypes() {
    using namespace Ads;
    // A caller that wants the advertising types needs just the one call, as the types this library
    // builds on are registered from here, before its own module is defined.
    RegisterAnalyticsBridgesTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Ads");

    RT_ENUM(m, BannerPosition, "Quorim.Ads.BannerPosition") RT_ENUM_VALUE(BOTTOM) RT_ENUM_VALUE(TOP) RT_END();
    // Neither a base nor RT_SERIALIZABLE is given, unlike the settings classes below. The
    // customFields map that the ad mechanisms fill is not among the registered fields.
    RT_CLASS(m, AdResponse, "Quorim.Ads.AdResponse")
        RT_FIELD(status) RT_FIELD(adUnitIdentifier) RT_FIELD(adFormat) RT_FIELD(mediationName) RT_FIELD(networkName)
        RT_FIELD(networkPlacement) RT_FIELD(placement) RT_FIELD(creativeIdentifier) RT_FIELD(revenue) RT_FIELD(currency)
        RT_FIELD(errorMessage) RT_FIELD(errorCodeName) RT_FIELD(errorCode)
    RT_END();
    RT_CLASS(m, LoadingConfig, "Quorim.Ads.LoadingConfig") RT_SERIALIZABLE()
        RT_FIELD(timeoutDelayInSeconds) RT_FIELD(initialTimeToWaitInSeconds) RT_FIELD(maximumTimeToWaitInSeconds)
        RT_FIELD(multiplier) RT_FIELD(maximumRepetition)
    RT_END();
    // The first nine fields, up to disableAdsForLowTierDevices, bear the same names as fields of
    // AdsConfig, and the six ad ids the same names as those of ApplovinMAXConfig. Nothing ties the
    // lists together, so a field meant for both sides has to be added to each by hand.
    RT_CLASS(m, RemoteAdsConfigDTO, "Quorim.Ads.RemoteAdsConfigDTO") RT_SERIALIZABLE()
        RT_FIELD(timeBeforeFirstAd) RT_FIELD(timeBetweenAds) RT_FIELD(gamesCountBetweenAds)
        RT_FIELD(wonGamesCountBetweenAds) RT_FIELD(lostGamesCountBetweenAds) RT_FIELD(enableFallingToInterstitial)
        RT_FIELD(onlyPrintAfterLoseWhenMaxLoseReached) RT_FIELD(printWhenTimersAndGamesConditionsAreFulfilled)
        RT_FIELD(disableAdsForLowTierDevices) RT_FIELD(androidRewardedVideoId) RT_FIELD(androidInterstitialVideoId)
        RT_FIELD(androidBannerId) RT_FIELD(iosRewardedVideoId) RT_FIELD(iosInterstitialVideoId) RT_FIELD(iosBannerId)
    RT_END();
    // An attribute belongs to the entry written just before it: the FormerFieldName one gives
    // enableFallingToInterstitial the second name rewardedToInterstitialFailThreshold. Keep the
    // two next to each other when fields are reordered, or the second name moves to another field.
    RT_CLASS(m, AdsConfig, "Quorim.Ads.AdsConfig") RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(hasBanner) RT_FIELD(hasInterstitials) RT_FIELD(hasRewarded) RT_FIELD(disableAdsForLowTierDevices)
        RT_FIELD(enableFallingToInterstitial)
        RT_ATTRIBUTE(std::make_shared<engine::FormerFieldName>("rewardedToInterstitialFailThreshold"))
        RT_FIELD(bannerPosition) RT_FIELD(delayToRewardUser)
        RT_FIELD(rewardWaitingScreenTemplate) RT_FIELD(timeBeforeFirstAd) RT_FIELD(timeBetweenAds)
        RT_FIELD(gamesCountBetweenAds) RT_FIELD(wonGamesCountBetweenAds) RT_FIELD(lostGamesCountBetweenAds)
        RT_FIELD(onlyPrintAfterLoseWhenMaxLoseReached) RT_FIELD(printWhenTimersAndGamesConditionsAreFulfilled)
        RT_FIELD(loadingScreenTemplate) RT_FIELD(loadingScreenMaxTime) RT_FIELD(splashScreenAdsLoadingTimeout)
        RT_FIELD(bannerLoadingConfig) RT_FIELD(interstitialLoadingConfig) RT_FIELD(rewardedLoadingConfig)
        RT_FIELD(AdRules) RT_FIELD(AdRuleGroups)
    RT_END();

    // Rules and groups, made from the names the settings list.
#define ADS_RULE(T) RT_CLASS(m, T, "Quorim.Ads." #T) RT_END();
    // The macro makes the registered name from the class name itself, so TimeSinceStartupRule
    // becomes "Quorim.Ads.TimeSinceStartupRule". Renaming a class therefore also changes the name
    // that settings have to list. A new rule or group needs its own line here, and no base or
    // fields are recorded for it.
    ADS_RULE(TimeSinceStartupRule)
    ADS_RULE(TimeBetweenTwoAdsRule)
    ADS_RULE(LostGamesRule)
    ADS_RULE(WonGamesRule)
    ADS_RULE(TotalGameCountRule)
    ADS_RULE(LastGameWonRule)
    ADS_RULE(InterstitialAdLoadedRule)
    ADS_RULE(RewardedAdLoadedRule)
    ADS_RULE(MyCustomRule_1)
    ADS_RULE(MyCustomRule_2)
    ADS_RULE(MyCustomRule_3)
    ADS_RULE(InterstitialRuleGroup)
    ADS_RULE(RewardedRuleGroup)
    ADS_RULE(BannerRuleGroup)
    ADS_RULE(TimeIntervalsRuleGroup)
    ADS_RULE(WinLoseRuleGroup)
    ADS_RULE(TotalGamesAndWinLoseRuleGroup)
    ADS_RULE(GameConditionRuleGroup)
    ADS_RULE(TimeAndGameConditionRuleGroup)
    ADS_RULE(MyCustomORRuleGroup_1)
    ADS_RULE(MyCustomORRuleGroup_2)
#undef ADS_RULE

    // Screens.
    RT_CLASS(m, LoadingScreenScript, "Quorim.Ads.LoadingScreenScript") RT_BASE(engine::Behaviour)
        RT_FIELD(canvasGroup) RT_FIELD(timeBeforeRealDisplay)
    RT_END();
    // Only what this screen adds is listed; canvasGroup and timeBeforeRealDisplay come with the
    // base, which is registered just above.
    RT_CLASS(m, WaitingForRewardScreenScript, "Quorim.Ads.WaitingForRewardScreenScript") RT_BASE(LoadingScreenScript)
        RT_FIELD(timeBeforeGetRewardDisplay) RT_FIELD(getRewardButton) RT_METHOD(OnGetRewardClick)
    RT_END();

    RT_CLASS(m, BannerSafeAreaContainer, "Quorim.Ads.BannerSafeAreaContainer") RT_BASE(ASafeAreaContainer) RT_END();
    RT_CLASS(m, UIRotator, "Quorim.Ads.UIRotator") RT_BASE(engine::Behaviour) RT_FIELD(rotationSpeed) RT_END();
    // Marked abstract, so it serves as a base only. ShopRewardedButton below builds on it and adds
    // one method, while the location, the button and OnButtonClick stay described here.
    RT_CLASS(m, ARewardedButton, "Quorim.Ads.ARewardedButton") RT_BASE(engine::Behaviour) RT_ABSTRACT()
        RT_FIELD(location) RT_FIELD(rewardedButton) RT_METHOD(OnButtonClick)
    RT_END();
    RT_CLASS(m, ShopRewardedButton, "Quorim.Ads.ShopRewardedButton") RT_BASE(ARewardedButton)
        RT_METHOD(OnAnimationsCompleted)
    RT_END();
    RT_CLASS(m, SafeAreaCanvas, "Quorim.Ads.SafeAreaCanvas") RT_BASE(engine::Behaviour) RT_END();

    // The fake provider and its mocks.
    RT_CLASS(m, FakeAdsProviderConfig, "Quorim.Ads.FakeAdsProviderConfig") RT_BASE(engine::ScriptableObject)
        RT_SERIALIZABLE() RT_FIELD(rewardedAvailable) RT_FIELD(interstitialAvailable) RT_FIELD(bannerAvailable)
        RT_FIELD(loadingTime) RT_FIELD(displayTime) RT_FIELD(fullScreenView) RT_FIELD(bannerView)
    RT_END();
    RT_CLASS(m, FakeBannerAutoPosition, "Quorim.Ads.FakeBannerAutoPosition") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, FakeAdsDisplayer, "Quorim.Ads.FakeAdsDisplayer") RT_BASE(engine::Behaviour)
        RT_FIELD(closeButton) RT_FIELD(displayText) RT_FIELD(counter) RT_FIELD(successToggle) RT_METHOD(CloseAd)
    RT_END();

    // The mediation provider.
    RT_CLASS(m, ApplovinMAXConfig, "Quorim.Ads.ApplovinMAXConfig") RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(androidRewardedVideoId) RT_FIELD(androidInterstitialVideoId) RT_FIELD(androidBannerId)
        RT_FIELD(iosRewardedVideoId) RT_FIELD(iosInterstitialVideoId) RT_FIELD(iosBannerId)
        RT_FIELD(displayIntegrationHelper) RT_FIELD(initWaitTimeoutSeconds) RT_FIELD(adMobIOSId) RT_FIELD(adMobAndroidId)
        RT_FIELD(sdkKey)
    RT_END();
    // The first attribute follows RT_BASE and so marks the class, the second follows RT_METHOD and
    // marks ShowMediationDebugger.
    RT_CLASS(m, ApplovinCommand, "Quorim.Ads.ApplovinCommand")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_METHOD(ShowMediationDebugger) RT_ATTRIBUTE([] {
            // The attribute needs its group name set before it is handed over, so a lambda called
            // on the spot builds it within the one expression that the macro takes.
            auto a = std::make_shared<ExposeMethodAttribute>();
            a->GroupName = "Applovin";
            return a;
        }())
    RT_END();

    // Services.
    RT_CLASS(m, AdsService, "Quorim.Ads.AdsService") RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IAdsService)
    RT_END();
    // The providers are registered without IAdsService, so of the three services here only
    // AdsService is listed under that interface.
    RT_CLASS(m, ApplovinProvider, "Quorim.Ads.ApplovinProvider") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, FakeAdsProvider, "Quorim.Ads.FakeAdsProvider") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
}

}  // namespace Quorim
