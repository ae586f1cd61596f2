// Performance telemetry and the launch heartbeat: frame bands and CPU and memory samples per
// context, reported at the next launch; the device probes; heartbeats at their intervals.
#include <gtest/gtest.h>

#include <deque>

#include "analytics/bridges/heartbeat/launch_heartbeat_tracker_service.h"
#include "analytics/bridges/performance/game_performance_tracker.h"
#include "bridges_fixture.h"
#include "platform/engine/native_bridge.h"
#include "platform/engine/preferences.h"
#include "platform/sdk/performancechecker/performance_usage_bridge.h"
#include "services/core/services_manager_events.h"
#include "services/performance/cpu_usage.h"
#include "services/performance/device_hardware_detector.h"
#include "services/performance/system_performance.h"

namespace Quorim::Analytics::Tests {
namespace {

// Scripted readings, answered at once on the asking thread.
class ScriptedController : public ISystemPerformanceController {
public:
    int CoreNumber() const override { return 8; }
    float TotalRam() const override { return 4096; }
    // Each call takes one value off the front of the script, and 10 is the answer once the script
    // is empty. A failed reading is scripted as -1 and still goes through the success callback,
    // because the failure callback is never called here.
    void GetCpuUsage(OnSuccess ok, OnFailure) override {
        const float next = cpu.empty() ? 10.0f : cpu.front();
        if (!cpu.empty()) cpu.pop_front();
        ok(next);
    }
    void GetRamUsage(OnSuccess ok, OnFailure) override { ok(ram); }
    std::deque<float> cpu;
    float ram = 300;
};

TEST(SystemPerformanceProbes, CpuRangesAndDeviceTypes) {
    // The lower limit of each range belongs to it: 14.99 is still LOW, exactly 15 is MEDIUM and
    // exactly 25 is HIGH.
    EXPECT_EQ(CPUUsage(14.99f).UsageRange(), CPUUsageRange::LOW);
    EXPECT_EQ(CPUUsage(15).UsageRange(), CPUUsageRange::MEDIUM);
    EXPECT_EQ(CPUUsage(25).UsageRange(), CPUUsageRange::HIGH);
    using T = DeviceHardwareDetector::DEVICE_TYPE;
    // Taken as diagonals in inches, the rows are about 6.4 (2577 px / 400), about 9.4 (3019 px /
    // 320) and exactly 6.5 (1950 px / 300), the last still counting as a phone. A dpi of 0 gives
    // no usable size and is expected to come out as a tablet.
    const struct {
        int w, h;
        float dpi;
        T type;
    } screens[] = {{1080, 2340, 400, T::PHONE}, {1600, 2560, 320, T::TABLET}, {1950, 0, 300, T::PHONE}, {1080, 1920, 0, T::TABLET}};
    for (const auto& s : screens) EXPECT_EQ(DeviceHardwareDetector::TypeOfScreen(s.w, s.h, s.dpi), s.type) << s.w << "x" << s.h;
}

TEST(SystemPerformanceProbes, TheControllerReadsThroughTheNativePerformanceClass) {
    sdk::PerformanceUsageBridgeStandIn::Readings readings;
    readings.coreNumber = [] { return 6; };
    readings.totalRam = [] { return 3000.0f; };
    readings.cpuPercentage = [] { return sdk::PerformanceUsageBridgeStandIn::Reading(42.5f); };
    // A reading that holds a text instead of a number is a failure: the text reaches the failure
    // callback as its error.
    readings.consumedRam = [] { return sdk::PerformanceUsageBridgeStandIn::Reading(std::string("no meminfo")); };
    // The answers must arrive inside the calls, since the checks below read cpu and error without
    // waiting.
    readings.answerOnPool = false;
    sdk::PerformanceUsageBridgeStandIn::Install(readings);
    AndroidSystemPerformanceController controller;
    EXPECT_EQ(controller.CoreNumber(), 6);
    EXPECT_EQ(controller.TotalRam(), 3000.0f);
    float cpu = 0;
    std::string error;
    controller.GetCpuUsage([&](float v) { cpu = v; }, nullptr);
    controller.GetRamUsage(nullptr, [&](const std::string& e) { error = e; });
    EXPECT_EQ(cpu, 42.5f);
    EXPECT_EQ(error, "no meminfo");
    // The readings are installed globally, so they are taken out again before other tests run.
    sdk::PerformanceUsageBridgeStandIn::Uninstall();
}

class PerformanceTrackerTest : public BridgesTest {
protected:
    // The controller and the configuration are global and must be in place before a tracker
    // starts. The fixture keeps its own pointer to the controller so that a test can script the
    // readings.
    PerformanceTrackerTest() {
        controller_ = std::make_shared<ScriptedController>();
        SystemPerformance::SetController(controller_);
        auto config = std::make_shared<GamePerformanceTrackerConfig>();
        GamePerformanceTrackerConfig::SetInstance(config);
    }
    ~PerformanceTrackerTest() override {
        // The tracker goes first, while the controller and configuration it works with are still
        // installed.
        tracker_.reset();
        SystemPerformance::SetController(nullptr);
        GamePerformanceTrackerConfig::SetInstance(nullptr);
    }
    GamePerformanceTracker& Start() {
        // The new tracker is built before the assignment releases the old one, so a test that
        // starts a second time resets tracker_ first to keep the two from overlapping.
        tracker_ = std::make_shared<GamePerformanceTracker>();
        tracker_->UseDependencies(hub_.get(), store_.get(), nullptr);
        tracker_->AsyncInit();
        // Runs the work that AsyncInit has queued, so the tracker is ready for frames when Start
        // returns.
        time_.Pump();
        return *tracker_;
    }
    // Frame times that add up exactly, so a 2 s sample falls on a known frame.
    void Frames(int n, float dt = 1.0f / 64) {
        for (int i = 0; i < n; ++i) tracker_->OnFrame(dt);
    }
    // The pointers are borrowed from events_, so use them before that list is cleared.
    std::vector<const UserEvent*> Reports() const {
        std::vector<const UserEvent*> out;
        for (const auto& e : events_)
            if (e->Key == "game_performance") out.push_back(e.get());
        return out;
    }
    std::shared_ptr<ScriptedController> controller_;
    std::shared_ptr<GamePerformanceTracker> tracker_;
};

TEST_F(PerformanceTrackerTest, FramesCountInTheirBands) {
    // The cases sit at the edges of the bands: 1/30 s is still regular while 1/29 s is already
    // slow. Each case gets a fresh context, so a count of 1 can only come from its own frame.
    const struct {
        float dt;
        int Context::*band;
    } cases[] = {{1.0f / 60, &Context::_fastFrameCount},
                 {1.0f / 30, &Context::_regularFrameCount},
                 {1.0f / 29, &Context::_slowFrameCount},
                 {1.0f / 14, &Context::_verySlowFrameCount}};
    for (const auto& c : cases) {
        Context context("c", 1, 1);
        context.RegisterFrame(c.dt);
        EXPECT_EQ(context.*(c.band), 1) << c.dt;
        EXPECT_EQ(context._totalFrameCount, 1);
    }
}

TEST_F(PerformanceTrackerTest, SamplesAreTakenByContextAndReportedAtTheNextLaunch) {
    // Three samples are due, so the -1 stays in the script unless a sample is taken too early.
    controller_->cpu = {10, 20, 30, -1};
    Start();
    Frames(128);  // 2 s: one sample (CPU 10, LOW)
    tracker_->SetNewContext("menu");
    Frames(64, 1.0f / 32);  // one sample (CPU 20, MEDIUM)
    tracker_->SetNewContext("default_context");
    Frames(128);  // CPU 30, HIGH: added to the first default context when "menu" begins again
    tracker_->SetNewContext("menu");
    Frames(12);  // too short to report on its own
    tracker_->SaveEvent();

    // The tracker holds plain pointers to the hub and the store, so it is dropped before the
    // restart, and the hub is started again before Start passes it on.
    tracker_.reset();
    Restart();
    StartOpenHub();
    Start();
    const auto reports = Reports();
    // Four stretches of play end as two reports, because both default_context stretches are merged
    // and the last, short menu stretch is left out.
    ASSERT_EQ(reports.size(), 2u);
    const UserEvent& first = *reports[0];
    EXPECT_EQ(Param(first, "context"), "default_context");
    EXPECT_EQ(Param(first, "frame_count"), "256");
    EXPECT_EQ(Param(first, "fast_frame_rate"), "1");
    // The merged context holds the readings 10 and 30: the average is (10 + 30) / 2 = 20, and one
    // of two samples in each band gives the shares of 0.5 below.
    EXPECT_EQ(Param(first, "avg_cpu_percent"), "20");
    EXPECT_EQ(Param(first, "low_cpu_percent"), "0.5");
    EXPECT_EQ(Param(first, "high_cpu_percent"), "0.5");
    EXPECT_EQ(Param(first, "max_cpu_usage"), "30");
    EXPECT_EQ(Param(first, "avg_ram"), "300");
    EXPECT_EQ(Param(first, "core_number"), "8");
    EXPECT_EQ(Param(first, "total_device_ram"), "4096");
    EXPECT_EQ(first.EventValue, 0);
    EXPECT_EQ(Param(*reports[1], "context"), "menu");
    // The 64 frames of 1/32 s are all regular. Had the 12 fast frames of the second menu stretch
    // been added, the share would be 64 / 76, about 0.84.
    EXPECT_EQ(Param(*reports[1], "regular_frame_rate"), "1");
    EXPECT_EQ(Param(*reports[1], "medium_cpu_percent"), "1");
    EXPECT_FALSE(store_->HasDataKey("game_performance_local"));  // reported once
}

TEST_F(PerformanceTrackerTest, AFailedReadingCountsLowAndSwitchedOffReadingsReportNothing) {
    controller_->cpu = {-1};
    Start();
    Frames(128);
    EXPECT_TRUE(log_.Contains("Failed to retrieve cpu usage"));
    const auto contexts = tracker_->CachedContexts();
    ASSERT_EQ(contexts.size(), 1u);
    // The failed reading is logged but still counted as a sample, in the low band.
    EXPECT_EQ(contexts[0]._lowCpuCount, 1);

    FakeRemoteSections remote;
    remote.sections["performance"] = R"({"cpuUsage":false,"ramUsage":false})";
    // Stays in force to the end of the test, so both later starts see the switches. It is declared
    // after remote and therefore goes before it.
    Neighbour<IRemoteSettingsSections> withRemote(&remote);
    tracker_.reset();
    Restart();
    StartOpenHub();
    Start();
    // Drops whatever this start reported about the run before, leaving only the run with the
    // readings off to be checked.
    events_.clear();
    // 600 frames of 1/64 s last about 9.4 s, several sampling periods, so a missing report is not
    // due to a short run.
    Frames(600);
    tracker_->SaveEvent();
    tracker_.reset();
    Restart();
    StartOpenHub();
    Start();
    EXPECT_TRUE(Reports().empty());  // without a CPU reading no context is worth reporting
}

TEST_F(PerformanceTrackerTest, TheStoredCacheSizeIsClamped) {
    // The capacity is held between 1 and 1024, so a zero, negative or huge stored number still
    // gives a usable cache.
    const struct {
        int stored;
        size_t capacity;
    } cases[] = {{10, 10}, {0, 1}, {-7, 1}, {1 << 30, 1024}};
    for (const auto& c : cases) {
        engine::Preferences::SetInt("context_cache_size", c.stored);
        GamePerformanceTracker tracker;
        EXPECT_EQ(tracker.CacheCapacity(), c.capacity) << c.stored;
    }
}

TEST_F(PerformanceTrackerTest, TheUpdaterFeedsFramesSkipsTheOneAfterAPauseAndSavesAtQuit) {
    Start();
    // Thirty steps of 1/60 s make about 0.5 s of play; counting the 100 s step below would push
    // the total far past the limit of 1 s.
    for (int i = 0; i < 30; ++i) {
        time_.clock().Advance(1.0 / 60);
        world_->Step();
    }
    world_->SetPause(true);
    world_->SetPause(false);
    time_.clock().Advance(100);  // the frame after the pause spans the time away
    world_->Step();
    const auto contexts = tracker_->CachedContexts();
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_LT(contexts[0]._elapsedTime, 1.0f);
    world_->Quit();
    // The default of -1 tells a value saved at quit from a missing key.
    EXPECT_EQ(engine::Preferences::GetInt("context_cache_size", -1), 1);
}

// ---- heartbeat ----

class HeartbeatTest : public BridgesTest {
protected:
    // Stops the service while the hub and clock of the base fixture still exist.
    ~HeartbeatTest() override { service_.ResetService(); }
    void Start() {
        StartSessions();
        service_.UseDependencies(hub_.get(), &tracker_, nullptr);
        service_.AsyncInit();
        time_.Pump();
    }
    int Beats() const {
        int n = 0;
        for (const auto& e : events_) n += e->Key == "launch_heart_beat";
        return n;
    }
    LaunchHeartbeatTrackerService service_;
};

TEST_F(HeartbeatTest, BeatsAtStartUpEndThenEveryIntervalOfFocusedTime) {
    // With start-up still running the service holds its first beat back until the initialized
    // event; a finished registry makes it beat at once.
    ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZING;
    Start();
    EXPECT_EQ(Beats(), 0);
    ServicesManagerEvents::InvokeOnServicesInitialized();
    time_.Pump();
    EXPECT_EQ(Beats(), 1);
    time_.Advance(59);
    EXPECT_EQ(Beats(), 1);
    time_.Advance(1);
    EXPECT_EQ(Beats(), 2);
    // Two full intervals passed in one step still give two beats.
    time_.Advance(120);
    EXPECT_EQ(Beats(), 4);

    // Focus lost 10 s before the next one: none while away, the next a full interval after return.
    time_.Advance(50);
    SessionEvents::TriggerFocusChanged(false);
    time_.Advance(300);
    EXPECT_EQ(Beats(), 4);
    SessionEvents::TriggerFocusChanged(true);
    time_.Advance(59);
    EXPECT_EQ(Beats(), 4);
    time_.Advance(1);
    EXPECT_EQ(Beats(), 5);
}

TEST_F(HeartbeatTest, TheIntervalFollowsThePlayTimeBands) {
    time_.Advance(7170);  // 1 h 59 min 30 s played before the service starts
    Start();              // the registry has already finished: a beat at once
    EXPECT_EQ(Beats(), 1);
    // This beat was timed under the 60 s band. At 7230 s the play time is past the 7200 s limit,
    // so the next wait is 600 s.
    time_.Advance(60);  // 2 h 0 min 30 s: beats, and the interval becomes 600 s
    EXPECT_EQ(Beats(), 2);
    time_.Advance(599);
    EXPECT_EQ(Beats(), 2);
    time_.Advance(1);
    EXPECT_EQ(Beats(), 3);
}

TEST_F(HeartbeatTest, NoBeatPastTheLastBandOrWhenSwitchedOff) {
    // Four hours is exactly the limit of the last band, which no longer includes it, so no timer
    // is started.
    time_.Advance(4 * 3600);
    Start();
    EXPECT_EQ(Beats(), 0);
    EXPECT_FALSE(service_.TimerRunning());
    // Both services would beat into the same hub, so the first is stopped before the second
    // starts.
    service_.ResetService();

    FakeRemoteSections remote;
    remote.sections["launch_heartbeat"] = R"({"enabled":false})";
    Neighbour<IRemoteSettingsSections> withRemote(&remote);
    LaunchHeartbeatTrackerService off;
    off.UseDependencies(hub_.get(), nullptr, nullptr);
    off.AsyncInit();
    time_.Advance(600);
    EXPECT_EQ(Beats(), 0);
}

TEST_F(HeartbeatTest, BandsAreChosenByLimitWhateverTheirOrder) {
    LaunchHeartbeatDTO section;
    // Each entry is an interval in seconds and a limit in hours. The smallest limit above the play
    // time wins: at 0 s that is the 2 h entry, although the 4 h one is listed first, and a limit
    // of 0 h never applies. At 7200 s the 2 h entry is used up and 600 s takes over.
    section.configs = {{600, 4.0f}, {60, 2.0f}, {5, 0.0f}};
    const struct {
        float playTime;
        int interval;  // 0: none applies
    } cases[] = {{0, 60}, {7199, 60}, {7200, 600}, {14399, 600}, {14400, 0}};
    for (const auto& c : cases) {
        const auto* band = section.TryGetConfigForPlayTime(c.playTime);
        EXPECT_EQ(band ? band->SecondsBetweenHeartbeats() : 0, c.interval) << c.playTime;
    }
}

TEST_F(HeartbeatTest, AResetCancelsTheTimer) {
    Start();
    // Start may already have sent a beat, so the count is compared with this one and not with
    // zero.
    const int before = Beats();
    service_.ResetService();
    EXPECT_FALSE(service_.TimerRunning());
    time_.Advance(3600);
    EXPECT_EQ(Beats(), before);
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
