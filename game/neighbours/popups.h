#pragma once
// What the race asks of the popups (implemented by the meta-game library): the daily-race
// invitation, the free-skin offer and the rating prompt. The two popups are scene objects that
// set themselves into their NeighbourSlot while they live; the rating prompt is a service.
// Main thread only.
#include <optional>
#include <string>

#include "game/neighbours/neighbour.h"
#include "platform/runtime/task.h"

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

// The rating prompt's texts; the store page is filled in when missing.
struct AndroidPopUpOptions {
    std::string title = "Like the Game?";
    std::string message = "Rate US";
    std::string rate = "Rate Now";
    std::string remind = "Ask me later";
    std::string declined = "No, thanks";
    std::optional<std::string> appLink;
};

// The player's answer to the rating prompt.
enum class MESSAGE_STATE : int { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6, NOT_SHOWN = 7 };

class IRatingPopUpService {
public:
    virtual ~IRatingPopUpService() = default;
    // At most once per run, and never again once the player answered; the task gives the answer
    // (the race does not wait for it).
    virtual rt::Task<MESSAGE_STATE> ShowRatePopUp(const std::string& location, const AndroidPopUpOptions& options) = 0;
};

}  // namespace Quorim
