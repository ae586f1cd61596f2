/*
 * Keeps each process-wide event in a function-local static, created on the first call of its
 * accessor, so subscribers need no set-up step and callers share the same object.
 */
#include "ads/core/ads_events.h"

namespace Quorim::Ads {

#define ADS_EVENT(Kind, Name)              \
    AdsEvents::Kind& AdsEvents::Name() {   \
        static AdsEvents::Kind event;      \
        return event;                      \
    }
// OnBannerClosed is of the Loaded kind: its handlers get only the response, without the leading
// string of the other two closed events.
ADS_EVENT(Loaded, OnInterstitialLoaded)
ADS_EVENT(Loaded, OnRewardedLoaded)
ADS_EVENT(Loaded, OnBannerLoaded)
ADS_EVENT(Started, OnInterstitialStarted)
ADS_EVENT(Started, OnRewardedStarted)
ADS_EVENT(Started, OnBannerStarted)
ADS_EVENT(Closed, OnInterstitialClosed)
ADS_EVENT(Closed, OnRewardedClosed)
ADS_EVENT(Loaded, OnBannerClosed)
ADS_EVENT(Paid, OnPaidDisplayEvent)
#undef ADS_EVENT

void AdsEvents::ClearForTests() {
    OnInterstitialLoaded().Clear();
    OnRewardedLoaded().Clear();
    OnBannerLoaded().Clear();
    OnInterstitialStarted().Clear();
    OnRewardedStarted().Clear();
    OnBannerStarted().Clear();
    OnInterstitialClosed().Clear();
    OnRewardedClosed().Clear();
    OnBannerClosed().Clear();
    OnPaidDisplayEvent().Clear();
}

}  // namespace Quorim::Ads
