#pragma once
// The ad settings: settings object "AdsService" in "QuorimServices/Ads": which formats are shown,
// the pacing numbers the display rules read, the two screen templates, the load retries of each
// format and the rule instances (listed by class name). The remote "ads" section may replace the
// pacing numbers and switches for the rest of the process (InitializeFromRemoteSettings).
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "ads/core/ad_response.h"
#include "platform/engine/load_validation.h"
#include "platform/engine/prefab.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/object.h"

namespace Quorim::Ads {

class IRule;
class IRuleGroup;

// The load retries of one format.
class LoadingConfig : public rt::Object {
public:
    float timeoutDelayInSeconds = 10;
    float initialTimeToWaitInSeconds = 0.5f;
    float maximumTimeToWaitInSeconds = 60;
    float multiplier = 2;
    int maximumRepetition = -1;

    float TimeoutDelayInSeconds() const { return timeoutDelayInSeconds; }
    void SetTimeoutDelayInSeconds(float v) { timeoutDelayInSeconds = v < 0 ? 0 : v; }
    float InitialTimeToWaitInSeconds() const { return initialTimeToWaitInSeconds; }
    float MaximumTimeToWaitInSeconds() const { return maximumTimeToWaitInSeconds; }
    float Multiplier() const { return multiplier; }
    int MaximumRepetition() const { return maximumRepetition; }
};

// The remote "ads" section; a member the section omits takes the value given here.
class RemoteAdsConfigDTO : public rt::Object {
public:
    int timeBeforeFirstAd = 30;
    int timeBetweenAds = 30;
    int gamesCountBetweenAds = 0;
    int wonGamesCountBetweenAds = 0;
    int lostGamesCountBetweenAds = 0;
    bool enableFallingToInterstitial = true;
    bool onlyPrintAfterLoseWhenMaxLoseReached = false;
    bool printWhenTimersAndGamesConditionsAreFulfilled = true;
    bool disableAdsForLowTierDevices = false;
    std::string androidRewardedVideoId;
    std::string androidInterstitialVideoId;
    std::string androidBannerId;
    std::string iosRewardedVideoId;
    std::string iosInterstitialVideoId;
    std::string iosBannerId;

    int TimeBeforeFirstAd() const { return timeBeforeFirstAd; }
    int TimeBetweenAds() const { return timeBetweenAds; }
    int GamesCountBetweenAds() const { return gamesCountBetweenAds; }
    int WonGamesCountBetweenAds() const { return wonGamesCountBetweenAds; }
    int LostGamesCountBetweenAds() const { return lostGamesCountBetweenAds; }
    bool EnableFallingToInterstitial() const { return enableFallingToInterstitial; }
    bool OnlyPrintAfterLoseWhenMaxLoseReached() const { return onlyPrintAfterLoseWhenMaxLoseReached; }
    bool PrintWhenTimersAndGamesConditionsAreFulfilled() const { return printWhenTimersAndGamesConditionsAreFulfilled; }
    bool DisableAdsForLowTierDevices() const { return disableAdsForLowTierDevices; }
    const std::string& AndroidRewardedVideoId() const { return androidRewardedVideoId; }
    const std::string& AndroidInterstitialVideoId() const { return androidInterstitialVideoId; }
    const std::string& AndroidBannerId() const { return androidBannerId; }
    const std::string& IosRewardedVideoId() const { return iosRewardedVideoId; }
    const std::string& IosInterstitialVideoId() const { return iosInterstitialVideoId; }
    const std::string& IosBannerId() const { return iosBannerId; }
};

inline constexpr const char* ADS_REMOTE_SECTION = "ads";

// The module's view of the remote document: its "ads" section, absent when the document has none.
class RemoteAdsFileDTO {
public:
    std::shared_ptr<RemoteAdsConfigDTO> ads;

    const std::shared_ptr<RemoteAdsConfigDTO>& Ads() const { return ads; }

    // Reads the document as it stands now.
    static RemoteAdsFileDTO Read();
};

class AdsConfig : public engine::ScriptableObject, public engine::ILoadValidated {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Ads";
    static constexpr const char* kFileName = "AdsService";

    bool hasBanner = false;
    bool hasInterstitials = false;
    bool hasRewarded = false;
    bool disableAdsForLowTierDevices = false;
    bool enableFallingToInterstitial = true;
    BannerPosition bannerPosition = BannerPosition::BOTTOM;
    float delayToRewardUser = 3;
    std::shared_ptr<engine::Prefab> rewardWaitingScreenTemplate;
    int timeBeforeFirstAd = 30;
    int timeBetweenAds = 30;
    int gamesCountBetweenAds = 0;
    int wonGamesCountBetweenAds = 0;
    int lostGamesCountBetweenAds = 0;
    bool onlyPrintAfterLoseWhenMaxLoseReached = false;
    bool printWhenTimersAndGamesConditionsAreFulfilled = true;
    std::shared_ptr<engine::Prefab> loadingScreenTemplate;
    float loadingScreenMaxTime = 3;
    float splashScreenAdsLoadingTimeout = 0;
    LoadingConfig bannerLoadingConfig;
    LoadingConfig interstitialLoadingConfig;
    LoadingConfig rewardedLoadingConfig;
    // The rule and rule-group classes, by full type name, in the order the rule set reads them.
    std::vector<std::string> AdRules;
    std::vector<std::string> AdRuleGroups;

    // The instances of AdRules and AdRuleGroups (made when the file loads; tests may set them).
    std::vector<std::shared_ptr<IRule>> Rules;
    std::vector<std::shared_ptr<IRuleGroup>> RuleGroups;

    // The held settings when both screen templates are set; otherwise none, with an error line at
    // every access.
    static std::shared_ptr<AdsConfig> Instance();
    static void SetInstance(std::shared_ptr<AdsConfig> config);

    // Overlays the remote "ads" section's pacing numbers and switches as they are (no lower bound).
    void InitializeFromRemoteSettings();
    void ApplyRemote(const RemoteAdsConfigDTO& remote);

    bool HasBanner() const { return hasBanner; }
    bool HasInterstitials() const { return hasInterstitials; }
    bool HasRewarded() const { return hasRewarded; }
    float DelayToRewardUser() const { return delayToRewardUser; }
    const std::shared_ptr<engine::Prefab>& LoadingScreenTemplate() const { return loadingScreenTemplate; }
    const std::shared_ptr<engine::Prefab>& RewardWaitingScreenTemplate() const { return rewardWaitingScreenTemplate; }
    const LoadingConfig& BannerLoadConfig() const { return bannerLoadingConfig; }
    const LoadingConfig& InterstitialLoadConfig() const { return interstitialLoadingConfig; }
    const LoadingConfig& RewardedLoadConfig() const { return rewardedLoadingConfig; }
    bool DisableAdsForLowTierDevices() const { return disableAdsForLowTierDevices; }
    bool EnableFallingToInterstitial() const { return enableFallingToInterstitial; }
    int TimeBeforeFirstAd() const { return timeBeforeFirstAd; }
    void SetTimeBeforeFirstAd(int v) { timeBeforeFirstAd = v < 0 ? 0 : v; }
    int TimeBetweenAds() const { return timeBetweenAds; }
    void SetTimeBetweenAds(int v) { timeBetweenAds = v < 0 ? 0 : v; }
    int GamesCountBetweenAds() const { return gamesCountBetweenAds; }
    void SetGamesCountBetweenAds(int v) { gamesCountBetweenAds = v < 0 ? 0 : v; }
    int WonGamesCountBetweenAds() const { return wonGamesCountBetweenAds; }
    void SetWonGamesCountBetweenAds(int v) { wonGamesCountBetweenAds = v < 0 ? 0 : v; }
    int LostGamesCountBetweenAds() const { return lostGamesCountBetweenAds; }
    void SetLostGamesCountBetweenAds(int v) { lostGamesCountBetweenAds = v < 0 ? 0 : v; }
    float LoadingScreenMaxTime() const { return loadingScreenMaxTime; }
    void SetLoadingScreenMaxTime(float v) { loadingScreenMaxTime = v < 0 ? 0 : v; }
    float SplashScreenAdsLoadingTimeout() const { return splashScreenAdsLoadingTimeout; }
    void SetSplashScreenAdsLoadingTimeout(float v) { splashScreenAdsLoadingTimeout = v < 0 ? 0 : v; }
    bool OnlyPrintAfterLoseWhenMaxLoseReached() const { return onlyPrintAfterLoseWhenMaxLoseReached; }
    void SetOnlyPrintAfterLoseWhenMaxLoseReached(bool v) { onlyPrintAfterLoseWhenMaxLoseReached = v; }
    bool PrintWhenTimersAndGamesConditionsAreFulfilled() const { return printWhenTimersAndGamesConditionsAreFulfilled; }
    void SetPrintWhenTimersAndGamesConditionsAreFulfilled(bool v) { printWhenTimersAndGamesConditionsAreFulfilled = v; }

    // Makes the rule instances from the class names; an unknown or unfit class is a load fault.
    void OnLoadValidate(const std::string& file) override;
};

}  // namespace Quorim::Ads
