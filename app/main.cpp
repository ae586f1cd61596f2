// The game executable, headless. Frames run at 60 per second of real time, so network time-outs and
// the game's timers mean what they say; --fast steps a frame clock 1/60 s per frame as fast as the
// frames compute (wall-clock dates stay the device's own), for simulation runs without the network.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/type_registration.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "game/clock/clock.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/executor.h"
#include "services/core/services_manager.h"
#include "services/first_scene/startup_scene.h"

#ifndef QR_RESOURCES_DIR
#define QR_RESOURCES_DIR "resources"
#endif

namespace {

// Without --online the game talks only to the local development server (tools/dev_server), so a
// headless run never reaches outside hosts; with nothing listening there it simply runs offline.
constexpr const char* kLocalServer = "http://127.0.0.1:8080/";
// The public page whose "Date" header the game's clock reads when --online is given.
constexpr const char* kPublicTimePage = "https://www.google.com/";

struct Options {
    std::string resources = QR_RESOURCES_DIR;
    bool online = false;
    bool fast = false;
    long maxFrames = 60 * 60;  // one minute of game time
    bool verbose = false;
};

void Usage() {
    std::printf(
        "usage: quorim_racer [options]\n"
        "  --data-dir PATH        persistent data folder (default: the user's data directory)\n"
        "  --streaming-assets PATH  streaming-assets folder\n"
        "  --resources PATH       resources folder (default: the project's resources)\n"
        "  --max-frames N         stop after N frames (default 3600)\n"
        "  --online               reach the public hosts (default: the local development server\n"
        "                         on 127.0.0.1:8080, or offline when none runs)\n"
        "  --fast                 step frames as fast as they compute, on a frame clock\n"
        "  --verbose              echo the engine log to stderr\n"
        "  --help                 this text\n");
}

// Reads the options the engine does not take; returns false (after a message) on bad input.
bool ParseOptions(const std::vector<std::string>& args, Options& out, bool& help) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "quorim_racer: %s needs a value\n", name);
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--online") {
            out.online = true;
        } else if (a == "--fast") {
            out.fast = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--resources") {
            const std::string* v = value("--resources");
            if (!v) return false;
            out.resources = *v;
        } else if (a == "--max-frames") {
            const std::string* v = value("--max-frames");
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v->c_str(), &end, 10);
            if (end == v->c_str() || *end != '\0' || n <= 0) {
                std::fprintf(stderr, "quorim_racer: --max-frames takes a positive whole number, not '%s'\n", v->c_str());
                return false;
            }
            out.maxFrames = n;
        } else {
            std::fprintf(stderr, "quorim_racer: unknown option '%s' (see --help)\n", a.c_str());
            return false;
        }
    }
    return true;
}

const char* StatusName(Quorim::ServicesLocatorStatus s) {
    switch (s) {
        case Quorim::ServicesLocatorStatus::NOT_STARTED: return "NOT_STARTED";
        case Quorim::ServicesLocatorStatus::INSTANTIATING: return "INSTANTIATING";
        case Quorim::ServicesLocatorStatus::INSTANTIATED: return "INSTANTIATED";
        case Quorim::ServicesLocatorStatus::INITIALIZING: return "INITIALIZING";
        case Quorim::ServicesLocatorStatus::INITIALIZED: return "INITIALIZED";
        case Quorim::ServicesLocatorStatus::FAILED: return "FAILED";
    }
    return "UNKNOWN";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    try {
        const std::vector<std::string> rest = engine::Application::Init(argc, argv);
        if (!ParseOptions(rest, options, help)) return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorim_racer: %s\n", e.what());
        return 2;
    }
    if (help) {
        Usage();
        return 0;
    }
    engine::Debug::SetConsoleOutput(options.verbose);
    rt::SetUnhandledExceptionHandler([](std::exception_ptr e) { engine::Debug::LogException(e); });

    rt::VirtualClock frameClock;
    frameClock.SetUtcNowTicks(rt::SystemClock::Instance().UtcNowTicks());
    frameClock.SetLocalOffsetTicks(rt::SystemClock::Instance().LocalOffsetTicks(frameClock.UtcNowTicks()));
    std::optional<rt::ScopedClock> useFrameClock;
    if (options.fast) useFrameClock.emplace(frameClock);

    if (!options.online) {
        Quorim::PingProxyService::SetUriToPing(kLocalServer);
        Quorim::Clock::SetTimeUrl(kLocalServer);
    } else {
        Quorim::Clock::SetTimeUrl(kPublicTimePage);
    }
    app::RegisterAllTypes();
    app::InstallServiceHooks();
    engine::Resources::SetRoot(options.resources);

    engine::World world;
    engine::SceneManager::SetBuildList({
        Quorim::StartupSceneEntry(),
        {"Game", "", [](engine::World&) {}},  // the race scene arrives with the game
    });
    engine::SceneManager::LoadScene(0);

    std::printf("quorim_racer: start-up, data folder %s\n", engine::Application::persistentDataPath().c_str());
    const double frame = 1.0 / 60.0;
    long frames = 0;
    auto nextFrame = std::chrono::steady_clock::now();
    for (; frames < options.maxFrames; ++frames) {
        if (options.fast) {
            frameClock.Advance(frame);
        } else {
            nextFrame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(nextFrame);
        }
        world.Step();
        if (engine::SceneManager::GetActiveScene().buildIndex == 1) break;
    }
    auto& services = Quorim::ServicesManager::Instance();
    std::printf("quorim_racer: services %s after %ld frames (%.2f s of game time)\n", StatusName(services.Status),
                frames, engine::Time::timeAsDouble());
    const bool reached = engine::SceneManager::GetActiveScene().buildIndex == 1;
    std::printf("quorim_racer: %s\n", reached ? "game scene loaded" : "start-up did not finish");
    world.Quit();
    return reached ? 0 : 1;
}
