#pragma once
// The executable's side of the built-in player (Quorim::RaceAutopilot): the per-race line, the
// summary line and the JSON summary of a run.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/race/controller/race_autopilot.h"

namespace app {

struct RunTotals {
    int stage = 0;  // the stage counter at the end of the run
    int coins = 0;
    int keys = 0;
    // What the run did besides races.
    int days = 0;
    int dailyTries = 0;
    int purchases = 0;
    int chests = 0;
    int ads = 0;
    int uploads = 0;
    int notifications = 0;
    double playedSeconds = 0;  // game time of the frames run
};

// "race 1: mode=classic stage=2 place=3 time=41.52s coins=0 keys=1"
std::string RaceLine(const Quorim::RaceResult& race);
// "summary: races=3 wins=2 stage=5 coins=0 keys=2 days=1 daily_tries=2 purchases=1 chests=3 ads=4
// uploads=5 notifications=5 played=412s"
std::string SummaryLine(const std::vector<Quorim::RaceResult>& races, const RunTotals& totals);
// {"races": [{"race": 1, "mode": "classic", "stage": 2, "place": 3, "time": 41.52, "coins": 0,
//   "keys": 1}, ...], "totals": {"races": 3, "wins": 2, "stage": 5, "coins": 0, "keys": 2, ...}}
nlohmann::ordered_json SummaryJson(const std::vector<Quorim::RaceResult>& races, const RunTotals& totals);

}  // namespace app
