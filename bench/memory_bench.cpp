// A long session's memory: the peak resident memory of a 30-day session of the game executable
// (--days 30, against the development backend in-process) against a 5-day one, each on a fresh
// data folder. Offline, the analytics a session cannot send are kept for later by design, so the
// sessions have a backend that takes them. A session whose memory
// is flat after its first days gives a ratio near 1 ("peak_ratio_30d_5d"; the goal is at most
// 1.1). With QR_ANCHOR_RACER naming an earlier build of the game, it runs the same sessions,
// interleaved with ours, and its figures carry "anchor_".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/racer_run.h"

namespace {

void BM_PeakMemory30DaysOver5Days(benchmark::State& state) {
    const std::string anchor = benchsupport::AnchorRacer();
    double ours5 = 0, ours30 = 0, anchor5 = 0, anchor30 = 0;
    for (auto _ : state) {
        for (const char* days : {"5", "30"}) {
            for (const std::string& racer : anchor.empty() ? std::vector<std::string>{QR_RACER}
                                                            : std::vector<std::string>{anchor, QR_RACER}) {
                const bool ours = racer == QR_RACER;
                const std::string tag = std::string(ours ? "ours-" : "anchor-") + days;
                benchsupport::BackendForRun backend(tag);
                std::vector<std::string> args{"--days", days, "--seed", "1"};
                for (auto& a : backend.Arguments()) args.push_back(a);
                const auto run = benchsupport::RunRacer(racer, args, tag);
                if (!run.ok) {
                    state.SkipWithError("a session failed");
                    return;
                }
                double& peak = std::string(days) == "5" ? (ours ? ours5 : anchor5) : (ours ? ours30 : anchor30);
                peak = std::max(peak, run.peakMegabytes);
            }
        }
    }
    state.counters["peak_5d_mb"] = ours5;
    state.counters["peak_30d_mb"] = ours30;
    if (ours5 > 0) state.counters["peak_ratio_30d_5d"] = ours30 / ours5;
    if (anchor5 > 0) {
        state.counters["anchor_peak_5d_mb"] = anchor5;
        state.counters["anchor_peak_30d_mb"] = anchor30;
        state.counters["anchor_peak_ratio_30d_5d"] = anchor30 / anchor5;
    }
}
BENCHMARK(BM_PeakMemory30DaysOver5Days)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
