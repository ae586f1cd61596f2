#pragma once
// What the race asks of the ad service (implemented by the advertising library). Reached with
// FindNeighbourService<IAdsService>(); none means no ads in this run.
// Main thread only; the tasks complete on the main thread and the reward callback runs there.
#include <functional>
#include <string>

#include "game/neighbours/ads_types.h"
#include "platform/runtime/task.h"

namespace Quorim {

class IAdsService {
public:
    virtual ~IAdsService() = default;

    // Whether an ad of that kind can be shown now.
    virtual bool IsAdReady(AD_TYPE adType) = 0;
    // Shows an interstitial under the pacing rules (the caller's rules instead, when given);
    // completes when the ad is over or refused.
    virtual rt::Task<AD_STATUS> ShowInterstitial(const std::string& location, const std::string& funnelId,
                                                 const AdContext* context = nullptr, const AdRules* rules = nullptr) = 0;
    // Shows a rewarded ad; `onReward` runs when the reward is earned. Completes with the ad's
    // status when it is over or refused (callers may leave it: it never faults).
    virtual rt::Task<AD_STATUS> ShowRewarded(AdData& adData, std::function<void()> onReward,
                                             const AdRules* rules = nullptr) = 0;
    virtual rt::Task<AD_STATUS> ShowBanner(const std::string& location, const std::string& funnelId,
                                           const AdContext* context, const AdRules* rules) = 0;
    virtual rt::Task<AD_STATUS> HideBanner() = 0;
};

}  // namespace Quorim
