#pragma once
// AdsService: the one entry point through which the game shows ads. It starts with the other
// services, reads its settings (with the remote "ads" overlay), may switch itself off on weak
// devices, then waits for a provider to register (DefineAdProvider). From then on it gates every
// interstitial, rewarded and banner request, hands the rest to the format's controller and answers
// with an AD_STATUS; refusals and failures never raise.
// It serves the race's IAdsService and the conversion events' IAdClosedEvents.
//
// Main thread only, except the static events (AdsEvents), which any thread may subscribe to.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/analytics/ads_analytics_controller.h"
#include "ads/controllers/ad_controller.h"
#include "ads/core/ads_events.h"
#include "ads/rules/rules.h"
#include "analytics/bridges/neighbours/ad_closed_events.h"
#include "game/neighbours/ads_pacing.h"
#include "game/neighbours/ads_service.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"
#include "services/core/service_event.h"

namespace Quorim {
class OnlineCheckerService;
namespace DataCacheLocalNS {
class DataCacheLocal;
}
}  // namespace Quorim

namespace Quorim::Ads {

class AdsService : public rt::Object,
                   public IServiceWithDependencies,
                   public IServiceTimeoutOverride,
                   public IAdsService,
                   public IAdsPacing,
                   public Analytics::IAdClosedEvents {
public:
    ~AdsService() override;

    // A test bench gives the services instead of the registry (any may be null; no online checker
    // counts as online).
    void UseDependencies(Analytics::AnalyticsService* analytics, DataCacheLocalNS::DataCacheLocal* dataCache,
                         GameTimer::GameTimerService* gameTimer, MainThreadExecutor* executor,
                         OnlineCheckerService* onlineChecker) {
        _analytics = analytics, _dataCache = dataCache, _gameTimer = gameTimer, _mainThreadExecutor = executor,
        _onlineChecker = onlineChecker, depsGiven_ = true;
    }

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    int InitTimeoutDelay() override { return -1; }

    rt::Task<AD_STATUS> ShowInterstitial(const std::string& location, const std::string& funnelId,
                                         const AdContext* context = nullptr, const AdRules* rules = nullptr) override;
    rt::Task<AD_STATUS> ForceShowInterstitial(const std::string& location, const std::string& funnelId,
                                              const AdContext* context = nullptr);
    // The race's form: the request runs on a copy of the caller's record.
    rt::Task<AD_STATUS> ShowRewarded(AdData& adData, std::function<void()> onReward,
                                     const AdRules* rules = nullptr) override;
    rt::Task<AD_STATUS> ShowRewarded(std::shared_ptr<AdData> adData, std::function<void()> onReward = nullptr,
                                     const AdRules* rules = nullptr);
    rt::Task<AD_STATUS> ShowBanner(const std::string& location, const std::string& funnelId, const AdContext* context,
                                   const AdRules* rules) override;
    rt::Task<AD_STATUS> HideBanner() override;

    // Throws std::logic_error for CROSS_PROMOTION, std::out_of_range ("adType") for NONE or others.
    bool IsAdReady(AD_TYPE adType) override;
    bool CanDisplay(AD_TYPE adType);
    bool IsAdServiceReady() const;
    bool HasInterstitials() const;
    bool HasRewarded() const;
    bool HasBanner() const;
    std::shared_ptr<AdData> SendRewardedButtonImpression(const std::string& location, bool interactable,
                                                         const std::string& funnelId, const AdContext* context = nullptr);
    rt::Task<void> DefineAdProvider(std::shared_ptr<AbstractAdsProvider> provider);

    std::shared_ptr<AdsConfig> Config() const { return _config; }
    RuleSetController* GetRuleSetController() const { return _ruleSet.get(); }
    AdsAnalyticsController* AnalyticsController() const { return _analyticsController.get(); }
    bool AreAdsDisabled() const { return _areAdsDisabled; }
    const std::shared_ptr<BannerAdController>& BannerController() const { return _banner; }
    const std::shared_ptr<InterstitialAdController>& InterstitialController() const { return _interstitial; }
    const std::shared_ptr<RewardedAdController>& RewardedController() const { return _rewarded; }

    // The low-tier test on the total memory in MB and the operating-system text.
    static bool IsLowTierDevice(int memoryMb, const std::string& operatingSystem);

    // The raising side of the static events (AdsEvents): the format controllers call these.
    static void TriggerOnInterstitialLoaded(const AdResponse& response);
    static void TriggerOnRewardedLoaded(const AdResponse& response);
    static void TriggerOnBannerLoaded(const AdResponse& response);
    static void TriggerOnInterstitialStarted(const std::string& location);
    static void TriggerOnRewardedStarted(const std::string& location);
    static void TriggerOnBannerStarted(const std::string& location);
    static void TriggerOnInterstitialClosed(const std::string& location, const AdResponse& response);
    static void TriggerOnRewardedClosed(const std::string& location, const AdResponse& response);
    static void TriggerOnBannerClosed(const AdResponse& response);
    static void TriggerOnAdPaid(AD_TYPE adType, const AdResponse& response);

    // IAdsPacing: the minimum seconds between interstitials (after the remote overlay).
    int timeBetweenAds() const override;

    // IAdClosedEvents
    std::uint64_t AddOnInterstitialClosed(Handler handler) override;
    void RemoveOnInterstitialClosed(std::uint64_t id) override;
    std::uint64_t AddOnRewardedClosed(Handler handler) override;
    void RemoveOnRewardedClosed(std::uint64_t id) override;

private:
    rt::Task<void> LoadAdsOnStart();
    bool Refused(bool formatSwitch) const;
    AdControllerContext ControllerContext() const;
    rt::Task<AD_STATUS> StatusOf(rt::Task<AdResponsePtr> task);
    void OnBackOnline();

    std::shared_ptr<AdsConfig> _config;
    Analytics::AnalyticsService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    GameTimer::GameTimerService* _gameTimer = nullptr;
    MainThreadExecutor* _mainThreadExecutor = nullptr;
    OnlineCheckerService* _onlineChecker = nullptr;
    bool depsGiven_ = false;
    std::shared_ptr<AdsAnalyticsController> _analyticsController;
    std::shared_ptr<AbstractAdsProvider> _adsProvider;
    std::shared_ptr<BannerAdController> _banner;
    std::shared_ptr<InterstitialAdController> _interstitial;
    std::shared_ptr<RewardedAdController> _rewarded;
    std::unique_ptr<RuleSetController> _ruleSet;
    bool _areAdsDisabled = false;
    bool _waitingForOnline = false;
};

}  // namespace Quorim::Ads
