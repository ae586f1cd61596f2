// A whole one-day session of the game executable (the README's run command without its build):
// start-up on a fresh data folder, six races with shop, chest room, popups and ads, the daily race
// and its retry, an afternoon and the quit, against the development backend in-process keeping the
// game's date. Reported: the wall time of the session, and the game time it played per second of
// wall time ("sim_s_per_wall_s"; the day's calendar span per second of wall time beside it).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tools/dev_backend/dev_backend.h"

namespace {

namespace fs = std::filesystem;

void BM_OneDaySession(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("qr-session-bench-" + std::to_string(::getpid()));
    double played = 0, wall = 0;
    for (auto _ : state) {
        fs::remove_all(root);
        fs::create_directories(root / "saved");
        dev_backend::BackendOptions options = dev_backend::BackendOptions::Packaged();
        options.databasePath = (root / "backend.sqlite").string();
        options.clockFile = (root / "clock").string();
        options.idSeed = 1;
        dev_backend::DevBackend backend(options);
        const std::string command = std::string("'") + QR_RACER + "' --days 1 --seed 1 --data-dir '" +
                                    (root / "saved").string() + "' --backend " + backend.Url() + " --clock-file '" +
                                    (root / "clock").string() + "' --json '" + (root / "session.json").string() +
                                    "' >/dev/null 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the session failed");
            break;
        }
        std::ifstream in(root / "session.json");
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded()) {
            state.SkipWithError("no session document");
            break;
        }
        played += doc["totals"]["played_seconds"].get<double>();
        wall += seconds;
    }
    fs::remove_all(root);
    if (wall > 0) {
        state.counters["played_s"] = played / static_cast<double>(state.iterations());
        state.counters["sim_s_per_wall_s"] = played / wall;
        state.counters["calendar_s_per_wall_s"] = 24.0 * 3600 * static_cast<double>(state.iterations()) / wall;
    }
}
BENCHMARK(BM_OneDaySession)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
