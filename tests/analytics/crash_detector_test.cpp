// The crash detector: a run that ends in the foreground without quitting is reported once, at the
// next start; a normal quit, a run sent to the background and a services reset are not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "analytics/bridges/crash_detector/crash_detector_service.h"
#include "analytics/session/session_events.h"
#include "bridges_fixture.h"

extern char** environ;

namespace Quorim::Analytics::Tests {
namespace {

constexpr const char* kChildFolder = "QR_CRASH_CHILD_FOLDER";

class CrashDetectorTest : public BridgesTest {
protected:
    // One run of the game: sessions, then the detector.
    std::shared_ptr<CrashDetectorService> Launch() {
        StartSessions();
        auto detector = std::make_shared<CrashDetectorService>();
        detector->UseDependencies(&tracker_, hub_.get(), store_.get());
        detector->AsyncInit();
        time_.Pump();
        return detector;
    }
    // The process goes away without a word: nothing of the run's memory survives.
    void Vanish(std::shared_ptr<CrashDetectorService>& detector) {
        detector.reset();
        tracker_.ResetService();
        Relaunch();
    }
    // A new process in the same data folder.
    void Relaunch() {
        Restart();
        world_->MakeCurrent();  // the old world, going last, left none current
        StartOpenHub();
    }
    std::vector<std::string> Crashes() const {
        std::vector<std::string> ids;
        for (const auto& e : events_)
            if (e->Key == "previous_session_crashed") ids.push_back(Param(*e, "item_id"));
        return ids;
    }
};

TEST_F(CrashDetectorTest, FirstRunReportsNothingAndLeavesItsRecordAndMarker) {
    auto detector = Launch();
    EXPECT_TRUE(Crashes().empty());
    EXPECT_TRUE(std::filesystem::exists(CrashDetectorService::MarkerPath()));
    auto info = store_->GetObject<std::shared_ptr<SessionInfo>>("session_info", nullptr);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->SessionId(), tracker_.SessionId());
    EXPECT_FALSE(info->HadNaturalOutOfFocus());
}

TEST_F(CrashDetectorTest, EachWayARunEndsIsToldApart) {
    const struct {
        const char* how;
        bool reported;
    } cases[] = {{"quit", false}, {"background", false}, {"reset", false}, {"foreground", true}, {"refocused", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto detector = Launch();
        const std::string ended = tracker_.SessionId();
        const std::string how = c.how;
        if (how == "quit") {
            world_->Quit();  // the normal end
        } else if (how == "background") {
            SessionEvents::TriggerFocusChanged(false);
        } else if (how == "reset") {
            detector->ResetService();
        } else if (how == "refocused") {
            SessionEvents::TriggerFocusChanged(false);
            SessionEvents::TriggerFocusChanged(true);
        }
        Vanish(detector);
        events_.clear();
        auto next = Launch();
        EXPECT_EQ(Crashes(), c.reported ? std::vector<std::string>{ended} : std::vector<std::string>{});
        // Told once: the run after the report starts clean.
        world_->Quit();
        Vanish(next);
        events_.clear();
    }
}

// Runs only as the child of the test below: a run of the game that waits to be killed.
TEST_F(CrashDetectorTest, ChildRunsUntilKilled) {
    const char* folder = std::getenv(kChildFolder);
    if (!folder) GTEST_SKIP() << "only run by the crash test";
    engine::Application::SetPersistentDataPath(folder);
    Relaunch();
    auto detector = Launch();
    std::cout << "ready " << tracker_.SessionId() << std::endl;
    char byte;
    [[maybe_unused]] ssize_t n = ::read(0, &byte, 1);  // blocks: the parent never writes
    ADD_FAILURE() << "the child was not killed";
}

TEST_F(CrashDetectorTest, AProcessKilledWithSigkillIsReportedAtTheNextStart) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildFolder) + "=" + folder_.path());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=CrashDetectorTest.ChildRunsUntilKilled";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, exe.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);

    // Read the child's output up to its "ready <session id>" line.
    std::string out, sessionId;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(fromChild[0], buf, sizeof buf);
        ASSERT_GT(n, 0) << "the child ended before it was ready: " << out;
        out.append(buf, static_cast<size_t>(n));
        const size_t at = out.find("ready ");
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            sessionId = out.substr(at + 6, out.find('\n', at) - at - 6);
            break;
        }
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    ::close(toChild[1]);
    ::close(fromChild[0]);
    ASSERT_EQ(sessionId.size(), 32u);

    // The next start in the same data folder.
    Relaunch();
    auto detector = Launch();
    EXPECT_EQ(Crashes(), std::vector<std::string>{sessionId});
    world_->Quit();
    Vanish(detector);
    Launch();
    EXPECT_TRUE(Crashes().empty());  // reported once
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
