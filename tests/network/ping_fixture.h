#pragma once
// The connectivity test bench: a scripted server on 127.0.0.1 that the ping goes to, virtual time
// with an engine world (focus, quit), a muted log, an analytics hub stand-in that records user
// properties and context setters, and a fresh service registry.
//
// Real transfers and virtual time meet in Settle: virtual time moves only while no ping request is
// waiting for its answer, so every outcome is the same however fast the machine is.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend/connectivity/online_checker_config.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "data/online/online_data_types.h"
#include "platform/engine/application.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/type_registry.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/initializer/services_init_analytics.h"
#include "services/logging/drav_logger_settings.h"
#include "support/engine_world.h"
#include "support/fake_analytics_hub.h"
#include "support/http_test_server.h"
#include "support/service_registration.h"

namespace network_test {

using testsupport::FakeHub;
using testsupport::FakeStartupAnalytics;

class FakeBridge : public Quorim::IAnalyticsBridge {
public:
    void SetUserProperty(Quorim::IService&, const std::string& name, const rt::Value& value) override {
        properties.emplace_back(name, rt::ValueCast<bool>(value));
    }
    void AddEventContextSetter(Quorim::IService&, const std::string& key, Quorim::EventContextSetter setter) override {
        setters.emplace_back(key, std::move(setter));
    }
    // The parameters every registered setter adds to an empty event.
    Quorim::AnalyticsAttributeList Event() const {
        Quorim::AnalyticsAttributeList list;
        for (const auto& [key, setter] : setters) setter(list);
        return list;
    }
    std::string Parameter(const std::string& key) const {
        for (const auto& p : Event())
            if (p.key == key) return p.value;
        return "(none)";
    }
    std::vector<std::pair<std::string, bool>> properties;
    std::vector<std::pair<std::string, Quorim::EventContextSetter>> setters;
};

class PingFixture : public testing::Test {
protected:
    PingFixture() {
        Quorim::RegisterOnlineDataTypes();
        Quorim::Logging::DravLoggerSettings::SetInstance(std::make_shared<Quorim::Logging::DravLoggerSettings>());
        Quorim::ServicesManager::Instance().ResetForTests();
        Quorim::ServicesManagerEvents::ClearForTests();
        Quorim::PingProxyService::SetUriToPing(server.Url("/"));
        Quorim::IServicesInitAnalytics::SetInstance(std::make_shared<FakeStartupAnalytics>());
        testsupport::RegisterService(std::make_shared<FakeHub>());
        Quorim::IAnalyticsBridge::SetInstance(bridge);
    }
    ~PingFixture() override {
        EndRun();
        server.Stop();
        Quorim::ServicesManagerEvents::ClearForTests();
        Quorim::OnlineCheckerConfig::SetInstance(nullptr);
        Quorim::PingProxyService::SetUriToPing(Quorim::PingProxyService::DefaultUriToPing);
        Quorim::IAnalyticsBridge::SetInstance(nullptr);
        Quorim::IServicesInitAnalytics::SetInstance(nullptr);
        Quorim::Logging::DravLoggerSettings::SetInstance(nullptr);
        engine::Application::ResetForTests();
    }

    // Everything the services started ends (pings cancelled, waits run out), then the registry is
    // emptied; the hub stays registered.
    void EndRun() {
        for (const auto& record : Quorim::ServicesManager::Instance().Services) record->instance()->ResetService();
        Advance(60);
        Quorim::ServicesManager::Instance().ResetForTests();
        ping.reset();
        checker.reset();
    }
    // What a quit and a new launch look like to the clocks: real time starts again at 0 and the
    // device clock has moved on by `secondsBetweenRuns`. The hub is registered again.
    void NewRun(double secondsBetweenRuns) {
        EndRun();
        const int64_t utc = rt::Clock::Current().UtcNowTicks();
        runScope_.reset();
        runClock_ = std::make_unique<rt::VirtualClock>();
        runClock_->SetUtcNowTicks(utc + static_cast<int64_t>(secondsBetweenRuns * 1e7));
        runScope_ = std::make_unique<rt::ScopedClock>(*runClock_);
        env.current = runClock_.get();
        testsupport::RegisterService(std::make_shared<FakeHub>());
    }

    void RouteDate(const std::string& date, int status = 200) {
        test_support::ScriptedResponse response(status);
        if (!date.empty()) response.Header("Date", date);
        server.Route("HEAD", "/", response);
    }
    // A server that takes the connection and does not answer while the test runs.
    void RouteHang() { server.Route("HEAD", "/", test_support::ScriptedResponse(200).Delay(600)); }
    static void SetReachable(bool reachable) {
        engine::Application::SetInternetReachability(reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                               : engine::NetworkReachability::NotReachable);
    }

    // A ping service in the registry, initialized (its early ping answered).
    Quorim::PingProxyService& StartPing() {
        ping = std::make_shared<Quorim::PingProxyService>();
        auto record = testsupport::RegisterService(ping, false);
        Settle(record->InitializeService(-1));
        return *ping;
    }
    static std::shared_ptr<Quorim::OnlineCheckerConfig> CheckerConfig(bool startup, bool refresh, bool focus) {
        auto config = std::make_shared<Quorim::OnlineCheckerConfig>();
        config->startupStrategy = startup;
        config->refreshStrategy = refresh;
        config->focusStrategy = focus;
        return config;
    }
    Quorim::OnlineCheckerService& StartChecker(std::shared_ptr<Quorim::OnlineCheckerConfig> config) {
        Quorim::OnlineCheckerConfig::SetInstance(std::move(config));
        checker = std::make_shared<Quorim::OnlineCheckerService>();
        auto record = testsupport::RegisterService(checker, false);
        Settle(record->InitializeService(-1));
        return *checker;
    }

    // Virtual time and the main queue move on until `task` is done (at most `limitSeconds` of
    // virtual time); a ping request on its way is waited for in real time first.
    template <class Task>
    void Settle(const Task& task, double limitSeconds = 120) {
        SettleUntil([&] { return task.IsCompleted(); }, limitSeconds);
    }
    template <class Done>
    void SettleUntil(Done done, double limitSeconds = 120) {
        const double step = 0.01;
        for (double waited = 0; waited <= limitSeconds;) {
            env.Pump();
            if (done()) return;
            if (ping && ping->IsRequestInFlight()) {
                WaitForMainQueueWork();
                continue;
            }
            env.Advance(step);
            waited += step;
        }
        FAIL() << "not done within " << limitSeconds << " s of virtual time";
    }
    // Virtual time only; transfers are not waited for.
    void Advance(double seconds) { env.Advance(seconds); }

    // Waits for the transport to post its completion. The deadline only guards against a hung
    // test; nothing is measured.
    static void WaitForMainQueueWork() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (rt::MainQueue().PendingCount() == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no transfer completion";
            std::this_thread::yield();
        }
    }

    struct Env {
        size_t Pump() { return rt::MainQueue().RunUntilIdle(); }
        void Advance(double s) {
            Pump();
            current->Advance(s);
            Pump();
        }
        testsupport::EngineWorld world;
        rt::VirtualClock* current = &world.clock();
    };

    test_support::HttpTestServer server;
    Env env;
    std::unique_ptr<rt::VirtualClock> runClock_;
    std::unique_ptr<rt::ScopedClock> runScope_;
    std::shared_ptr<FakeBridge> bridge = std::make_shared<FakeBridge>();
    std::shared_ptr<Quorim::PingProxyService> ping;
    std::shared_ptr<Quorim::OnlineCheckerService> checker;
};

}  // namespace network_test
