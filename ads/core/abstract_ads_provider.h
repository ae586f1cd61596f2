#pragma once
// The contract of an ad provider, as the ad service calls it (from the main thread): its own
// readiness, per format whether an ad is loaded and whether it has an ad unit, load, display and
// hide calls answered as AdResponse tasks, and the format objects whose paid event reports the
// revenue of the display in progress.
#include <memory>

#include "ads/core/ad_response.h"
#include "ads/core/ads_event.h"
#include "platform/runtime/task.h"

namespace Quorim::Ads {

class AbstractAdMechanism {
public:
    virtual ~AbstractAdMechanism() = default;
    AdsEvent<const AdResponse&> OnAdPaid;
    void TriggerOnAdPaid(const AdResponse& response) {
        if (OnAdPaid.HasHandlers()) OnAdPaid.Invoke(response);
    }
};

class AbstractAdsProvider {
public:
    virtual ~AbstractAdsProvider() = default;
    virtual bool IsReady() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardedReady() = 0;
    virtual bool IsBannerReady() = 0;
    virtual bool IsInterstitialIdSetup() = 0;
    virtual bool IsRewardedIdSetup() = 0;
    virtual bool IsBannerIdSetup() = 0;
    virtual rt::Task<AdResponsePtr> LoadInterstitial() = 0;
    virtual rt::Task<AdResponsePtr> LoadRewarded() = 0;
    virtual rt::Task<AdResponsePtr> LoadBanner() = 0;
    virtual rt::Task<AdResponsePtr> DisplayInterstitial() = 0;
    virtual rt::Task<AdResponsePtr> DisplayRewarded() = 0;
    virtual rt::Task<AdResponsePtr> DisplayBanner() = 0;
    virtual rt::Task<AdResponsePtr> HideBanner() = 0;
    // Shared with the provider, so a display in progress keeps the format object it subscribed to.
    virtual std::shared_ptr<AbstractAdMechanism> GetAdMechanism(AD_TYPE adType) = 0;
};

}  // namespace Quorim::Ads
