#pragma once
// The built-in player's visits to the shop, between races: when the menu shows the shop button and
// the wallet holds the price of a coin unlock that can still win an item, it taps the shop button,
// then the random coin unlock, waits for the lottery, and closes the shop; the race that follows is
// run in what it bought. A shop found open in the menu (another screen opened it on an item it
// gave) is closed. Each purchase is printed as "shop: bought <id> for <coins>" and each
// selection as "shop: selected <id>".
// Main thread only: Step is the race driver's menu step (RaceAutopilot::menuStep).
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/race/controller/race_autopilot.h"

namespace Quorim {

class ShopVisitDriver {
public:
    explicit ShopVisitDriver(std::ostream& out) : out_(out) {}
    // One menu frame; true while the visit uses the menu.
    bool Step();
    // A race has ended: the next settled menu may be visited again.
    void RaceEnded() { visited_ = false; }
    int Purchases() const { return purchases_; }

private:
    enum class Phase { Idle, Opening, Buying, Closing, Returning };
    bool Start();
    void Finish();
    void TellSelections();

    std::ostream& out_;
    Phase phase_ = Phase::Idle;
    int frames_ = 0;
    int coinsBefore_ = 0;
    int purchases_ = 0;
    int listener_ = 0;
    bool visited_ = false;
    bool clicked_ = false;
    bool sawLottery_ = false;
    std::string category_;
    std::vector<std::string> selected_;
    WidgetTap tap_;
};

// A shop another screen opened over the menu (a won item opens it on that item) is closed, by its
// close button as a player would, stepping frames until it is gone (a bounded number).
void CloseShopOverMenu(const std::function<void()>& stepFrame);

}  // namespace Quorim
