#pragma once
// Runs the game executable for a benchmark: one child process with its own fresh data folder,
// its output discarded; reports its wall time, its peak resident memory and the game time it
// played (from its --json document).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/dev_backend/dev_backend.h"

namespace benchsupport {

// A development backend in-process for one run of the game, keeping the game's date in its own
// folder; Arguments() points the game at it.
class BackendForRun {
public:
    explicit BackendForRun(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() / ("qr-backend-bench-" + std::to_string(::getpid()) + "-" + tag)) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        dev_backend::BackendOptions options = dev_backend::BackendOptions::Packaged();
        options.databasePath = (root_ / "backend.sqlite").string();
        options.clockFile = (root_ / "clock").string();
        options.idSeed = 1;
        backend_ = std::make_unique<dev_backend::DevBackend>(options);
    }
    ~BackendForRun() {
        backend_.reset();
        std::filesystem::remove_all(root_);
    }
    BackendForRun(const BackendForRun&) = delete;
    BackendForRun& operator=(const BackendForRun&) = delete;
    std::vector<std::string> Arguments() const {
        return {"--backend", backend_->Url(), "--clock-file", (root_ / "clock").string()};
    }

private:
    std::filesystem::path root_;
    std::unique_ptr<dev_backend::DevBackend> backend_;
};

struct RacerRun {
    bool ok = false;
    double wallSeconds = 0;
    double playedSeconds = 0;
    double peakMegabytes = 0;
};

// The executable measured beside ours: QR_ANCHOR_RACER names an earlier build of the game (the
// code before a change), empty when not set.
inline std::string AnchorRacer() {
    const char* anchor = std::getenv("QR_ANCHOR_RACER");
    return anchor ? anchor : "";
}

// `args` come after the data folder and the --json document; `tag` keeps folders of runs apart.
inline RacerRun RunRacer(const std::string& racer, const std::vector<std::string>& args, const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("qr-racer-bench-" + std::to_string(::getpid()) + "-" + tag);
    fs::remove_all(root);
    fs::create_directories(root / "saved");
    const std::string data = (root / "saved").string(), json = (root / "session.json").string();
    std::vector<std::string> all{racer, "--data-dir", data, "--json", json};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    RacerRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    struct rusage usage {};
    const bool waited = pid > 0 && ::wait4(pid, &status, 0, &usage) == pid;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
    if (waited && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::ifstream in(json);
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (!doc.is_discarded() && doc.contains("totals")) {
            run.playedSeconds = doc["totals"].value("played_seconds", 0.0);
            run.ok = true;
        }
    }
    fs::remove_all(root);
    return run;
}

}  // namespace benchsupport
