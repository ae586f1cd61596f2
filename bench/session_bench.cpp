// Whole sessions of the game executable (the README's run command without its build), each on a
// fresh data folder:
//   - one day (--days 1): start-up, six races with shop, chest room, popups and ads, the daily
//     race and its retry, an afternoon and the quit, against the development backend in-process
//     keeping the game's date, and the same day offline;
//   - twenty classic races offline on the frame clock (--races 20 --fast --offline).
// Reported: the wall time, and the game time played per second of wall time ("sim_s_per_wall_s";
// for a day also its calendar span per second of wall time). With QR_ANCHOR_RACER naming an
// earlier build of the game, each iteration runs it too, interleaved with ours, and the figures
// carry "anchor_" beside ours and "speedup" (the anchor's wall time over ours).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/racer_run.h"

namespace {

// A backend, when one serves the run, is started for that run alone.
void Measure(benchmark::State& state, const std::vector<std::string>& args, bool withBackend, double calendarSeconds) {
    const std::string anchor = benchsupport::AnchorRacer();
    double played = 0, wall = 0, anchorPlayed = 0, anchorWall = 0;
    for (auto _ : state) {
        double iteration = 0;
        for (const std::string& racer : anchor.empty() ? std::vector<std::string>{QR_RACER}
                                                        : std::vector<std::string>{anchor, QR_RACER}) {
            const bool ours = racer == QR_RACER;
            const char* tag = ours ? "ours" : "anchor";
            std::unique_ptr<benchsupport::BackendForRun> backend;
            std::vector<std::string> all = args;
            if (withBackend) {
                backend = std::make_unique<benchsupport::BackendForRun>(tag);
                for (auto& a : backend->Arguments()) all.push_back(a);
            }
            const auto run = benchsupport::RunRacer(racer, all, tag);
            if (!run.ok) {
                state.SkipWithError(ours ? "the session failed" : "the anchor's session failed");
                return;
            }
            (ours ? played : anchorPlayed) += run.playedSeconds;
            (ours ? wall : anchorWall) += run.wallSeconds;
            if (ours) iteration = run.wallSeconds;
        }
        state.SetIterationTime(iteration);
    }
    const auto n = static_cast<double>(state.iterations());
    if (wall <= 0) return;
    state.counters["played_s"] = played / n;
    state.counters["sim_s_per_wall_s"] = played / wall;
    if (calendarSeconds > 0) state.counters["calendar_s_per_wall_s"] = calendarSeconds * n / wall;
    if (anchorWall > 0) {
        state.counters["anchor_wall_s"] = anchorWall / n;
        state.counters["anchor_sim_s_per_wall_s"] = anchorPlayed / anchorWall;
        state.counters["speedup"] = anchorWall / wall;
    }
}

void BM_OneDaySession(benchmark::State& state) { Measure(state, {"--days", "1", "--seed", "1"}, true, 24.0 * 3600); }
BENCHMARK(BM_OneDaySession)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_OneDaySessionOffline(benchmark::State& state) {
    Measure(state, {"--days", "1", "--seed", "1", "--offline"}, false, 24.0 * 3600);
}
BENCHMARK(BM_OneDaySessionOffline)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_TwentyClassicRacesOffline(benchmark::State& state) {
    Measure(state, {"--races", "20", "--fast", "--offline", "--seed", "1"}, false, 0);
}
BENCHMARK(BM_TwentyClassicRacesOffline)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
