/*
 * Front door to the ads: checks whether an ad may be requested, builds its record and hands it to
 * the controller of its format. AsyncInit must succeed first, as it makes the rule set and
 * analytics; DefineAdProvider then makes the three controllers and starts the first loads, at once
 * or when the device is back online. Until then, and while ads are disabled, show requests end in
 * FAILURE_DEFINITE and readiness queries in false. Results come back through the main-thread
 * executor if there is one, while the static triggers pass ad events on to their listeners.
 */
#include "ads/service/ads_service.h"

#include "remote/remote_settings_service.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/center/analytics_service.h"
#include "backend/connectivity/online_checker_service.h"
#include "data/game_timer/game_timer_service.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/device_info.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"
#include "services/core/services_manager.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Ads {

// The pending callback points at this object, so it has to be cancelled before the object goes
// away.
AdsService::~AdsService() {
    if (_onlineChecker && _waitingForOnline)
        _onlineChecker->CancelDoWhenOnline(ServiceEventHandler::Of(this, &AdsService::OnBackOnline));
}

std::vector<const rt::TypeInfo*> AdsService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types = {&rt::TypeOf<Analytics::AnalyticsService>(),
                                              &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>(),
                                              &rt::TypeOf<GameTimer::GameTimerService>(), &rt::TypeOf<MainThreadExecutor>(),
                                              &rt::TypeOf<OnlineCheckerService>(), &rt::TypeOf<RemoteSettingsService>()};
    return types;
}

// Low tier means under 1500 MB on any system, or on Android an API level below 24, or under 2000
// MB with a level below 30. So 1800 MB is low tier at level 28 but not at level 30.
bool AdsService::IsLowTierDevice(int memoryMb, const std::string& operatingSystem) {
    if (memoryMb < 1500) return true;
    std::string lower = operatingSystem;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("android") == std::string::npos) return false;
    // The level is the text between the first dash and the next one, or the end: "Android API-23"
    // gives "23". With no dash, 30 stands in, which neither test below counts as low tier.
    std::string piece = "30";
    if (const size_t dash = operatingSystem.find('-'); dash != std::string::npos) {
        const size_t next = operatingSystem.find('-', dash + 1);
        piece = operatingSystem.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
    }
    // A whole decimal integer, white space and a sign allowed around it.
    size_t b = 0, e = piece.size();
    while (b < e && std::isspace(static_cast<unsigned char>(piece[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1]))) --e;
    std::string digits = piece.substr(b, e - b);
    size_t start = (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) ? 1 : 0;
    // At most nine digits are let through, so std::stoi cannot overflow. Text that is not a whole
    // number leaves the device out of the low tier.
    if (digits.size() <= start || digits.size() - start > 9) return false;
    for (size_t i = start; i < digits.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(digits[i]))) return false;
    const int api = std::stoi(digits);
    if (api < 24) return true;
    return memoryMb < 2000 && api < 30;
}

// Does its work during the call and returns a finished task. Only a missing config is reported as
// FAILURE; a device with ads disabled still reports SUCCESS, but gets no rule set and no analytics
// controller.
rt::Task<ServiceInitializationResponse::Ptr> AdsService::AsyncInit() {
    // When depsGiven_ is set the service pointers are left as they are and the registry is not
    // asked.
    if (!depsGiven_) {
        ServicesManager& registry = ServicesManager::Instance();
        _analytics = registry.GetService<Analytics::AnalyticsService>();
        _dataCache = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
        _gameTimer = registry.GetService<GameTimer::GameTimerService>();
        _mainThreadExecutor = registry.GetService<MainThreadExecutor>();
        _onlineChecker = registry.GetService<OnlineCheckerService>();
    }
    _config = AdsConfig::Instance();
    if (!_config)
        return rt::FromResult(std::make_shared<const ServiceInitializationResponse>(
            ServiceStatus::FAILURE, std::string("AdsService is not correctly configured")));
    // Comes before disableAdsForLowTierDevices is read below, so that remote settings can still
    // affect that choice.
    _config->InitializeFromRemoteSettings();
    const bool lowTier = IsLowTierDevice(engine::DeviceInfo::systemMemorySize(), engine::DeviceInfo::operatingSystem());
    if (_analytics) _analytics->SetUserProperty("is_low_tier_device", lowTier);
    if (lowTier && _config->disableAdsForLowTierDevices) {
        _areAdsDisabled = true;
        return rt::FromResult(std::make_shared<const ServiceInitializationResponse>(
            ServiceStatus::SUCCESS, std::string("Disabled on this low tier device")));
    }
    _analyticsController = std::make_shared<AdsAnalyticsController>(_analytics, _dataCache);
    // There is no provider yet; DefineAdProvider hands it to the rule set later.
    _ruleSet = std::make_unique<RuleSetController>(_gameTimer, nullptr, _config);
    return rt::FromResult(ServiceInitializationResponse::Success());
}

// Without a provider the show and hide requests are refused again. The controllers stay until
// DefineAdProvider replaces them.
void AdsService::ResetService() {
    if (_onlineChecker && _waitingForOnline)
        _onlineChecker->CancelDoWhenOnline(ServiceEventHandler::Of(this, &AdsService::OnBackOnline));
    _waitingForOnline = false;
    _adsProvider.reset();
}

// A snapshot of the current members, so _adsProvider has to be set before the call. The rule set
// goes in as a raw pointer that this service owns, and must not be used once the service is gone.
AdControllerContext AdsService::ControllerContext() const {
    AdControllerContext c;
    c.analytics = _analyticsController;
    c.hub = _analytics;
    c.gameTimer = _gameTimer;
    c.ruleSet = _ruleSet.get();
    c.provider = _adsProvider;
    c.config = _config;
    c.executor = _mainThreadExecutor;
    return c;
}

rt::Task<void> AdsService::DefineAdProvider(std::shared_ptr<AbstractAdsProvider> provider) {
    // Kept even when the next line returns, because the Has... queries need only the config and
    // the provider. A null _ruleSet means AsyncInit has not run, failed or disabled the ads.
    _adsProvider = provider;
    if (_areAdsDisabled || !_ruleSet) co_return;
    _ruleSet->SetAdsProvider(provider);
    const AdControllerContext context = ControllerContext();
    _banner = std::make_shared<BannerAdController>(context);
    _interstitial = std::make_shared<InterstitialAdController>(context);
    // The rewarded controller is given the interstitial one, which therefore has to be made first.
    _rewarded = std::make_shared<RewardedAdController>(context, _interstitial);
    // Without a connectivity service the device is taken to be online.
    const bool online = _onlineChecker ? co_await _onlineChecker->IsOnline() : true;
    if (online) {
        co_await LoadAdsOnStart();
    } else if (_onlineChecker) {
        // Set before registering, so that the destructor and ResetService know there is a callback
        // to cancel.
        _waitingForOnline = true;
        _onlineChecker->DoWhenOnline(ServiceEventHandler::Of(this, &AdsService::OnBackOnline));
    }
}

void AdsService::OnBackOnline() {
    // The registration has been used up, so there is nothing left to cancel.
    _waitingForOnline = false;
    TasksExtensions::HandleBackgroundException(LoadAdsOnStart());
}

// Requests a load only for formats with an id set up, then waits for all of them or for the
// timeout, whichever comes first.
rt::Task<void> AdsService::LoadAdsOnStart() {
    // The three controllers are made together, so testing _interstitial covers the other two, here
    // and in the checks below.
    if (!_adsProvider || !_interstitial) co_return;
    auto provider = _adsProvider;
    std::vector<rt::Task<void>> loads;
    if (provider->IsInterstitialIdSetup()) loads.emplace_back(_interstitial->LoadAd());
    if (provider->IsRewardedIdSetup()) loads.emplace_back(_rewarded->LoadAd());
    if (provider->IsBannerIdSetup()) loads.emplace_back(_banner->LoadAd());
    if (loads.empty()) co_return;
    const float timeout = _config->splashScreenAdsLoadingTimeout;
    // A negative timeout means no wait at all. Otherwise seconds become milliseconds, 2.5 giving
    // 2500; when the delay wins, this method returns without cancelling the loads.
    if (timeout < 0) co_return;
    rt::Task<void> all = rt::WhenAll(loads);
    std::vector<rt::Task<void>> race;
    race.push_back(all);
    race.push_back(rt::Delay(static_cast<int>(timeout * 1000.0f)));
    co_await rt::WhenAny(race);
}

bool AdsService::Refused(bool formatSwitch) const {
    return _areAdsDisabled || !_adsProvider || !_adsProvider->IsReady() || !formatSwitch || !_interstitial;
}

// Brings the result to the main thread when there is an executor. A null response becomes
// FAILURE_RETRYABLE, unlike the FAILURE_DEFINITE of a refused request.
rt::Task<AD_STATUS> AdsService::StatusOf(rt::Task<AdResponsePtr> task) {
    rt::Task<AdResponsePtr> onMain = _mainThreadExecutor ? _mainThreadExecutor->RunTask(task) : task;
    AdResponsePtr response = co_await onMain;
    co_return response ? response->status : AD_STATUS::FAILURE_RETRYABLE;
}

// The checks run during the call itself, and a refusal comes back as a finished task. The rules
// are copied here, null meaning default ones, so the caller's pointer is read only during this
// call.
rt::Task<AD_STATUS> AdsService::ShowInterstitial(const std::string& location, const std::string& funnelId,
                                                 const AdContext* context, const AdRules* rules) {
    const auto config = AdsConfig::Instance();
    if (Refused(config && config->hasInterstitials)) return rt::FromResult(AD_STATUS::FAILURE_DEFINITE);
    auto record = std::make_shared<AdData>(location, AD_TYPE::INTERSTITIAL, ACTION::DISPLAY, funnelId, context, false);
    return StatusOf(_interstitial->SafelyDisplayAd(record, rules ? *rules : AdRules{}));
}

// Differs from ShowInterstitial in the true given to the record and in taking no rules from the
// caller: default ones are used.
rt::Task<AD_STATUS> AdsService::ForceShowInterstitial(const std::string& location, const std::string& funnelId,
                                                      const AdContext* context) {
    const auto config = AdsConfig::Instance();
    if (Refused(config && config->hasInterstitials)) return rt::FromResult(AD_STATUS::FAILURE_DEFINITE);
    auto record = std::make_shared<AdData>(location, AD_TYPE::INTERSTITIAL, ACTION::DISPLAY, funnelId, context, true);
    return StatusOf(_interstitial->SafelyDisplayAd(record, {}));
}

// Works on a copy, so later status changes do not reach the caller's adData. Callers that need to
// follow the record use the shared_ptr overload.
rt::Task<AD_STATUS> AdsService::ShowRewarded(AdData& adData, std::function<void()> onReward, const AdRules* rules) {
    rt::Task<AD_STATUS> shown = ShowRewarded(std::make_shared<AdData>(adData), std::move(onReward), rules);
    TasksExtensions::HandleBackgroundException(shown);  // callers that leave it
    return shown;
}

// Passes on the caller's own record, so the one from SendRewardedButtonImpression carries on into
// the show. A null record is refused.
rt::Task<AD_STATUS> AdsService::ShowRewarded(std::shared_ptr<AdData> adData, std::function<void()> onReward,
                                             const AdRules* rules) {
    const auto config = AdsConfig::Instance();
    if (Refused(config && config->hasRewarded) || !adData) return rt::FromResult(AD_STATUS::FAILURE_DEFINITE);
    return StatusOf(_rewarded->ShowRewarded(std::move(adData), std::move(onReward), rules ? *rules : AdRules{}));
}

rt::Task<AD_STATUS> AdsService::ShowBanner(const std::string& location, const std::string& funnelId,
                                           const AdContext* context, const AdRules* rules) {
    const auto config = AdsConfig::Instance();
    if (Refused(config && config->hasBanner)) return rt::FromResult(AD_STATUS::FAILURE_DEFINITE);
    auto record = std::make_shared<AdData>(location, AD_TYPE::BANNER, ACTION::DISPLAY, funnelId, context, false);
    return StatusOf(_banner->SafelyDisplayAd(record, rules ? *rules : AdRules{}));
}

// Passes the same checks as showing, so it also returns FAILURE_DEFINITE when the banner switch is
// off or the provider is not ready.
rt::Task<AD_STATUS> AdsService::HideBanner() {
    const auto config = AdsConfig::Instance();
    if (Refused(config && config->hasBanner)) return rt::FromResult(AD_STATUS::FAILURE_DEFINITE);
    return StatusOf(_banner->CloseAd());
}

// The guard comes before the switch, so an unsupported type gives false while the service is not
// ready and throws once it is.
bool AdsService::IsAdReady(AD_TYPE adType) {
    if (_areAdsDisabled || !_adsProvider || !_adsProvider->IsReady() || !_interstitial) return false;
    switch (adType) {
        case AD_TYPE::REWARDED: return _rewarded->IsAdReady();
        case AD_TYPE::INTERSTITIAL: return _interstitial->IsAdReady();
        case AD_TYPE::BANNER: return _banner->IsAdReady();
        case AD_TYPE::CROSS_PROMOTION: throw std::logic_error("Cross promotion not supported yet");
        default: throw std::out_of_range("adType");
    }
}

// Asks only whether the rules allow an ad now, not whether one is loaded; IsAdReady answers that.
bool AdsService::CanDisplay(AD_TYPE adType) {
    if (_areAdsDisabled || !_adsProvider || !_adsProvider->IsReady() || !_interstitial) return false;
    switch (adType) {
        case AD_TYPE::REWARDED: return _rewarded->AreRuleSetsValid();
        case AD_TYPE::INTERSTITIAL: return _interstitial->AreRuleSetsValid();
        case AD_TYPE::BANNER: return _banner->AreRuleSetsValid();
        case AD_TYPE::CROSS_PROMOTION: throw std::logic_error("Cross promotion not supported yet");
        default: throw std::out_of_range("adType");
    }
}

bool AdsService::IsAdServiceReady() const { return !_areAdsDisabled && _adsProvider && _adsProvider->IsReady(); }
// The Has... queries test the format's switch and its id, not IsReady, so they can be true before
// an ad can be shown.
bool AdsService::HasInterstitials() const {
    return _config && _config->hasInterstitials && _adsProvider && _adsProvider->IsInterstitialIdSetup();
}
bool AdsService::HasRewarded() const { return _config && _config->hasRewarded && _adsProvider && _adsProvider->IsRewardedIdSetup(); }
bool AdsService::HasBanner() const { return _config && _config->hasBanner && _adsProvider && _adsProvider->IsBannerIdSetup(); }

// The record is returned even when there is no analytics controller to send it to, so the caller
// can still hand it to ShowRewarded.
std::shared_ptr<AdData> AdsService::SendRewardedButtonImpression(const std::string& location, bool interactable,
                                                                 const std::string& funnelId, const AdContext* context) {
    auto record = std::make_shared<AdData>(location, AD_TYPE::REWARDED, ACTION::DISPLAY, funnelId, context, false);
    record->status = STATUS::REWARDED_BUTTON_IMPRESSION;
    record->rewardedButtonInteractable = interactable;
    if (_analyticsController) _analyticsController->SendAdEvent(*record);
    return record;
}

// Works before AsyncInit too: it falls back to the shared config, then to the default value of a
// fresh AdsConfig.
int AdsService::timeBetweenAds() const {
    if (_config) return _config->timeBetweenAds;
    const auto config = AdsConfig::Instance();
    return config ? config->timeBetweenAds : AdsConfig{}.timeBetweenAds;
}

namespace {

// Does nothing when nobody listens.
template <class Event, class... Args>
void Raise(Event& event, Args&&... args) {
    if (event.HasHandlers()) event.Invoke(std::forward<Args>(args)...);
}

}  // namespace

void AdsService::TriggerOnInterstitialLoaded(const AdResponse& response) { Raise(AdsEvents::OnInterstitialLoaded(), response); }
void AdsService::TriggerOnRewardedLoaded(const AdResponse& response) { Raise(AdsEvents::OnRewardedLoaded(), response); }
void AdsService::TriggerOnBannerLoaded(const AdResponse& response) { Raise(AdsEvents::OnBannerLoaded(), response); }
void AdsService::TriggerOnInterstitialStarted(const std::string& location) { Raise(AdsEvents::OnInterstitialStarted(), location); }
void AdsService::TriggerOnRewardedStarted(const std::string& location) { Raise(AdsEvents::OnRewardedStarted(), location); }
void AdsService::TriggerOnBannerStarted(const std::string& location) { Raise(AdsEvents::OnBannerStarted(), location); }
void AdsService::TriggerOnInterstitialClosed(const std::string& location, const AdResponse& response) {
    Raise(AdsEvents::OnInterstitialClosed(), location, response);
}
void AdsService::TriggerOnRewardedClosed(const std::string& location, const AdResponse& response) {
    Raise(AdsEvents::OnRewardedClosed(), location, response);
}
void AdsService::TriggerOnBannerClosed(const AdResponse& response) { Raise(AdsEvents::OnBannerClosed(), response); }
void AdsService::TriggerOnAdPaid(AD_TYPE adType, const AdResponse& response) { Raise(AdsEvents::OnPaidDisplayEvent(), adType, response); }

// Listeners here get only the location and the status. The handler is wrapped in a new lambda, so
// the returned id is what RemoveOnInterstitialClosed needs to find it again.
std::uint64_t AdsService::AddOnInterstitialClosed(Handler handler) {
    return AdsEvents::OnInterstitialClosed().Add(
        [handler](const std::string& location, const AdResponse& response) { handler(location, response.status); });
}
void AdsService::RemoveOnInterstitialClosed(std::uint64_t id) { AdsEvents::OnInterstitialClosed().Remove(id); }
std::uint64_t AdsService::AddOnRewardedClosed(Handler handler) {
    return AdsEvents::OnRewardedClosed().Add(
        [handler](const std::string& location, const AdResponse& response) { handler(location, response.status); });
}
void AdsService::RemoveOnRewardedClosed(std::uint64_t id) { AdsEvents::OnRewardedClosed().Remove(id); }

}  // namespace Quorim::Ads
