// The game executable, headless. Frames run at 60 per second of real time, so network time-outs and
// the game's timers mean what they say; --fast steps a frame clock 1/60 s per frame as fast as the
// frames compute (wall-clock dates stay the device's own), each frame waiting for the requests in
// flight, so that a run replays the same with or without a server.
// After start-up the game scene loads and the built-in player (Quorim::RaceAutopilot) runs races.
// With --days the run is a player's days in virtual time: each day two sittings of races (shop
// visits, the chest room, popups and ads between them) an afternoon apart, then the day's daily
// race, and a night out of the game until the next morning; the backend's date follows the game's
// through --clock-file. What happens is one line per event on stdout (app/transcript.h), then a
// summary line; --json writes the same as a document.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analytics/pipeline/pub_sub_settings.h"
#include "analytics/session/session_tracker_service.h"
#include <malloc.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include "app/ads_driver.h"
#include "app/consent_driver.h"
#include "app/daily_driver.h"
#include "app/editor_commands.h"
#include "app/meta_driver.h"
#include "app/notifications_host.h"
#include "app/race_driver.h"
#include "app/remote_driver.h"
#include "app/run_checks.h"
#include "app/session_clock.h"
#include "app/shop_driver.h"
#include "app/transcript.h"
#include "app/type_registration.h"
#include "meta/meta_services.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "backend/connectivity/public_services_settings.h"
#include "backend/geo_location/geo_location_service.h"
#include "backend/ip_address/ip_address_service.h"
#include "backend/login/drav_login.h"
#include "backend/login/drav_login_settings.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "game/clock/clock.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/race_autopilot.h"
#include "game/runners/nicknames.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/random.h"
#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/preferences.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/web_request_transport.h"
#include "platform/engine/world.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/executor.h"
#include "services/core/services_manager.h"
#include "services/first_scene/startup_scene.h"

#ifndef QR_RESOURCES_DIR
#define QR_RESOURCES_DIR "resources"
#endif

namespace {

// Without --online the game talks only to the development backend (tools/dev_backend, --backend),
// so a headless run never reaches outside hosts; with nothing listening there it runs offline.
constexpr const char* kLocalBackend = "http://127.0.0.1:8080";

struct Options {
    std::string resources = QR_RESOURCES_DIR;
    bool online = false;
    bool offline = false;
    std::string backend = kLocalBackend;
    bool backendGiven = false;
    bool fast = false;
    long maxFrames = 0;  // 0: one minute for start-up and five per race
    bool verbose = false;
    int races = 3;
    std::optional<int> seed;
    std::string json;
    bool daily = false;
    bool dailyRetry = false;
    bool racesGiven = false;
    std::optional<std::string> launchNotification;
    bool ads = true;
    app::ConsentAnswer consent = app::ConsentAnswer::Accept;
    int days = 0;  // 0: one sitting, as many races as asked
    std::string startDate;
    std::string clockFile;
    std::vector<std::string> editorCommands;  // run in order once start-up has ended
};

// Races per day with --days when --races is not given.
constexpr int kRacesPerDay = 6;
// A day's sittings: the first begins in the morning, the second after an afternoon out of the game
// (well past the 600 s that end a session), the night lasts until the next morning.
constexpr double kAfternoonBreakSeconds = 5 * 3600;
constexpr double kDaySeconds = 24 * 3600;
// Frames run once the game is left, before the device pauses it, so that what the focus change
// sent is answered.
constexpr int kLeavingFrames = 120;

// Longer than any request's own time-out: the frame clock waits this long at most for answers.
constexpr double kLongestRequestSeconds = 60;

// The scene of the race game, after the start-up scene.
constexpr int kGameSceneIndex = 1;

// A whole number within [min, max]; false (after a message) otherwise.
bool ParseWhole(const std::string& name, const std::string& text, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE || n < min || n > max) {
        std::fprintf(stderr, "quorim_racer: %s takes a whole number from %ld to %ld, not '%s'\n", name.c_str(), min, max,
                     text.c_str());
        return false;
    }
    out = n;
    return true;
}

// The command line. The engine takes --data-dir and --streaming-assets before this sees the rest;
// they are declared here too so that --help lists them. Values are read as text and checked after
// the parse, so that each bad value gets the same message whichever form (--opt V, --opt=V) gave it.
class CommandLine {
public:
    explicit CommandLine(Options& out) : out_(out), cli_("A headless racing game and its live services.", "quorim_racer") {
        // An option given twice takes its last value, as a wrapper script's defaults then a user's do.
        cli_.option_defaults()->always_capture_default(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        cli_.get_formatter()->column_width(30);
        const char* data = "Data";
        const char* play = "Play";
        const char* player = "Built-in player";
        const char* network = "Network";
        const char* output = "Output";
        cli_.add_option("--data-dir", engineOption_, "persistent data folder (default: the user's data directory)")
            ->type_name("PATH")->group(data);
        cli_.add_option("--streaming-assets", engineOption_, "streaming-assets folder (default: StreamingAssets in the resources)")
            ->type_name("PATH")->group(data);
        cli_.add_option("--resources", out_.resources, "resources folder (default: the project's resources)")
            ->type_name("PATH")->group(data);

        Text("--races", races_, "N", "races to run (default 3; with --days, races per day, default 6)", play);
        Text("--days", days_, "N",
             "plays N calendar days in virtual time (implies --fast): each day two sittings of races an afternoon "
             "apart, the daily race once it is open, and a night out of the game",
             play);
        Text("--start-date", startDate_, "DATE",
             std::string("with --fast, the game's date at start, UTC: yyyy-MM-dd or yyyy-MM-ddTHH:mm:ssZ (default: "
                         "now; with --seed, ") + app::kSeededStartDate + ")",
             play);
        Text("--clock-file", clockFile_, "FILE",
             "with --fast, writes the game's date to FILE before every frame (milliseconds since 1970): the "
             "development backend started with --clock-file FILE keeps the same date",
             play);
        Text("--seed", seed_, "S", "seeds every random generator, for a reproducible run", play);
        cli_.add_flag("--daily", out_.daily,
                      "after the classic races (none unless --races is given), plays today's daily race (open from "
                      "stage 4 on)")
            ->group(play);
        cli_.add_flag("--daily-retry", out_.dailyRetry,
                      "as --daily, then retries (by rewarded ad when one is offered, else bought with coins) and plays it")
            ->group(play);
        Text("--max-frames", maxFrames_, "N",
             "stop after N frames (default: 1 minute of frames for start-up and 5 minutes per race)", play);
        cli_.add_flag("--fast", out_.fast, "step frames as fast as they compute, on a frame clock")->group(play);
        Text("--launch-notification", launchNotification_, "FILE",
             "starts as if opened from the notification whose intent payload (JSON) is in FILE", play);

        Text("--consent", consent_, "ANSWER",
             "how the player answers the first-open consent popup: accept (default), refuse or partial", player);
        cli_.add_flag_callback("--no-ads", [this] { out_.ads = false; },
                               "leaves the ad services out: the race goes on without ads (by default ads show through "
                               "the ad-mediation SDK stand-in: the interstitial after races, the daily retry by rewarded "
                               "ad)")
            ->group(player);
        cli_.add_flag_callback("--ads", [this] { out_.ads = true; })->group("");  // the default, unlisted

        cli_.add_flag("--online", out_.online,
                      "reach the public hosts (default: only the development backend, see --backend, or offline when "
                      "none runs)")
            ->group(network);
        Text("--backend", backend_, "URL",
             "the development backend (default http://127.0.0.1:8080): login, connectivity, time, IP echo and "
             "geolocation",
             network);
        cli_.add_flag("--offline", out_.offline, "plays without any backend (login in offline mode)")->group(network);

        Text("--json", out_.json, "FILE",
             "writes the transcript (each line with its day and game date) and the run's totals to FILE as JSON",
             output);
        cli_.add_flag("--verbose", out_.verbose, "echo the engine log to stderr")->group(output);
        cli_.add_option("--editor-command", editorCommands_,
                        "(internal build with the debug editor) runs TEXT on the editor's command line once "
                        "start-up has ended; repeatable")
            ->type_name("TEXT")->group(output)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }

    // Returns the exit code to end with, or nothing to go on.
    std::optional<int> Parse(const std::vector<std::string>& rest) {
        std::vector<const char*> argv{"quorim_racer"};
        for (const std::string& a : rest) argv.push_back(a.c_str());
        try {
            cli_.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::CallForHelp&) {
            std::cout << cli_.help();
            return 0;
        } catch (const CLI::ParseError& e) {
            std::fprintf(stderr, "quorim_racer: %s (see --help)\n", e.what());
            return 2;
        }
        return Check() ? std::nullopt : std::optional<int>(2);
    }

private:
    void Text(const char* name, std::string& into, const char* typeName, const std::string& help, const char* group) {
        cli_.add_option(name, into, help)->type_name(typeName)->group(group);
    }
    bool Given(const char* name) const { return cli_.count(name) > 0; }

    bool Check() {
        long n = 0;
        if (Given("--max-frames")) {
            if (!ParseWhole("--max-frames", maxFrames_, 1, LONG_MAX, n)) return false;
            out_.maxFrames = n;
        }
        if (Given("--races")) {
            if (!ParseWhole("--races", races_, 0, 100000, n)) return false;
            out_.races = static_cast<int>(n);
            out_.racesGiven = true;
        }
        if (Given("--seed")) {
            if (!ParseWhole("--seed", seed_, INT_MIN, INT_MAX, n)) return false;
            out_.seed = static_cast<int>(n);
        }
        if (Given("--days")) {
            if (!ParseWhole("--days", days_, 1, 3650, n)) return false;
            out_.days = static_cast<int>(n);
        }
        if (Given("--start-date")) {
            if (!app::ParseStartDate(startDate_)) {
                std::fprintf(stderr,
                             "quorim_racer: --start-date takes a UTC date, yyyy-MM-dd or yyyy-MM-ddTHH:mm:ssZ, not '%s'\n",
                             startDate_.c_str());
                return false;
            }
            out_.startDate = startDate_;
        }
        if (Given("--clock-file")) out_.clockFile = clockFile_;
        if (Given("--backend")) {
            out_.backend = backend_;
            while (!out_.backend.empty() && out_.backend.back() == '/') out_.backend.pop_back();
            out_.backendGiven = true;
        }
        if (Given("--launch-notification")) out_.launchNotification = launchNotification_;
        if (Given("--consent")) {
            const auto answer = app::ParseConsentAnswer(consent_);
            if (!answer) {
                std::fprintf(stderr, "quorim_racer: --consent takes accept, refuse or partial, not '%s'\n",
                             consent_.c_str());
                return false;
            }
            out_.consent = *answer;
        }
        if (out_.dailyRetry) out_.daily = true;
        if (!editorCommands_.empty()) {
            if (!app::EditorCommandsAvailable()) {
                std::fprintf(stderr,
                             "quorim_racer: --editor-command needs the build with the debug editor (QR_IN_GAME_EDITOR=ON)\n");
                return false;
            }
            out_.editorCommands = editorCommands_;
        }
        return true;
    }

    Options& out_;
    CLI::App cli_;
    std::vector<std::string> editorCommands_;
    std::string engineOption_;  // taken by the engine before the parse; here for --help only
    std::string races_, days_, startDate_, clockFile_, seed_, maxFrames_, launchNotification_, consent_, backend_;
};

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

// The messages of a topic the development backend has received; nothing when it does not answer.
// Only their count is asked for: the messages of a long session would be held whole otherwise.
static std::optional<int> PipelineMessages(const std::string& backend, const std::string& topic) {
    auto request =
        engine::WebRequest::Get(backend + "/v1/projects/quorim-api/topics/" + topic + "/messages?view=count");
    request->SetTimeout(5);
    request->SendWebRequest();
    while (!request->isDone()) {
        if (rt::MainQueue().PendingCount() == 0) std::this_thread::yield();
        rt::MainQueue().RunPending();
    }
    if (request->result() != engine::WebRequestResult::Success) return std::nullopt;
    const auto answer = nlohmann::json::parse(request->downloadText(), nullptr, false);
    if (!answer.is_object() || !answer.contains("count") || !answer["count"].is_number_integer()) return std::nullopt;
    return answer["count"].get<int>();
}

namespace {

// A long session frees far more than it keeps, and each worker thread would otherwise fill an
// allocator arena of its own that is never given back: with one arena the resident memory stays
// near what is live. Set before any thread starts.
void BoundAllocatorGrowth() { mallopt(M_ARENA_MAX, 1); }

}  // namespace

int main(int argc, char** argv) {
    BoundAllocatorGrowth();
    Options options;
    try {
        // The streaming assets (the pipeline's key) are those of the resources given unless named.
        const bool streamingAssetsNamed = std::any_of(argv + 1, argv + argc, [](const char* a) {
            return std::string_view(a).starts_with("--streaming-assets");
        });
        const std::vector<std::string> rest = engine::Application::Init(argc, argv);
        CommandLine commandLine(options);
        if (const auto exit = commandLine.Parse(rest)) return *exit;
        if (!streamingAssetsNamed) engine::Application::SetStreamingAssetsPath(options.resources + "/StreamingAssets");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorim_racer: %s\n", e.what());
        return 2;
    }
    if (options.daily && !options.racesGiven) options.races = 0;
    if (options.days > 0) {
        options.fast = true;
        if (!options.racesGiven) options.races = kRacesPerDay;
    }
    const std::vector<engine::SceneEntry> scenes = {
        Quorim::StartupSceneEntry(),
        app::GameSceneEntry(),
    };
    if (const auto missing = app::MissingResources(options.resources, scenes); !missing.empty()) {
        for (const std::string& line : missing) std::fprintf(stderr, "quorim_racer: %s\n", line.c_str());
        return 2;
    }
    std::vector<std::string> essential;
    for (const auto& [file, what] : app::EssentialResources(scenes)) essential.push_back(options.resources + "/" + file);
    // A run whose progress cannot be saved is refused before it starts.
    if (const auto unwritable = engine::AtomicFile::CheckWritableFolder(engine::Application::persistentDataPath())) {
        std::fprintf(stderr, "quorim_racer: --data-dir: %s\n", unwritable->c_str());
        return 2;
    }
    engine::Debug::SetConsoleOutput(options.verbose);
    rt::SetUnhandledExceptionHandler([](std::exception_ptr e) { engine::Debug::LogException(e); });

    // A seeded run starts on a fixed date in UTC, so that it replays the same dates anywhere.
    rt::VirtualClock frameClock;
    const std::string startDate = !options.startDate.empty() ? options.startDate
                                  : options.seed             ? std::string(app::kSeededStartDate)
                                                             : std::string();
    if (!startDate.empty()) {
        frameClock.SetUtcNowTicks(*app::ParseStartDate(startDate));
        frameClock.SetLocalOffsetTicks(0);
    } else {
        frameClock.SetUtcNowTicks(rt::SystemClock::Instance().UtcNowTicks());
        frameClock.SetLocalOffsetTicks(rt::SystemClock::Instance().LocalOffsetTicks(frameClock.UtcNowTicks()));
    }
    std::optional<rt::ScopedClock> useFrameClock;
    if (options.fast) useFrameClock.emplace(frameClock);
    if (!options.startDate.empty() && !options.fast) {
        std::fprintf(stderr, "quorim_racer: --start-date needs the frame clock (--fast or --days)\n");
        return 2;
    }
    // The backend reads the game's date from the first request on.
    app::ClockFile clockFile;
    if (!options.clockFile.empty()) {
        if (!options.fast) {
            std::fprintf(stderr, "quorim_racer: --clock-file needs the frame clock (--fast or --days)\n");
            return 2;
        }
        if (const auto problem = clockFile.Open(options.clockFile)) {
            std::fprintf(stderr, "quorim_racer: --clock-file: %s\n", problem->c_str());
            return 2;
        }
        clockFile.Write(frameClock.UtcNowTicks());
        engine::WebTransport::SetBeforeStartHook([&clockFile] { clockFile.Flush(); });
    }
    // Taken off before the clock file closes (after the world, declared below, is gone).
    struct ClockHookRemoval {
        ~ClockHookRemoval() { engine::WebTransport::SetBeforeStartHook(nullptr); }
    } clockHookRemoval;

    app::RegisterAllTypes();
    app::RegisterEditorTypes();
    app::InstallServiceHooks();
    app::InstallPlatformStandIns();
    app::InstallAdsStandIns();
    app::StartAdLines();
    app::InstallConsentHost(options.consent, !options.online || options.backendGiven ? options.backend : std::string());
    engine::Resources::SetRoot(options.resources);
    app::ConfigureAds(options.ads);
    if (!app::InstallNotificationsHost(options.launchNotification)) return 2;
    try {
        if (!options.online || options.backendGiven) {
            Quorim::PingProxyService::SetUriToPing(options.backend + "/");
            Quorim::Clock::SetTimeUrl(options.backend + "/");
            Quorim::IpAddressApi::SetUrl(options.backend + "/ip");
            Quorim::GeoLocationApi::SetUrl(options.backend + "/json.gp?ip=");
        } else {
            // The public services' addresses are settings ("QuorimServices/Core/PublicServices").
            auto publicServices = Quorim::PublicServicesSettings::Instance();
            if (!publicServices) publicServices = std::make_shared<Quorim::PublicServicesSettings>();
            publicServices->ApplyToClients();
            Quorim::Clock::SetTimeUrl(publicServices->timePageUrl);
        }
        if (!options.online || options.backendGiven) {
            // The own analytics pipeline gets its token from, and publishes to, the backend.
            auto pubSub = Quorim::Zurorororiz::PubSubSettings::Instance();
            pubSub->tokenEndpoint = options.backend + "/oauth2/v4/token";
            pubSub->publishEndpoint = options.backend;
            Quorim::Zurorororiz::PubSubSettings::SetInstance(pubSub);
        }
        if (auto login = Quorim::DravLoginSettings::Instance()) {
            if (!options.online || options.backendGiven) login->ProdUrl = options.backend;
            if (options.offline) login->_offlineMode = true;
        }
        if (auto cloud = Quorim::DataCacheOnlineConfig::Instance()) {
            if (!options.online || options.backendGiven) cloud->ProdUrl = options.backend;
            if (options.offline) cloud->OfflineMode = true;
        }
        app::ConfigureRemote(!options.online || options.backendGiven, options.backend,
                             options.seed ? std::optional<unsigned>(static_cast<unsigned>(*options.seed)) : std::nullopt);
        Quorim::DataCache::SetUploadListener(
            [](int count) { app::Say("cloud: uploaded " + std::to_string(count) + " keys"); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorim_racer: %s\n", e.what());
        return 2;
    }
    if (options.seed) {
        engine::Random::InitState(*options.seed);
        Quorim::NameController::SeedRandom(*options.seed);
        Quorim::SeedMetaRandom(*options.seed);
    }

    // What the preferences store must tell the player (a fall-back, a file kept read-only, a failed
    // save) goes to stderr whatever the log's verbosity.
    auto showNotices = [] {
        for (const std::string& notice : engine::Preferences::TakeNotices())
            std::fprintf(stderr, "quorim_racer: warning: %s\n", notice.c_str());
    };
    engine::Preferences::HasKey("");  // loads the file now, so that its notices come first
    showNotices();

    engine::World world;
    engine::SceneManager::SetBuildList(scenes);
    engine::SceneManager::LoadScene(0);

    app::Transcript& transcript = app::Transcript::Instance();
    std::ostream& lines = transcript.Stream();
    char text[512];
    std::snprintf(text, sizeof text, "quorim_racer: start-up, data folder %s", engine::Application::persistentDataPath().c_str());
    app::Say(text);
    // Frames allowed: as asked, or a minute for start-up and five per race (and per daily try).
    const long perDayFrames = 60L * 60 * 5 * (options.races + (options.days > 0 ? 2 : 0));
    const long maxFrames = options.maxFrames > 0 ? options.maxFrames
                                                 : 60L * 60 + perDayFrames * std::max(1, options.days);

    Quorim::ShopVisitDriver shopVisits(lines);
    // The races of every sitting, numbered through the run.
    std::vector<Quorim::RaceResult> results;
    std::optional<Quorim::RaceAutopilot> driver;
    int sittingRaces = 0;
    auto newSitting = [&](int races) {
        sittingRaces = races;
        Quorim::RaceAutopilot::Options raceOptions;
        raceOptions.races = races;
        driver.emplace(raceOptions);
        driver->menuStep = [&] { return shopVisits.Step(); };
        driver->onRace = [&](const Quorim::RaceResult& race) {
            Quorim::RaceResult numbered = race;
            numbered.index = static_cast<int>(results.size()) + 1;
            results.push_back(numbered);
            app::Say(app::RaceLine(numbered));
            shopVisits.RaceEnded();
        };
    };
    const int firstSitting = options.days > 0 ? (options.races + 1) / 2 : options.races;
    newSitting(firstSitting);
    // One frame of the game with the built-in player's input; other headless drivers (the daily
    // race's) step the game through this too.
    const double frame = 1.0 / 60.0;
    auto nextFrame = std::chrono::steady_clock::now();
    // Load faults are shown as they are met; one of the game scene's or of an essential file leaves
    // nothing to run.
    bool sceneFailed = false;
    long frames = 0;
    // One frame on the frame clock (or paced to real time), with `input` queued before it.
    auto runFrame = [&](const std::function<void()>& input, const std::function<void()>& after) {
        if (options.fast) {
            // Requests and the frame clock agree: an answer lands in the frame after its request
            // however long the network took, so a run replays the same with or without a server;
            // so does the end of a grouped save that something waits for, whatever the disk took.
            engine::WebTransport::WaitUntilIdle(kLongestRequestSeconds);
            Quorim::DataCacheLocalNS::DataCacheLocal::WaitForAwaitedGroups(kLongestRequestSeconds);
            frameClock.Advance(frame);
            clockFile.Write(frameClock.UtcNowTicks());
        } else {
            nextFrame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(nextFrame);
        }
        ++frames;
        if (input) input();
        world.Step();
        if (app::ReportLoadFaults(stderr, kGameSceneIndex, essential)) sceneFailed = true;
        if (after) after();
    };
    app::ConsentPlayer consentPlayer(options.consent);
    // The chest room, the popups and the rating dialog the races lead to.
    app::MetaPlayer meta([](const std::string& line) { app::Say(line); });
    auto stepFrame = [&] {
        runFrame([&] {
            consentPlayer.BeforeFrame();
            driver->BeforeFrame();
        }, [&] {
            driver->AfterFrame();
            meta.AfterFrame();
        });
    };
    auto outOfFrames = [&] { return frames >= maxFrames || engine::Application::quitRequested(); };

    // The play session the tracker counts now (a new one after 600 s out of focus).
    auto tellSession = [&] {
        auto* tracker = Quorim::ServicesManager::Instance().GetService<Quorim::Analytics::SessionTrackerService>(true);
        if (!tracker) return;
        app::Say("session: " + std::to_string(tracker->SessionNumber()) + ", day " +
                 std::to_string(tracker->GetDaysSinceInstall()) + " since install");
    };

    // A day of --days begins: its number and the game's date.
    auto beginDay = [&](int day) {
        transcript.SetDay(day);
        app::Say("day " + std::to_string(day) + ": " +
                 rt::DateTime::Now().ToString("yyyy'-'MM'-'dd", rt::Culture::Invariant()));
    };

    // Start-up, then the game scene's first lines.
    bool reached = false;
    if (options.days > 0) beginDay(1);
    while (!reached && !outOfFrames()) {
        stepFrame();
        if (sceneFailed) break;
        if (engine::SceneManager::GetActiveScene().buildIndex != kGameSceneIndex) continue;
        reached = true;
        auto& services = Quorim::ServicesManager::Instance();
        std::snprintf(text, sizeof text, "quorim_racer: services %s after %ld frames (%.2f s of game time), game scene loaded",
                      StatusName(services.Status), frames, engine::Time::timeAsDouble());
        app::Say(text);
        // Which of the listed services started, and the others with their status.
        int started = 0;
        std::string others;
        for (const auto& service : services.Services) {
            if (service->status() == Quorim::ServiceStatus::SUCCESS) {
                ++started;
                continue;
            }
            others += (others.empty() ? "; not: " : ", ") + service->fullName() + " " +
                      Quorim::ServiceStatusName(service->status());
        }
        app::Say("quorim_racer: " + std::to_string(started) + " of " + std::to_string(services.Services.size()) +
                 " services started" + others);
        // The account id once (never the token).
        Quorim::DravLogin* login = services.GetService<Quorim::DravLogin>(true);
        app::Say(login && login->IsAuthenticated() ? "login: account " + login->GetAuthID() : "login: not logged in");
        if (auto remote = app::RemoteLine()) app::Say(*remote);
        app::Say(app::ConsentLine());
        if (auto privacy = app::PrivacyLine()) app::Say(*privacy);
        if (options.days > 0) tellSession();
        // A reinstall whose cloud copy came back (the same account on a fresh data folder).
        Quorim::DataCache* cloud = services.GetService<Quorim::DataCache>(true);
        if (cloud && cloud->Local() && cloud->WasAbleToFetchData && cloud->IsReinstall()) {
            std::snprintf(text, sizeof text, "cloud: restored stage %d coins %d",
                          cloud->GetInt(Quorim::GameController::SAVE_CURRENT_STAGE_KEY),
                          cloud->GetInt(Quorim::CoinsController::SAVE_CURRENT_COINS_KEY));
            app::Say(text);
        }
    }
    if (sceneFailed)
        std::fprintf(stderr, "quorim_racer: the game cannot run without the data above\n");
    else if (!reached)
        app::Say("quorim_racer: start-up did not finish");
    bool playing = reached && !sceneFailed;
    if (playing && !options.editorCommands.empty()) app::PrepareEditor();
    if (playing)
        for (const std::string& command : options.editorCommands)
            app::Say("editor: " + command + " -> " + app::RunEditorCommand(command));

    // The races of one sitting.
    auto playSitting = [&] {
        if (sittingRaces == 0) return;
        while (playing && !driver->Done() && !driver->Failed() && !outOfFrames()) {
            stepFrame();
            if (sceneFailed) playing = false;
        }
        if (driver->Failed()) {
            app::Say("quorim_racer: " + driver->FailureReason());
            playing = false;
        }
    };
    // The day's daily race, with its retry; back to the classic races afterwards.
    int dailyTries = 0;
    auto playDaily = [&](bool retry) {
        Quorim::DailyDriverOptions dailyOptions;
        dailyOptions.retry = retry;
        dailyOptions.backToClassic = options.days > 0;
        // The popup the sitting's last race may leave is answered on the way to the daily race.
        dailyTries += Quorim::RunDailyRace([&] { runFrame(nullptr, [&] { meta.AfterFrame(); }); }, dailyOptions, lines);
    };
    // The notifications the last focus change left scheduled, when they changed.
    std::vector<std::string> toldNotifications;
    auto tellNotifications = [&] {
        const std::vector<std::string> now = app::NotificationLines();
        if (now == toldNotifications) return;
        for (const std::string& line : now) app::Say(line);
        toldNotifications = now;
    };
    // The player leaves the game until `until` (the game's UTC ticks), then comes back: the focus
    // change's uploads are answered before the device sleeps.
    auto away = [&](std::int64_t until, int newDay) {
        world.SetFocus(false);
        for (int i = 0; i < kLeavingFrames; ++i) runFrame(nullptr, nullptr);
        tellNotifications();
        world.SetPause(true);
        // The backend is at the morning already while the timers due overnight fire: the device
        // runs them as the game resumes, each once, at the time it wakes.
        const double seconds = static_cast<double>(until - frameClock.UtcNowTicks()) / rt::kTicksPerSecond;
        if (seconds > 0) {
            clockFile.Write(until);
            frameClock.Resume(seconds);
        }
        clockFile.Write(frameClock.UtcNowTicks());
        if (newDay > 0) beginDay(newDay);
        world.SetPause(false);
        world.SetFocus(true);
        runFrame(nullptr, nullptr);
        tellSession();
    };

    const std::int64_t firstMorning = frameClock.UtcNowTicks();
    const auto dayStart = [&](int day) {
        return firstMorning + static_cast<std::int64_t>((day - 1) * kDaySeconds) * rt::kTicksPerSecond;
    };
    if (options.days == 0) {
        playSitting();
        if (options.daily && playing) playDaily(options.dailyRetry);
    } else {
        for (int day = 1; day <= options.days && playing; ++day) {
            if (day > 1) {
                away(dayStart(day), day);
                newSitting(firstSitting);
            }
            playSitting();
            if (!playing) break;
            away(std::max(dayStart(day) + static_cast<std::int64_t>(kAfternoonBreakSeconds) * rt::kTicksPerSecond,
                          frameClock.UtcNowTicks() + 3600 * rt::kTicksPerSecond),
                 0);
            newSitting(options.races - firstSitting);
            playSitting();
            if (playing) playDaily(true);
        }
    }
    if (reached && !sceneFailed && sittingRaces > 0 && !driver->Done() && !driver->Failed()) {
        std::snprintf(text, sizeof text, "quorim_racer: stopped after %ld frames with %zu races run", frames, results.size());
        app::Say(text);
    }

    // What the run changed goes up before the process ends (what cannot goes up at the next start).
    if (Quorim::DataCache* cloud = Quorim::ServicesManager::Instance().GetService<Quorim::DataCache>(true);
        cloud && cloud->Local() && cloud->Controller()) {
        auto upload = cloud->SaveAndUpload();
        for (int i = 0; i < 600 && !upload.IsCompleted(); ++i) runFrame(nullptr, nullptr);
    }
    // Leaving the game takes the focus first: the notifications are scheduled then.
    world.SetFocus(false);
    runFrame(nullptr, nullptr);
    world.Quit();
    tellNotifications();
    for (const std::string& line : app::SdkLines()) app::Say(line);
    if (!options.online || options.backendGiven)
        for (const char* topic : {"user_events", "user_events_quorimers", "user_properties"})
            if (const auto count = PipelineMessages(options.backend, topic))
                app::Say(std::string("pipeline: ") + topic + " " + std::to_string(*count) + " messages");

    app::RunTotals totals;
    if (Quorim::GameController* game = Quorim::GameController::Instance()) totals.stage = game->GetCurrentStage();
    if (Quorim::CoinsController* wallet = Quorim::CoinsController::Instance()) totals.coins = wallet->GetCurrentCoins();
    totals.keys = Quorim::CurrentChestRoomKeys();
    totals.days = options.days;
    totals.dailyTries = dailyTries;
    totals.purchases = shopVisits.Purchases();
    totals.playedSeconds = static_cast<double>(frames) * frame;
    for (const app::TranscriptLine& line : transcript.Lines()) {
        const auto starts = [&](const char* prefix) { return line.text.rfind(prefix, 0) == 0; };
        totals.chests += starts("chest: opened ");
        totals.ads += line.subsystem == "ad";
        totals.uploads += starts("cloud: uploaded ");
        totals.notifications += line.subsystem == "notification";
    }
    app::Say(app::SummaryLine(results, totals));
    bool written = true;
    if (!options.json.empty()) {
        std::ofstream out(options.json, std::ios::binary | std::ios::trunc);
        out << transcript.Json(app::SummaryJson(results, totals));
        out.close();
        written = static_cast<bool>(out);
        if (!written) std::fprintf(stderr, "quorim_racer: could not write %s\n", options.json.c_str());
    }
    // The quit saved the preferences; a second try tells whether the progress reached the disk.
    const bool saved = engine::Preferences::Save();
    showNotices();
    if (!saved) std::fprintf(stderr, "quorim_racer: the progress of this run could not be saved\n");
    const int racesAsked = options.races * std::max(1, options.days);
    const bool allRaces = static_cast<int>(results.size()) >= racesAsked;
    if (options.daily && options.days == 0 && dailyTries == 0) return 1;
    return playing && allRaces && written && saved ? 0 : 1;
}
