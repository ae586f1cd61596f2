#pragma once
// What the race asks of the popups (implemented by the meta-game library): the daily-race
// invitation, the free-skin offer and the rating prompt. The two popups are scene objects that
// set themselves into their NeighbourSlot while they live; the rating prompt is a service.
// Main thread only.
#include <string>

#include "game/neighbours/neighbour.h"

namespace Quorim {

class ISubPopupDailyRace {
public:
    virtual ~ISubPopupDailyRace() = default;
    virtual void Show() = 0;
    // Returns to the menu, opening the daily race when the player chose it.
    virtual void Hide(bool openDaily) = 0;
};

class ISubPopupFreeSkin {
public:
    virtual ~ISubPopupFreeSkin() = default;
    // Offers a locked Rewarded item for a rewarded ad; hiding returns to the menu.
    virtual void Show() = 0;
};

struct AndroidPopUpOptions {
    std::string title;
    std::string message;
};

class IRatingPopUpService {
public:
    virtual ~IRatingPopUpService() = default;
    // At most once per run, and never again once the player answered.
    virtual void ShowRatePopUp(const std::string& location, const AndroidPopUpOptions& options) = 0;
};

}  // namespace Quorim
