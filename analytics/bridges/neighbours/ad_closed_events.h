#pragma once
// What the conversion events read of the ad service (implemented by the advertising library): the
// closed interstitials and rewarded ads with their outcome. With no ad service, no ad is counted.
// Handlers run on the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "game/neighbours/ads_types.h"
#include "game/neighbours/neighbour.h"

namespace Quorim::Analytics {

class IAdClosedEvents {
public:
    using Handler = std::function<void(const std::string& location, AD_STATUS status)>;
    virtual ~IAdClosedEvents() = default;
    virtual std::uint64_t AddOnInterstitialClosed(Handler handler) = 0;
    virtual void RemoveOnInterstitialClosed(std::uint64_t id) = 0;
    virtual std::uint64_t AddOnRewardedClosed(Handler handler) = 0;
    virtual void RemoveOnRewardedClosed(std::uint64_t id) = 0;
};

}  // namespace Quorim::Analytics
