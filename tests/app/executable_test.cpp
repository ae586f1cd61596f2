// The game executable with faulty data or folders: each fault ends with a message on stderr that
// names the file and field (or folder) and a non-zero exit, or the run goes on with a warning.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/temp_data_folder.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

namespace fs = std::filesystem;

const std::string kShippedResources = std::string(QR_SOURCE_DIR) + "/resources";

using test_support::ReadAll;

void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the first `from` in the file by `to`.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadAll(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    WriteAll(file, text.replace(at, from.size(), to));
}

struct RunResult {
    int exit = -1;
    std::string out, err;
};

class ExecutableTest : public ::testing::Test {
protected:
    ExecutableTest() : resources_(fs::path(data_.path()) / "resources"), saved_(fs::path(data_.path()) / "saved") {
        fs::copy(kShippedResources, resources_, fs::copy_options::recursive);
        fs::create_directories(saved_);
    }

    // Runs the game headless on the frame clock with a fixed seed.
    RunResult Racer(const std::string& args) {
        const fs::path out = fs::path(data_.path()) / "out.txt", err = fs::path(data_.path()) / "err.txt";
        const std::string command = std::string("'") + QR_RACER + "' --fast --seed 7 --max-frames 20000 --data-dir '" +
                                    saved_.string() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        RunResult r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }
    std::string Resources() const { return "--resources '" + resources_.string() + "'"; }

    test_support::TempDataFolder data_;
    fs::path resources_, saved_;
};

struct FaultCase {
    const char* what;
    std::function<void(const fs::path& resources)> damage;
    int exit;
    std::vector<std::string> err;  // fragments of stderr
    bool racePlayed;
};

TEST_F(ExecutableTest, FaultyDataIsShownWithoutVerboseAndNeverSpins) {
    const FaultCase cases[] = {
        {"a wrong field kind in a runner template",
         [](const fs::path& r) { Edit(r / "Game/Runners/Opponent.json", "\"_initSpeed\": 4,", "\"_initSpeed\": \"fast\","); },
         1, {"Opponent.json: field \"_initSpeed\" (System.Single) expects a number, found a text", "Scenes/Game.json"}, false},
        {"a truncated game scene",
         [](const fs::path& r) { WriteAll(r / "Scenes/Game.json", ReadAll(r / "Scenes/Game.json").substr(0, 4000)); },
         1, {"Scenes/Game.json: objects[", "bad JSON"}, false},
        {"a number out of range in a template",
         [](const fs::path& r) { Edit(r / "Game/Runners/Opponent.json", "\"_initSpeed\": 4,", "\"_initSpeed\": 1e400,"); },
         1, {"Opponent.json: components[", "._initSpeed: bad JSON: number overflow"}, false},
        {"a number out of range in the services list",
         [](const fs::path& r) {
             Edit(r / "QuorimServices/Core/ServicesManager.json", "\"serviceInitTimeout\": 10", "\"serviceInitTimeout\": 1e400");
         },
         1, {"ServicesManager.json: serviceInitTimeout: bad JSON: number overflow"}, false},
        {"a bad daily race file",
         [](const fs::path& r) { Edit(r / "Game/DailyRaces/DailyRace0.json", "\"BestRewardTime\": 20,", "\"BestRewardTime\": \"x\","); },
         0, {"warning: ", "DailyRace0.json: field \"BestRewardTime\"", "left out"}, true},
        {"an empty resources folder",
         [](const fs::path& r) {
             fs::remove_all(r);
             fs::create_directories(r);
         },
         2, {"lacks QuorimServices/Core/ServicesManager.json (the services list)", "lacks Scenes/Game.json"}, false},
        {"no resources folder", [](const fs::path& r) { fs::remove_all(r); }, 2, {"no resources folder at "}, false},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(resources_);
        fs::copy(kShippedResources, resources_, fs::copy_options::recursive);
        c.damage(resources_);
        const RunResult r = Racer("--races 1 " + Resources());
        EXPECT_EQ(r.exit, c.exit) << r.out << r.err;
        for (const std::string& f : c.err) EXPECT_NE(r.err.find(f), std::string::npos) << f << "\n" << r.err;
        EXPECT_EQ(r.out.find("race 1:") != std::string::npos, c.racePlayed) << r.out;
        EXPECT_EQ(r.out.find("stopped after"), std::string::npos) << r.out;
    }
}

// A stored record holding a number beyond a double's range used to end every start.
TEST_F(ExecutableTest, DamagedSavedRecordsFallBackToTheirDefaults) {
    // Offline: with no backend at all, a first start under client authority keeps the cloud save
    // (and the session tracker behind it) from starting.
    ASSERT_EQ(Racer("--races 0 --offline").exit, 0);
    const fs::path record = saved_ / "DataCacheLocal/SessionTrackerService.PlayerActivity";
    ASSERT_TRUE(fs::exists(record));
    WriteAll(record, R"({"value": 1e400})");
    const RunResult r = Racer("--races 1 --offline");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("race 1:"), std::string::npos) << r.out;
}

// The built-in player enters the daily race through the menu's button, so only once the menu
// unlocks it (the fifth stage).
TEST_F(ExecutableTest, DailyRaceFollowsTheMenusLock) {
    const RunResult locked = Racer("--daily");
    EXPECT_EQ(locked.exit, 1);
    EXPECT_NE(locked.out.find("the daily race button is locked at stage 0"), std::string::npos) << locked.out;
    EXPECT_EQ(locked.out.find(": try 1"), std::string::npos) << locked.out;

    ASSERT_EQ(Racer("--races 5 --seed 1").exit, 0);  // four wins: the fifth stage
    const RunResult open = Racer("--daily");
    ASSERT_NE(open.out.find("summary: races=0 wins=0 stage=4"), std::string::npos) << open.out;
    EXPECT_EQ(open.exit, 0) << open.out << open.err;
    EXPECT_NE(open.out.find(": try 1 true="), std::string::npos) << open.out;
}

// On the frame clock a run replays exactly: the answers of requests (here: refused connections) land
// in the frame after their request however long the network takes.
TEST_F(ExecutableTest, FastRunsReplayTheSameStartUp) {
    std::string first;
    for (int run = 0; run < 3; ++run) {
        fs::remove_all(saved_);
        fs::create_directories(saved_);
        const RunResult r = Racer("--races 1");
        ASSERT_EQ(r.exit, 0) << r.out << r.err;
        const std::string replay = r.out.substr(r.out.find('\n') + 1);  // past the data folder's line
        if (run == 0) first = replay;
        EXPECT_EQ(replay, first);
    }
    EXPECT_NE(first.find("services INITIALIZED after "), std::string::npos) << first;
}

// The first start shows the consent popup and the built-in player answers it; later starts keep
// the stored answer and do not ask again.
TEST_F(ExecutableTest, TheFirstStartAsksForConsentAndLaterStartsDoNot) {
    const RunResult first = Racer("--races 0 --offline --consent refuse");
    ASSERT_EQ(first.exit, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("consent: asked, refuse"), std::string::npos) << first.out;
    const RunResult second = Racer("--races 0 --offline --consent accept");
    ASSERT_EQ(second.exit, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("consent: stored, refuse"), std::string::npos) << second.out;
    EXPECT_EQ(Racer("--consent maybe").exit, 2);
}

// A reinstall on the same device (a fresh data folder, so the login finds the same account) gets
// its stage and coins back from the backend and says so; uploads are reported as they happen.
TEST_F(ExecutableTest, AReinstallRestoresTheProgressFromTheBackend) {
    dev_backend::DevBackend backend;
    const std::string server = "--backend " + backend.Url();
    const RunResult first = Racer("--races 2 " + server);
    ASSERT_EQ(first.exit, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("cloud: uploaded "), std::string::npos) << first.out;
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(first.out, summary, std::regex("summary: .* stage=([0-9]+) coins=([0-9]+)"))) << first.out;
    EXPECT_NE(summary[1], "0");  // the run got somewhere worth restoring
    std::smatch remote;
    ASSERT_TRUE(std::regex_search(first.out, remote, std::regex("remote: segment \\S+ group \\S+ version \\S+")))
        << first.out;

    fs::remove_all(saved_);
    fs::create_directories(saved_);
    const RunResult second = Racer("--races 0 " + server);
    ASSERT_EQ(second.exit, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("cloud: restored stage " + summary[1].str() + " coins " + summary[2].str()), std::string::npos)
        << second.out;
    // The A/B pick travels with the cloud save: the reinstalled player stays in its group.
    EXPECT_NE(second.out.find(remote[0].str()), std::string::npos) << second.out;
    // A start that is not a reinstall restores nothing.
    const RunResult third = Racer("--races 0 " + server);
    EXPECT_EQ(third.out.find("cloud: restored"), std::string::npos) << third.out;
}

// The built-in player opens the chest room once its three keys are won, opens a chest per key,
// and answers the rating dialog the fourth stage brings (once in the run); the keys are spent.
TEST_F(ExecutableTest, TheRunOpensTheChestRoomAndAnswersTheRatingPrompt) {
    // (The seed's races as they run with the shop dressing the opponents and the ads shown: two
    // rewarded ads give the room its second and third set of keys.)
    const RunResult r = Racer("--races 5 --seed 1 --offline");
    ASSERT_EQ(r.exit, 0) << r.out << r.err;
    size_t chests = 0;
    for (size_t at = r.out.find("chest: opened "); at != std::string::npos; at = r.out.find("chest: opened ", at + 1))
        ++chests;
    EXPECT_EQ(chests, 9u) << r.out;
    const std::string keysAd = "ad: rewarded ChestRoomMoreKeys SUCCESS_REWARD";
    EXPECT_NE(r.out.find(keysAd), r.out.rfind(keysAd)) << r.out;
    EXPECT_NE(r.out.find("race 4: mode=classic stage=3 place=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("keys=0"), std::string::npos) << r.out;
    ASSERT_NE(r.out.find("rating: later"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("rating: later"), r.out.rfind("rating: later")) << r.out;
}

// By default the race's interstitial is shown through the ad-mediation SDK stand-in after races
// and each ad is printed as it closes, with its revenue; --no-ads leaves them out.
TEST_F(ExecutableTest, AdsAreShownThroughTheSdkStandIn) {
    const RunResult r = Racer("--races 2 --offline");
    ASSERT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ad: interstitial endgame SUCCESS revenue 0.002"), std::string::npos) << r.out;
    const RunResult without = Racer("--races 2 --offline --no-ads");
    ASSERT_EQ(without.exit, 0) << without.out << without.err;
    EXPECT_NE(without.out.find("race 2:"), std::string::npos) << without.out;
    EXPECT_EQ(without.out.find("ad: "), std::string::npos) << without.out;
}

// A launching notification's payload comes from outside: one that does not read is reported and
// ignored, and the start loses nothing (every service starts).
TEST_F(ExecutableTest, ALaunchPayloadThatDoesNotReadIsReportedAndIgnored) {
    const fs::path payload = fs::path(data_.path()) / "payload.json";
    for (const char* text : {R"({"FireTimeTs": 999999999999999999})", R"({"AnalyticsData": {"SentTs": "x"}})"}) {
        SCOPED_TRACE(text);
        WriteAll(payload, text);
        const RunResult r = Racer("--races 0 --offline --launch-notification '" + payload.string() + "'");
        EXPECT_EQ(r.exit, 0) << r.out << r.err;
        EXPECT_NE(r.err.find("--launch-notification: " + payload.string() + " ignored, "), std::string::npos) << r.err;
        std::smatch started;
        ASSERT_TRUE(std::regex_search(r.out, started, std::regex("([0-9]+) of ([0-9]+) services started"))) << r.out;
        EXPECT_EQ(started[1], started[2]) << r.out;
    }
}

// The pipeline's key file comes with the resources given: a copy without it publishes nothing and
// says why once, without --verbose; the copy's own key publishes as the project's does.
TEST_F(ExecutableTest, ThePipelinesKeyComesWithTheResourcesGiven) {
    // Each run against a backend of its own, which counts the messages it took.
    const auto run = [&] {
        dev_backend::DevBackend backend(dev_backend::BackendOptions::Packaged());
        return Racer("--races 1 --backend " + backend.Url() + " " + Resources());
    };
    const RunResult with = run();
    ASSERT_EQ(with.exit, 0) << with.out << with.err;
    EXPECT_EQ(with.out.find("pipeline: user_events 0 messages"), std::string::npos) << with.out;
    EXPECT_EQ(with.err.find("cannot publish"), std::string::npos) << with.err;

    const fs::path key = resources_ / "StreamingAssets" / "PubSubGCP" / "quorim-api.p12";
    fs::remove(key);
    const RunResult without = run();
    ASSERT_EQ(without.exit, 0) << without.out << without.err;
    EXPECT_NE(without.out.find("pipeline: user_events 0 messages"), std::string::npos) << without.out;
    const std::string line = "quorim_racer: warning: the analytics pipeline cannot publish: no key file at " + key.string() + "\n";
    const auto at = without.err.find(line);
    EXPECT_NE(at, std::string::npos) << without.err;
    EXPECT_EQ(without.err.rfind(line), at) << "said once: " << without.err;
}

}  // namespace
