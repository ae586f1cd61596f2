#pragma once
// ApplovinProvider: binds the ad service to the ad-mediation SDK. At start-up it reads its settings
// ("ApplovinMAX" in "QuorimServices/Ads") with the ad-unit ids of the remote "ads" section laid
// over them, makes one format mechanism per format, hands the player's stored consent to the SDK
// and initialises it (raced against a time-out), then keeps the SDK's consent flag and the
// audience network's data-processing options in step with the stored consent, and registers
// itself with the ad service in the background. The SDK gets the player's user id only while
// consent is given.
//
// Main thread only; the SDK's callbacks are handed to the main thread by the mechanisms.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/analytics/ads_analytics_controller.h"
#include "ads/applovin/ad_mechanisms.h"
#include "ads/core/abstract_ads_provider.h"
#include "ads/neighbours/mediation_debugger.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim {
class DravLogin;
class DeviceIdService;
namespace Analytics {
class AnalyticsService;
class AnalyticsUserIdService;
class IConsentReader;
}  // namespace Analytics
}  // namespace Quorim

namespace Quorim::Ads {

class AdsService;

struct ApplovinmaxSdkbridgeVersion {
    static constexpr const char* Version = "8.7.0-preview-develop.4";
};

class ApplovinMAXConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Ads";
    static constexpr const char* kFileName = "ApplovinMAX";

    std::string androidRewardedVideoId;
    std::string androidInterstitialVideoId;
    std::string androidBannerId;
    std::string iosRewardedVideoId;
    std::string iosInterstitialVideoId;
    std::string iosBannerId;
    bool displayIntegrationHelper = false;
    float initWaitTimeoutSeconds = 2;
    std::string adMobIOSId;
    std::string adMobAndroidId;
    // The key issued for the maker's SDK account (a build setting).
    std::string sdkKey;

    const std::string& RewardedVideoId() const { return androidRewardedVideoId; }
    const std::string& InterstitialVideoId() const { return androidInterstitialVideoId; }
    const std::string& BannerId() const { return androidBannerId; }
    bool DisplayIntegrationHelper() const { return displayIntegrationHelper; }
    float InitWaitTimeoutSeconds() const { return initWaitTimeoutSeconds; }
    const std::string& AdMobIOSId() const { return adMobIOSId; }
    const std::string& AdMobAndroidId() const { return adMobAndroidId; }

    static std::shared_ptr<ApplovinMAXConfig> Instance();
    static void SetInstance(std::shared_ptr<ApplovinMAXConfig> config);
};

// The debug editor's mediation-debugger command (group "Applovin"), made with the provider's start
// whatever the editor's availability says; it reaches the SDK through the provider's
// IMediationDebugger and does nothing without a started provider.
class ApplovinCommand : public engine::Behaviour {
public:
    void ShowMediationDebugger();
};

// The audience network's data-processing options, through the native class bridge.
struct AudienceNetwork {
    static constexpr const char* CLASS_NAME = "com.facebook.ads.AdSettings";
    static void SetDataProcessingOptions(const std::vector<std::string>& options);
    static void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state);
};

// The audience network's other settings; nothing calls them.
struct AdSettings {
    static void SetAdvertiserTrackingEnabled(bool enabled);
};

class ApplovinProvider : public rt::Object,
                         public AbstractAdsProvider,
                         public IServiceWithDependencies,
                         public IServiceTimeoutOverride,
                         public IMediationDebugger,
                         public std::enable_shared_from_this<ApplovinProvider> {
public:
    static constexpr const char* CONSENT_TEMPLATE_ID = "kBqhDKxH6";
    static constexpr const char* CONSENT_PURPOSE_KEY = "in_app_monetisation";

    ~ApplovinProvider() override;

    // Provider contract.
    bool IsReady() override;
    bool IsInterstitialReady() override;
    bool IsRewardedReady() override;
    bool IsBannerReady() override;
    bool IsInterstitialIdSetup() override;
    bool IsRewardedIdSetup() override;
    bool IsBannerIdSetup() override;
    rt::Task<AdResponsePtr> LoadInterstitial() override;
    rt::Task<AdResponsePtr> LoadRewarded() override;
    rt::Task<AdResponsePtr> LoadBanner() override;
    rt::Task<AdResponsePtr> DisplayInterstitial() override;
    rt::Task<AdResponsePtr> DisplayRewarded() override;
    rt::Task<AdResponsePtr> DisplayBanner() override;
    rt::Task<AdResponsePtr> HideBanner() override;
    // Throws std::out_of_range ("adType") for anything but the three formats.
    std::shared_ptr<AbstractAdMechanism> GetAdMechanism(AD_TYPE adType) override;

    // Service contract.
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    int InitTimeoutDelay() override { return -1; }

    // The SDK's mediation debugger (the command's call).
    void ShowMediationDebugger() override;

    // A test bench gives the ad service instead of the registry.
    void UseAdsService(AdsService* ads, Analytics::AnalyticsService* analytics) { _ads = ads, _analytics = analytics, adsGiven_ = true; }

    // The consent update: the audience network's options, the SDK's consent flag and, with
    // consent, the user id.
    void UpdateConsent();
    const std::string& UserIdConcat() const { return _userIdConcat; }

private:
    rt::Task<std::vector<std::string>> InitializeProvider();
    rt::Task<void> SetupSdk(std::shared_ptr<std::vector<std::string>> issues);
    void OnSdkInitialized();
    bool ConsentGiven();

    std::shared_ptr<ApplovinMAXConfig> _config;
    AdsService* _ads = nullptr;
    Analytics::AnalyticsService* _analytics = nullptr;
    Analytics::IConsentReader* _consentStorage = nullptr;
    bool adsGiven_ = false;
    std::string _rewardedId, _interstitialId, _bannerId;
    std::string _userIdConcat;
    std::string _userIdPending;
    std::optional<rt::TaskCompletionSource<bool>> _sdkInitTcs;
    std::uint64_t _sdkInitHandler = 0;
    std::uint64_t _consentHandler = 0;
    std::unique_ptr<SdkAdsAnalyticsController> _sdkAnalytics;
    engine::Ref<engine::GameObject> _commands;
    std::shared_ptr<InterstitialMechanism> _interstitialMechanism;
    std::shared_ptr<RewardedMechanism> _rewardedMechanism;
    std::shared_ptr<BannerMechanism> _bannerMechanism;
};

}  // namespace Quorim::Ads
