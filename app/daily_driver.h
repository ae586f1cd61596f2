#pragma once
// Plays today's daily race headless once the game scene is up: enters the daily mode, taps play,
// lets the built-in steering run until the race ends and prints one line per try with the true
// percentage, the displayed score and the tiers reached. With `retry`, buys the paid retry and
// plays once more.
#include <functional>
#include <iosfwd>

namespace Quorim {

struct DailyDriverOptions {
    bool retry = false;
    // Frames allowed per try before giving up (at 60 frames a second: 5 minutes).
    int maxFramesPerTry = 60 * 300;
};

// Call once the game scene is up. `runFrame` runs one world frame (the caller's frame clock and
// World::Step); the built-in steering (RaceSteering) is queued before each frame here. Returns the
// number of tries finished; one line per try goes to `out`, e.g.
//   "daily race 2 (Tokyo): try 1 true=63.20% displayed=71.00% points=300 tiers=1"
int RunDailyRace(const std::function<void()>& runFrame, const DailyDriverOptions& options, std::ostream& out);

}  // namespace Quorim
