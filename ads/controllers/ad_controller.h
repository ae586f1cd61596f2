#pragma once
// The per-format engines of the ad service. AdController keeps the format's loaded flag, runs its
// load loop with growing waits, and carries every display request through the same pipeline:
// anti-spam guard, display rules, load before display, hand-over to the provider, revenue
// reports, with an analytics step at each stage. The full-screen controllers add the loading
// screen and a reload after each display; the rewarded one the reward-waiting screen, the claim
// button and the fall-back to an interstitial.
//
// Main thread only: the waits are timer tasks whose continuations come back there. Controllers are
// owned by shared pointers; a running step keeps its controller alive.
#include <functional>
#include <memory>
#include <string>

#include "ads/core/abstract_ads_provider.h"
#include "ads/settings/ads_config.h"
#include "game/neighbours/ads_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/runtime/task.h"
#include "services/backoff/exponential_back_off.h"

namespace Quorim {
class MainThreadExecutor;
}
namespace Quorim::GameTimer {
class GameTimerService;
}
namespace Quorim::Analytics {
class AnalyticsService;
}

namespace Quorim::Ads {

class AdsAnalyticsController;
class RuleSetController;
class IRuleGroup;
class WaitingForRewardScreenScript;

using AdDataPtr = std::shared_ptr<AdData>;

// What every controller is built with.
struct AdControllerContext {
    // Shared with the screens a controller creates, which may outlive the service (a reset).
    std::shared_ptr<AdsAnalyticsController> analytics;
    Analytics::AnalyticsService* hub = nullptr;
    GameTimer::GameTimerService* gameTimer = nullptr;
    RuleSetController* ruleSet = nullptr;
    std::shared_ptr<AbstractAdsProvider> provider;
    std::shared_ptr<AdsConfig> config;
    MainThreadExecutor* executor = nullptr;
};

class AdController : public std::enable_shared_from_this<AdController> {
public:
    AdController(AD_TYPE type, const AdControllerContext& context, const LoadingConfig& loading,
                 std::vector<IRuleGroup*> ruleGroups);
    virtual ~AdController();

    virtual bool IsAdReady() { return IsAdLoaded; }
    virtual rt::Task<AD_STATUS> LoadBeforeDisplay(AdDataPtr record);
    virtual rt::Task<AdResponsePtr> DisplayAd(AdDataPtr record, AdRules rules);
    virtual bool IsProviderAdLoaded() = 0;
    virtual rt::Task<AdResponsePtr> LoadFromProvider() = 0;
    virtual rt::Task<AdResponsePtr> DisplayAdFromProvider(AdDataPtr record) = 0;

    // SUCCESS once an attempt loaded an ad; FAILURE_DEFINITE when the loop gave up or a newer loop
    // took over before this one succeeded.
    rt::Task<AD_STATUS> LoadAd();
    rt::Task<AdResponsePtr> SafelyDisplayAd(AdDataPtr record, AdRules rules);
    bool ShouldDisplay(bool forceDisplay, const AdRules& rules);
    bool AreRuleSetsValid();
    AD_STATUS UpdateAdDataAndSendAdEvent(AdData& record, STATUS step, const std::string& error = {},
                                         AD_STATUS adStatus = AD_STATUS::SUCCESS);

    AD_TYPE SelfType() const { return _selfType; }
    const std::vector<IRuleGroup*>& RuleGroups() const { return _ruleGroups; }

    bool IsAdLoaded = false;

protected:
    rt::Task<ExpBackOff::AsyncResult> AttemptToLoadAd(std::string loopId, int index);
    AbstractAdsProvider& Provider() { return *_context.provider; }

    AdControllerContext _context;
    AD_TYPE _selfType;
    std::vector<IRuleGroup*> _ruleGroups;
    std::unique_ptr<ExpBackOff::ExponentialBackOffAsync> _loadingBackOff;
    float _startLoadTime = 0;
    double _startDisplayTime = -1;
    std::optional<rt::Task<AdResponsePtr>> _displayTask;
    int _nbSpams = 0;
};

class BannerAdController : public AdController {
public:
    BannerAdController(const AdControllerContext& context);
    bool IsProviderAdLoaded() override;
    rt::Task<AdResponsePtr> LoadFromProvider() override;
    rt::Task<AdResponsePtr> DisplayAdFromProvider(AdDataPtr record) override;
    rt::Task<AdResponsePtr> CloseAd();
    rt::Task<AD_STATUS> TemporaryHideBanner() { return rt::FromResult(AD_STATUS::SUCCESS); }
    rt::Task<AD_STATUS> ReShowBannerIfNeeded() { return rt::FromResult(AD_STATUS::SUCCESS); }
};

class FullscreenAdController : public AdController {
public:
    using AdController::AdController;
    ~FullscreenAdController() override;
    rt::Task<AD_STATUS> LoadBeforeDisplay(AdDataPtr record) override;
    rt::Task<AdResponsePtr> DisplayAd(AdDataPtr record, AdRules rules) override;
    bool HasLoadingScreen() const { return engine::Object::IsAlive(_loadingScreenInstance.Get()); }

protected:
    rt::Task<bool> ShowLoadingScreen();
    void ObjectCreateLoadingScreen();
    rt::Task<void> DestroyLoadingScreen();
    rt::Task<void> ReloadAfterAdClosed();

    engine::Ref<engine::GameObject> _loadingScreenInstance;
    std::optional<rt::TaskCompletionSource<bool>> _loadingScreenTcs;
};

class InterstitialAdController : public FullscreenAdController {
public:
    InterstitialAdController(const AdControllerContext& context);
    bool IsProviderAdLoaded() override;
    rt::Task<AdResponsePtr> LoadFromProvider() override;
    rt::Task<AdResponsePtr> DisplayAdFromProvider(AdDataPtr record) override;
};

class RewardedAdController : public FullscreenAdController {
public:
    RewardedAdController(const AdControllerContext& context, std::shared_ptr<InterstitialAdController> interstitial);
    ~RewardedAdController() override;
    bool IsAdReady() override;
    bool IsProviderAdLoaded() override;
    rt::Task<AdResponsePtr> LoadFromProvider() override;
    rt::Task<AdResponsePtr> DisplayAdFromProvider(AdDataPtr record) override;
    // With the fall-back, the interstitial is shown on a copy of the record that carries the
    // fall-back's flags, so the caller's record keeps its kind and later requests keep their rules.
    rt::Task<AdResponsePtr> ShowRewarded(AdDataPtr record, std::function<void()> onReward, AdRules rules);
    bool ShouldShowInterstitial();
    WaitingForRewardScreenScript* RewardWaitingScreen() const;

private:
    rt::Task<void> ShowRewardWaitingScreen(AdDataPtr record);
    void ObjectCreateRewardWaitingScreen(AdDataPtr record);
    rt::Task<void> DestroyRewardWaitingScreen();
    void ObjectDestroyRewardWaitingScreen();
    void OnLoadingScreenGetReward();

    std::shared_ptr<InterstitialAdController> _interstitialAdController;
    engine::Ref<engine::GameObject> _rewardWaitingScreenInstance;
    std::optional<rt::TaskCompletionSource<AdResponsePtr>> _waitForRewardForceRewardTcs;
    std::optional<rt::TaskCompletionSource<bool>> _waitForRewardDisplayTcs;
    std::uint64_t _claimHandler = 0;
};

// A queued step for the next frame (through the executor when there is one).
void InFrame(MainThreadExecutor* executor, std::function<void()> step);

}  // namespace Quorim::Ads
