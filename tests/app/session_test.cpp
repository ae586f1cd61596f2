// Whole player sessions of the game executable against the development backend in-process: the
// backend keeps the game's date through the clock file the game writes, and seeds its ids, so a
// seeded session replays line for line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/date_time.h"
#include "support/file_text.h"
#include "support/temp_data_folder.h"
#include "tools/dev_backend/dev_backend.h"
#include "tools/dev_backend/faults.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadAll;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Milliseconds since 1970 of a UTC date text.
std::int64_t Ms(const std::string& iso) {
    return (rt::DateTime::ParseRoundTrip(iso)->Ticks() - rt::DateTime::UnixEpochTicks) / 10000;
}

// A seeded session starts here.
const std::string kFirstMorning = "2027-01-04T08:00:00Z";

struct GameRun {
    int exit = -1;
    std::string out, err;
    nlohmann::json json;
};

class SessionTest : public ::testing::Test {
protected:
    SessionTest() : saved_(fs::path(root_.path()) / "saved"), clock_(fs::path(root_.path()) / "clock") {}

    // A backend on a fresh database (or the one kept in the folder when `keepDatabase`).
    dev_backend::DevBackend& Backend(bool keepDatabase = false) {
        backend_.reset();
        if (!keepDatabase) fs::remove(fs::path(root_.path()) / "backend.sqlite");
        dev_backend::BackendOptions options = dev_backend::BackendOptions::Packaged();
        options.databasePath = (fs::path(root_.path()) / "backend.sqlite").string();
        options.clockFile = clock_.string();
        options.idSeed = 1;
        options.keepAlive = false;
        backend_.emplace(options);
        return *backend_;
    }
    // The game on the backend from Backend(), seeded, on the data folder (fresh when asked).
    GameRun Game(const std::string& args, bool freshFolder) {
        if (freshFolder) fs::remove_all(saved_);
        fs::create_directories(saved_);
        const fs::path out = fs::path(root_.path()) / "out.txt", err = fs::path(root_.path()) / "err.txt",
                       json = fs::path(root_.path()) / "session.json";
        fs::remove(json);
        const std::string command = std::string("'") + QR_RACER + "' --seed 1 --data-dir '" + saved_.string() +
                                    "' --backend " + backend_->Url() + " --clock-file '" + clock_.string() +
                                    "' --json '" + json.string() + "' " + args + " >'" + out.string() + "' 2>'" +
                                    err.string() + "'";
        const int status = std::system(command.c_str());
        GameRun r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        r.json = nlohmann::json::parse(ReadAll(json), nullptr, false);
        return r;
    }

    test_support::TempDataFolder root_;
    fs::path saved_, clock_;
    std::optional<dev_backend::DevBackend> backend_;
};

// One day from a fresh folder: every subsystem acts, as the transcript tells, and the JSON document
// holds the same lines.
TEST_F(SessionTest, OneDayFromAFreshFolderReachesEverySubsystem) {
    dev_backend::DevBackend& backend = Backend();
    const GameRun r = Game("--days 1", true);
    ASSERT_EQ(r.exit, 0) << r.out << r.err;
    const struct {
        const char* what;
        const char* pattern;
    } acts[] = {
        {"every listed service started", "\nquorim_racer: ([0-9]+) of \\1 services started\n"},
        {"the consent answered", "\nconsent: asked, accept\n"},
        {"the privacy prompt", "\nconsent: tracking Authorized\n"},
        {"a second session after the afternoon", "\nsession: 2, day 0 since install\n"},
        {"a login", "\nlogin: account acc-[0-9a-f]+\n"},
        {"the segment and group", "\nremote: segment DE group \\S+ version \\S+\n"},
        {"a race won", "\nrace [0-9]+: mode=classic stage=[0-9]+ place=1 "},
        {"an item bought", "\nshop: bought \\S+ for [0-9]+\n"},
        {"the item selected", "\nshop: selected \\S+\n"},
        {"a chest opened", "\nchest: opened "},
        {"an ad shown", "\nad: (interstitial|rewarded) \\S+ SUCCESS\\S* revenue "},
        {"the rating prompt", "\nrating: later\n"},
        {"an end-of-race popup answered", "\npopup: FreeSkin (watched|closed)\n"},
        {"a daily try", "\ndaily race [0-9]+ \\([A-Za-z]+\\): try 1 true="},
        {"the daily retry", "\ndaily race [0-9]+ \\([A-Za-z]+\\): try 2 true="},
        {"a notification scheduled", "\nnotification: [0-9]+ at 2027-01-0[4-9] "},
        {"an upload acknowledged", "\ncloud: uploaded [1-9][0-9]* keys\n"},
        {"events received by the backend", "\npipeline: user_events [1-9][0-9]* messages\n"},
        {"the analytics SDKs", "\nsdk: Firebase events [1-9]"},
        {"the summary", "\nsummary: races=6 wins=[1-9][0-9]* .* days=1 "},
    };
    for (const auto& act : acts)
        EXPECT_TRUE(std::regex_search(r.out, std::regex(act.pattern))) << act.what << "\n" << r.out;

    // The JSON document: the same lines in order, each with its subsystem and the game's date.
    ASSERT_TRUE(r.json.is_object()) << r.out;
    const std::vector<std::string> printed = LinesOf(r.out);
    ASSERT_EQ(r.json["events"].size(), printed.size());
    std::map<std::string, int> bySubsystem;
    for (size_t i = 0; i < printed.size(); ++i) {
        const auto& event = r.json["events"][i];
        EXPECT_EQ(event["text"], printed[i]);
        bySubsystem[event["subsystem"].get<std::string>()]++;
        EXPECT_EQ(event["time"].get<std::string>().substr(0, 10), "2027-01-04") << printed[i];
    }
    for (const char* word : {"day", "race", "daily race", "login", "remote", "consent", "shop", "chest", "rating",
                             "popup", "ad", "cloud", "pipeline", "sdk", "notification", "summary"})
        EXPECT_GT(bySubsystem[word], 0) << word;
    EXPECT_EQ(r.json["totals"]["days"], 1);
    EXPECT_EQ(r.json["totals"]["races"], 6);
    EXPECT_GT(r.json["totals"]["uploads"].get<int>(), 0);

    // The backend kept the game's date: the account was made on the first morning.
    const auto created = backend.Db().QueryText("SELECT created_ms FROM accounts");
    ASSERT_TRUE(created);
    EXPECT_GE(std::stoll(*created), Ms(kFirstMorning));
    EXPECT_LT(std::stoll(*created), Ms("2027-01-04T08:05:00Z"));
}

// The same seed on a fresh folder and a fresh backend replays the session line for line, over a
// night, with the backend's ids and dates.
TEST_F(SessionTest, ASeedReplaysTheWholeSession) {
    std::string first;
    nlohmann::json firstJson;
    for (int run = 0; run < 2; ++run) {
        Backend();
        const GameRun r = Game("--days 2 --races 2", true);
        ASSERT_EQ(r.exit, 0) << r.out << r.err;
        if (run == 0) {
            first = r.out;
            firstJson = r.json;
        }
        EXPECT_EQ(r.out, first);
        EXPECT_EQ(r.json, firstJson);
    }
    EXPECT_NE(first.find("\nday 2: 2027-01-05\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\nlogin: account acc-"), std::string::npos) << first;
    EXPECT_NE(first.find("\nsummary: races=4 "), std::string::npos) << first;
}

// The backend goes away from the first afternoon to the second afternoon: the game plays on
// offline, keeps its progress and uploads it once the backend answers again; a reinstall then gets
// the session's last stage and coins back.
TEST_F(SessionTest, ASessionOutlivesABackendOutageAndSynchronisesAfterIt) {
    dev_backend::DevBackend& backend = Backend();
    const std::string from = "2027-01-04T09:00:00Z", until = "2027-01-05T09:00:00Z";
    const auto rule = dev_backend::FaultTable::Parse("* * close from=" + from + " until=" + until);
    backend.Faults().Set(rule.first.first, rule.first.second, rule.second);
    const GameRun r = Game("--days 2 --races 2", true);
    ASSERT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\nrace 4: "), std::string::npos) << r.out;
    ASSERT_TRUE(r.json.is_object()) << r.out;
    // Uploads are acknowledged before and after the outage, none during it.
    int before = 0, during = 0, after = 0;
    for (const auto& event : r.json["events"]) {
        if (event["text"].get<std::string>().rfind("cloud: uploaded ", 0) != 0) continue;
        const std::int64_t at = Ms(event["time"].get<std::string>());
        (at < Ms(from) ? before : at < Ms(until) ? during : after)++;
    }
    EXPECT_GT(before, 0) << r.out;
    EXPECT_EQ(during, 0) << r.out;
    EXPECT_GT(after, 0) << r.out;
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(r.out, summary, std::regex("summary: .* stage=([0-9]+) coins=([0-9]+)"))) << r.out;

    // A reinstall: the backend's copy holds what was played offline.
    backend.Faults().Clear();
    const GameRun again = Game("--fast --races 0", true);
    ASSERT_EQ(again.exit, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("cloud: restored stage " + summary[1].str() + " coins " + summary[2].str()), std::string::npos)
        << again.out;
}

// Bad session options end the run before it starts, with a message naming the option.
TEST_F(SessionTest, BadSessionOptionsAreRefused) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--days 0", "--days takes a whole number from 1 to 3650, not '0'"},
        {"--days two", "--days takes a whole number"},
        {"--start-date 2027-13-01 --fast", "--start-date takes a UTC date"},
        {"--start-date 2027-01-04T08:00:00+02:00 --fast", "--start-date takes a UTC date"},
        {"--start-date 2027-01-04", "--start-date needs the frame clock"},
        {"--clock-file '/no such folder/clock' --fast", "--clock-file: /no such folder/clock: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path err = fs::path(root_.path()) / "err.txt";
        const std::string command = std::string("'") + QR_RACER + "' --offline --data-dir '" + saved_.string() + "' " +
                                    c.args + " >/dev/null 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
        EXPECT_NE(ReadAll(err).find(c.message), std::string::npos) << ReadAll(err);
    }
}

}  // namespace
