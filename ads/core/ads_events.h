#pragma once
// The ad service's events, one set for the whole process (AdsService names them too). Any thread
// may subscribe; they are raised on the main thread by the format controllers.
#include <string>

#include "ads/core/ad_response.h"
#include "ads/core/ads_event.h"

namespace Quorim::Ads {

struct AdsEvents {
    using Loaded = AdsEvent<const AdResponse&>;
    using Started = AdsEvent<const std::string&>;
    using Closed = AdsEvent<const std::string&, const AdResponse&>;
    using Paid = AdsEvent<AD_TYPE, const AdResponse&>;

    static Loaded& OnInterstitialLoaded();
    static Loaded& OnRewardedLoaded();
    static Loaded& OnBannerLoaded();
    static Started& OnInterstitialStarted();
    static Started& OnRewardedStarted();
    static Started& OnBannerStarted();
    static Closed& OnInterstitialClosed();
    static Closed& OnRewardedClosed();
    static Loaded& OnBannerClosed();
    static Paid& OnPaidDisplayEvent();

    static void ClearForTests();
};

}  // namespace Quorim::Ads
