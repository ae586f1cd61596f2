#pragma once
// Plays today's daily race headless once the game scene is up, with taps on the scene's buttons as
// a player makes them: the menu's daily race button, the daily screen's play button, and with
// `retry` the daily end panel's retry: by rewarded ad when one is offered (the player watches it),
// else the coin retry button. The built-in steering runs each try until the
// race ends; one line per try gives the true percentage, the displayed score and the tiers
// reached. A player below the stage that opens the daily race gets a line saying so instead.
#include <functional>
#include <iosfwd>

namespace Quorim {

struct DailyDriverOptions {
    bool retry = false;
    // Frames allowed per try before giving up (at 60 frames a second: 5 minutes).
    int maxFramesPerTry = 60 * 300;
    // Once the tries are over, the menu's daily race button is tapped again (back to the classic
    // races) when the menu comes back in daily mode.
    bool backToClassic = false;
};

// Call once the game scene is up. `runFrame` runs one world frame (the caller's frame clock and
// World::Step); the built-in steering (RaceSteering) is queued before each frame here. Returns the
// number of tries finished; one line per try goes to `out`, e.g.
//   "daily race 2 (Tokyo): try 1 true=63.20% displayed=71.00% points=300 tiers=1"
int RunDailyRace(const std::function<void()>& runFrame, const DailyDriverOptions& options, std::ostream& out);

}  // namespace Quorim
