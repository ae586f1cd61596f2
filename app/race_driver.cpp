/*
 * Turns race results and run totals into text lines and a JSON document, changing neither. Both
 * summaries count wins through the same helper, so the line and the document agree on that number.
 */
#include "app/race_driver.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace app {

namespace {

// First place counts only in a finished race: a finished first, an unfinished first and a finished
// second make one win.
int Wins(const std::vector<Quorim::RaceResult>& races) {
    int wins = 0;
    for (const auto& r : races) wins += (r.finished && r.place == 1) ? 1 : 0;
    return wins;
}

// Scales up, rounds to a whole number and scales back: 41.518 becomes 4151.8, then 4152, then
// 41.52.
double Hundredths(double seconds) { return std::round(seconds * 100) / 100; }

}  // namespace

std::string RaceLine(const Quorim::RaceResult& r) {
    char buffer[256];
    // The text is cut at 255 characters plus the closing null, so a very long mode name shortens
    // the line and cannot overrun the buffer.
    std::snprintf(buffer, sizeof buffer, "race %d: mode=%s stage=%d place=%d time=%.2fs coins=%d keys=%d", r.index,
                  r.mode.c_str(), r.stage, r.place, r.seconds, r.coins, r.keys);
    return buffer;
}

std::string SummaryLine(const std::vector<Quorim::RaceResult>& races, const RunTotals& totals) {
    char buffer[256];
    // Play time is printed in whole seconds here: 412.34 gives 412s, while the JSON summary keeps
    // 412.34.
    std::snprintf(buffer, sizeof buffer,
                  "summary: races=%zu wins=%d stage=%d coins=%d keys=%d days=%d daily_tries=%d purchases=%d chests=%d "
                  "ads=%d uploads=%d notifications=%d played=%.0fs",
                  races.size(), Wins(races), totals.stage, totals.coins, totals.keys, totals.days, totals.dailyTries,
                  totals.purchases, totals.chests, totals.ads, totals.uploads, totals.notifications, totals.playedSeconds);
    return buffer;
}

nlohmann::ordered_json SummaryJson(const std::vector<Quorim::RaceResult>& races, const RunTotals& totals) {
    // Made an array explicitly, so that a run without races gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& r : races) {
        list.push_back({{"race", r.index},
                        {"mode", r.mode},
                        {"stage", r.stage},
                        {"place", r.place},
                        {"time", Hundredths(r.seconds)},
                        {"coins", r.coins},
                        {"keys", r.keys}});
    }
    // The ordered type keeps the keys as written here. "races" is the list at the top level but
    // the count inside "totals".
    nlohmann::ordered_json doc = {{"races", list},
                          {"totals",
                           {{"races", races.size()},
                            {"wins", Wins(races)},
                            {"stage", totals.stage},
                            {"coins", totals.coins},
                            {"keys", totals.keys},
                            {"days", totals.days},
                            {"daily_tries", totals.dailyTries},
                            {"purchases", totals.purchases},
                            {"chests", totals.chests},
                            {"ads", totals.ads},
                            {"uploads", totals.uploads},
                            {"notifications", totals.notifications},
                            {"played_seconds", Hundredths(totals.playedSeconds)}}}};
    return doc;
}

}  // namespace app
