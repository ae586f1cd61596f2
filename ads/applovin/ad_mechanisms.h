#pragma once
// The ad-mediation SDK's formats as the provider contract needs them: each mechanism turns the
// SDK's callbacks of its format into the results of load, display (and for the banner, hide)
// tasks, keeping at most one pending load, one pending display and one pending hide, so that
// callers arriving meanwhile share one SDK request. Every callback also goes to the SDK analytics.
//
// Threading: the SDK calls back on its own thread; every callback is handed to the main thread
// before it touches a mechanism, so the mechanisms are main-thread only. A disposed mechanism
// (the provider's reset) has left the SDK's callbacks, ends its pending tasks with
// FAILURE_DEFINITE and answers every later call so at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "ads/analytics/ads_analytics_controller.h"
#include "ads/core/abstract_ads_provider.h"
#include "platform/sdk/applovin/max_sdk.h"

namespace Quorim::Ads {

class AdMechanism : public AbstractAdMechanism, public std::enable_shared_from_this<AdMechanism> {
public:
    AdMechanism(AD_TYPE type, SdkAdsAnalyticsController* sdkAnalytics, std::string adId)
        : _adType(type), _adId(std::move(adId)), _sdkAnalytics(sdkAnalytics) {}
    ~AdMechanism() override;

    AdsEvent<> Started;
    AdsEvent<> Clicked;

    // Subscribes to the SDK's callbacks of the format (called once, right after construction).
    void Subscribe();
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    bool IsSetup() const { return !_adId.empty(); }
    virtual bool IsReady() = 0;
    rt::Task<AdResponsePtr> Load();
    rt::Task<AdResponsePtr> Display();
    const std::string& AdId() const { return _adId; }

    // From the SDK's data.
    static std::shared_ptr<AdResponse> FromAdInfo(const sdk::MaxSdkBase::AdInfo& info);
    static std::shared_ptr<AdResponse> FromAdInfo(const sdk::MaxSdkBase::AdInfo& info, AD_STATUS status);
    static std::shared_ptr<AdResponse> FromError(const sdk::MaxSdkBase::ErrorInfo& error);
    static std::string ErrorMessage(int code, const std::string& sdkMessage);

protected:
    virtual void LoadAdFromSdk() = 0;
    virtual void DisplayFromSdk() = 0;
    virtual void OnDisplayed() { Started.Invoke(); }
    virtual void OnClicked() { Clicked.Invoke(); }
    virtual void OnDismissed(std::shared_ptr<AdResponse> response);
    virtual void SubscribeFormat(sdk::MaxSdkCallbacks::Format& format) = 0;
    // The callbacks every format takes (the full-screen ones, or the banner's expand and collapse).
    void SubscribeCommon(sdk::MaxSdkCallbacks::Format& format, bool fullscreen);
    virtual void FailPending();

    // Wraps an SDK callback: handed to the main thread, dropped once the mechanism is gone.
    template <class... A>
    std::function<void(A...)> OnMain(std::type_identity_t<std::function<void(AdMechanism&, A...)>> handler);

    void HandleLoaded(const std::string& adUnit, const sdk::MaxSdkBase::AdInfo& info);
    void HandleLoadFailed(const std::string& adUnit, const sdk::MaxSdkBase::ErrorInfo& error);
    void HandleDisplayed(const sdk::MaxSdkBase::AdInfo& info);
    void HandleDisplayFailed(const sdk::MaxSdkBase::ErrorInfo& error, const sdk::MaxSdkBase::AdInfo& info);
    void HandleClicked(const sdk::MaxSdkBase::AdInfo& info);
    void HandlePaid(const sdk::MaxSdkBase::AdInfo& info);
    void HandleDismissed(const sdk::MaxSdkBase::AdInfo& info);

    AD_TYPE _adType;
    std::string _adId;
    SdkAdsAnalyticsController* _sdkAnalytics;
    std::optional<rt::TaskCompletionSource<AdResponsePtr>> _loadTcs;
    std::optional<rt::TaskCompletionSource<AdResponsePtr>> _displayTcs;
    std::vector<std::function<void()>> unsubscribe_;
    bool disposed_ = false;
};

class InterstitialMechanism : public AdMechanism {
public:
    InterstitialMechanism(SdkAdsAnalyticsController* sdkAnalytics, std::string adId)
        : AdMechanism(AD_TYPE::INTERSTITIAL, sdkAnalytics, std::move(adId)) {}
    bool IsReady() override;

protected:
    void LoadAdFromSdk() override;
    void DisplayFromSdk() override;
    void SubscribeFormat(sdk::MaxSdkCallbacks::Format& format) override;
};

class RewardedMechanism : public AdMechanism {
public:
    RewardedMechanism(SdkAdsAnalyticsController* sdkAnalytics, std::string adId, float delayToRewardUser)
        : AdMechanism(AD_TYPE::REWARDED, sdkAnalytics, std::move(adId)), _delayToRewardUser(delayToRewardUser) {}
    bool IsReady() override;
    float startedAt = -1;

protected:
    void LoadAdFromSdk() override;
    void DisplayFromSdk() override;
    void OnDismissed(std::shared_ptr<AdResponse> response) override;
    void SubscribeFormat(sdk::MaxSdkCallbacks::Format& format) override;
    void FailPending() override;

private:
    rt::Task<void> DecideReward(std::shared_ptr<AdResponse> dismissed);
    void HandleReward(const sdk::MaxSdkBase::AdInfo& info);

    float _delayToRewardUser;
    std::optional<rt::TaskCompletionSource<AdResponsePtr>> _shouldRewardTcs;
};

class BannerMechanism : public AdMechanism {
public:
    BannerMechanism(SdkAdsAnalyticsController* sdkAnalytics, std::string adId, BannerPosition position)
        : AdMechanism(AD_TYPE::BANNER, sdkAnalytics, std::move(adId)), _position(position) {}
    bool IsReady() override { return _isReady; }
    rt::Task<AdResponsePtr> Hide();
    sdk::MaxSdkBase::BannerPosition GetBannerPosition() const;

protected:
    void LoadAdFromSdk() override;
    void DisplayFromSdk() override;
    void OnDisplayed() override;
    void OnDismissed(std::shared_ptr<AdResponse> response) override;
    void SubscribeFormat(sdk::MaxSdkCallbacks::Format& format) override;
    void FailPending() override;

private:
    BannerPosition _position;
    bool _isReady = false;
    std::optional<rt::TaskCompletionSource<AdResponsePtr>> _hideTcs;
};

}  // namespace Quorim::Ads
