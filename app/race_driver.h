#pragma once
// The executable's side of the built-in player (Quorim::RaceAutopilot): the per-race line, the
// summary line and the JSON summary of a run.
#include <string>
#include <vector>

#include "game/race/controller/race_autopilot.h"

namespace app {

struct RunTotals {
    int stage = 0;  // the stage counter at the end of the run
    int coins = 0;
    int keys = 0;
};

// "race 1: mode=classic stage=2 place=3 time=41.52s coins=0 keys=1"
std::string RaceLine(const Quorim::RaceResult& race);
// "summary: races=3 wins=2 stage=5 coins=0 keys=2"
std::string SummaryLine(const std::vector<Quorim::RaceResult>& races, const RunTotals& totals);
// {"races": [{"race": 1, "mode": "classic", "stage": 2, "place": 3, "time": 41.52, "coins": 0,
//   "keys": 1}, ...], "totals": {"races": 3, "wins": 2, "stage": 5, "coins": 0, "keys": 2}}
std::string SummaryJson(const std::vector<Quorim::RaceResult>& races, const RunTotals& totals);

}  // namespace app
