#pragma once
// The game clock's bench: a UTC+2 device whose clock stands at 2026-03-10 12:00 UTC, a local web
// server for the time page, and a start of the store, the executor and the clock that runs until
// the clock is settled (a restart first ends the previous process).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "game/clock/clock.h"
#include "game_fixture.h"
#include "services/main_thread/main_thread_executor.h"
#include "support/http_test_server.h"

namespace gametests {

using Quorim::Clock;
using rt::DateTime;
using rt::TimeSpan;
using test_support::ScriptedResponse;

inline constexpr std::int64_t kHour = TimeSpan::TicksPerHour;

// Local wall-clock seconds of a local date and time.
inline std::int64_t LocalSeconds(int y, int mo, int d, int h, int mi, int s = 0) {
    return Clock::ConvertToUnixTimestamp(DateTime(y, mo, d).Add(TimeSpan(h, mi, s)));
}

class ClockTest : public GameTest {
protected:
    ClockTest() {
        // The device: UTC+2, its clock at 2026-03-10 12:00 UTC unless a test moves it.
        time_.clock().SetLocalOffsetTicks(2 * kHour);
        SetDeviceUtc(DateTime(2026, 3, 10).Add(TimeSpan(12, 0, 0)));
        Clock::SetTimeUrl("");
    }
    ~ClockTest() override { Clock::SetTimeUrl(""); }

    void SetDeviceUtc(DateTime utc) { time_.clock().SetUtcNowTicks(utc.Ticks()); }

    // A fresh process: the store, the executor and the clock, run until the clock is settled.
    Clock& Start(bool restart = false) {
        if (restart) RestartStore();
        else StartStore();
        RegisterExecutorAndClock();
        // The fetch runs on the transport's thread; the deadline only guards against a hung test.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Clock::isInit()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the clock never settled";
                break;
            }
            if (rt::MainQueue().PendingCount() == 0) std::this_thread::yield();
            time_.Pump();
            world().Step();
        }
        return *clock_;
    }
    // The main-thread executor and a new clock, on the store already running.
    void RegisterExecutorAndClock() {
        auto* executor = world().CreateGameObject("Executor")->AddComponent<Quorim::MainThreadExecutor>();
        testsupport::RegisterComponentService(executor);
        clock_ = std::make_shared<Clock>();
        testsupport::RegisterService(clock_);
    }
    void ServeDate(const std::string& date) { server_.Route("GET", "/", ScriptedResponse(200, "home").Header("Date", date)); }

    test_support::HttpTestServer server_;
    std::shared_ptr<Clock> clock_;
};

}  // namespace gametests
