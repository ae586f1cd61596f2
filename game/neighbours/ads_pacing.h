#pragma once
// What the popups' interstitial block reads of the advertising settings (implemented by the ad
// service). Reached with FindNeighbourService<IAdsPacing>(); none means no block.
// Main thread only.
#include "game/neighbours/neighbour.h"

namespace Quorim {

class IAdsPacing {
public:
    virtual ~IAdsPacing() = default;
    // The minimum seconds between interstitial ads.
    virtual int timeBetweenAds() const = 0;
};

}  // namespace Quorim
