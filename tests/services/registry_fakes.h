/*
 * Lets tests decide how fake services behave at start-up and observe what the code under test did
 * with them. A test writes a ServiceScript into the shared Log(); AsyncInit looks it up, records
 * the call and hands over to a coroutine that waits, fails or succeeds as told. ServicesFixture
 * must be built before scripts are written, because its constructor replaces the whole log with an
 * empty one.
 */
#pragma once
// Scripted services for the registry and initializer tests: each test type is its own service
// type (the registry keys by type); what a service does in its start-up is scripted by full name.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/runtime/task.h"
#include "platform/runtime/type_registry.h"
#include "services/core/service_contracts.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/initializer/services_init_analytics.h"
#include "services/logging/drav_logger_settings.h"
#include "services/performance/system_performance.h"
#include "services/services_types.h"
#include "support/engine_world.h"

namespace Quorim::Tests {

// Setters return the script itself so that they chain, as in Delay(50).Faults(). The flags have a
// precedence: throws wins over the rest, the delay comes next, and manual then hides faults and
// result, since the outcome is whatever the test puts into the completion source.
struct ServiceScript {
    std::vector<const rt::TypeInfo*> dependencies;
    int delayMs = 0;       // 0: the start-up task is already done when AsyncInit returns
    bool manual = false;   // ends only when the test calls Finish
    bool throws = false;   // AsyncInit throws before giving a task
    bool faults = false;   // the task ends faulted
    ServiceStatus result = ServiceStatus::SUCCESS;
    int timeoutOverride = -1;  // read by TimeoutSvc only

    ServiceScript& Needs(std::vector<const rt::TypeInfo*> types) { dependencies = std::move(types); return *this; }
    ServiceScript& Delay(int ms) { delayMs = ms; return *this; }
    ServiceScript& Manual() { manual = true; return *this; }
    ServiceScript& Throws() { throws = true; return *this; }
    ServiceScript& Faults() { faults = true; return *this; }
    ServiceScript& Returns(ServiceStatus status) { result = status; return *this; }
    ServiceScript& Timeout(int seconds) { timeoutOverride = seconds; return *this; }
};

// What the scripted services did, across all of them.
struct ServiceLog {
    // Keyed by full name, such as "Quorim.Tests.Svc3", unlike the other maps here, which use the
    // simple name. A script stored under the wrong key raises no error: the service gets a default
    // script and succeeds at once.
    std::map<std::string, ServiceScript> scripts;
    std::vector<std::string> started;  // simple names, in start order
    std::map<std::string, int> initCalls;
    std::map<std::string, int> resets;
    // Counts start-ups inside Run, so one that throws straight from AsyncInit is in initCalls but
    // not here.
    int running = 0;
    int maxRunning = 0;
    int interactiveRunning = 0;
    int maxInteractiveRunning = 0;
    // Indexing creates the source for whichever side asks first, so a test may reach for it before
    // the service has started waiting.
    std::map<std::string, rt::TaskCompletionSource<ServiceInitializationResponse::Ptr>> manual;
};
// Being inline, the function has one static log for the whole test program, whichever source files
// include the header.
inline ServiceLog& Log() {
    static ServiceLog log;
    return log;
}

class ScriptedService : public rt::Object, public IServiceWithDependencies {
public:
    // Not a coroutine itself, so the exception for throws hits the caller directly instead of
    // ending up in a task. The call is recorded first, which means failed attempts count too.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override {
        const std::string name = GetType().Name();
        const ServiceScript& s = Script();
        ServiceLog& log = Log();
        log.started.push_back(name);
        ++log.initCalls[name];
        if (s.throws) throw std::runtime_error("init exploded");
        return Run(name, s, Interactive());
    }
    void ResetService() override { ++Log().resets[GetType().Name()]; }
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override { return Script().dependencies; }

protected:
    virtual bool Interactive() const { return false; }
    // Indexing a map inserts what is missing, so an unscripted service gets default settings and
    // no dependencies.
    const ServiceScript& Script() const { return Log().scripts[GetType().FullName()]; }

private:

    // Takes name and script by value so that the coroutine owns copies: AsyncInit's local name is
    // gone once it returns, and the test may change the script during a delay.
    static rt::Task<ServiceInitializationResponse::Ptr> Run(std::string name, ServiceScript s, bool interactive) {
        ServiceLog& log = Log();
        ++log.running;
        log.maxRunning = std::max(log.maxRunning, log.running);
        // Raises the counter and updates the peak in one step. Two overlapping start-ups move it
        // to 1 and then 2; when one ends the counter drops to 1, but the peak stays at 2.
        if (interactive) log.maxInteractiveRunning = std::max(log.maxInteractiveRunning, ++log.interactiveRunning);
        // Lowers the counters from a destructor, so they are corrected on a normal return, on the
        // fault below, and when a suspended coroutine is destroyed.
        struct Done {
            bool interactive;
            ~Done() {
                --Log().running;
                if (interactive) --Log().interactiveRunning;
            }
        } done{interactive};
        if (s.delayMs > 0) co_await rt::Delay(s.delayMs);
        if (s.manual) {
            auto& tcs = log.manual[name];
            co_return co_await tcs.GetTask();
        }
        // Thrown inside the coroutine, so it is stored in the task and surfaces only when that
        // task is examined or awaited.
        if (s.faults) throw std::runtime_error("task exploded");
        co_return std::make_shared<const ServiceInitializationResponse>(s.result);
    }
};

template <int N>
class Svc : public ScriptedService {};

template <int N>
class TimeoutSvc : public ScriptedService, public IServiceTimeoutOverride {
public:
    int InitTimeoutDelay() override { return Script().timeoutOverride; }
};

// Overrides nothing: only the extra interface sets it apart from Svc.
template <int N>
class SensitiveSvc : public ScriptedService, public IInitSensitiveService {};

// Tests fire the two events by hand with BeginInteraction and EndInteraction. Neither touches
// interactiveRunning, which counts start-ups in progress, not user interactions.
template <int N>
class InteractiveSvc : public ScriptedService, public IUserInteractiveService {
public:
    void AddOnUserInteractionStart(ServiceEventHandler h) override { start_.Add(std::move(h)); }
    void RemoveOnUserInteractionStart(const ServiceEventHandler& h) override { start_.Remove(h); }
    void AddOnUserInteractionEnd(ServiceEventHandler h) override { end_.Add(std::move(h)); }
    void RemoveOnUserInteractionEnd(const ServiceEventHandler& h) override { end_.Remove(h); }
    void BeginInteraction() { start_.Invoke(); }
    void EndInteraction() { end_.Invoke(); }

protected:
    bool Interactive() const override { return true; }

private:
    ServiceEvent start_, end_;
};

// A stand-in for the analytics hub as start-up sees it.
class FakeInitAnalytics : public IServicesInitAnalytics {
public:
    struct Sent {
        std::string name;
        AnalyticsParams params;
    };
    const rt::TypeInfo* type = nullptr;
    bool freshInstallRead = false;
    // Comparing taken with returned shows whether borrowed parameter sets were all given back.
    int taken = 0;
    int returned = 0;
    std::vector<Sent> sent;

    // The assignment is intended: it notes that the question was asked and returns true in the
    // same expression.
    bool IsFreshInstall() override { return freshInstallRead = true; }
    const rt::TypeInfo* AnalyticsServiceType() override { return type; }
    std::shared_ptr<AnalyticsParams> GetParams() override {
        ++taken;
        return std::make_shared<AnalyticsParams>();
    }
    void ReturnParams(std::shared_ptr<AnalyticsParams>) override { ++returned; }
    void SendEvent(IService&, const std::string& name, float, const AnalyticsParams* params) override {
        // Stores a copy, so the record stays intact when the caller hands the parameters back or
        // reuses them; null is recorded as an empty set.
        sent.push_back({name, params ? *params : AnalyticsParams{}});
    }
    // Gives the first event with this name, or null. A non-empty itemId also demands an "item_id"
    // parameter of that value. The pointer leads into sent, so don't keep it across another
    // SendEvent, which may reallocate the vector.
    const Sent* Find(const std::string& name, const std::string& itemId = "") const {
        for (const auto& s : sent) {
            if (s.name != name) continue;
            if (itemId.empty()) return &s;
            for (const auto& p : s.params)
                if (p.first == "item_id" && p.second == rt::Value(itemId)) return &s;
        }
        return nullptr;
    }
};

template <class T>
void RegisterTestService(const std::string& fullName) {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Services.Tests");
    rt::TypeBuilder<T>(m, fullName, rt::TypeShape::Class).template Implements<IServiceWithDependencies>().Done();
}

inline void RegisterTestServices() {
    RegisterServicesTypes();
    // Expands to the numbers 0 to 11, registering Svc0 to Svc11 and then InteractiveSvc0 to
    // InteractiveSvc11. A test that wants Svc<12> must raise the 12 below; the other two templates
    // are registered for 0 only.
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (RegisterTestService<Svc<N>>("Quorim.Tests.Svc" + std::to_string(N)), ...);
        (RegisterTestService<InteractiveSvc<N>>("Quorim.Tests.InteractiveSvc" + std::to_string(N)), ...);
    }(std::make_integer_sequence<int, 12>());
    RegisterTestService<TimeoutSvc<0>>("Quorim.Tests.TimeoutSvc0");
    RegisterTestService<SensitiveSvc<0>>("Quorim.Tests.SensitiveSvc0");
}

// Gives the full name, which is the form that the scripts map is keyed by.
template <class T>
std::string NameOf() {
    return rt::TypeOf<T>().FullName();
}

// A fresh process as far as the service runtime goes: empty registry, no handlers, no scripts,
// no analytics hub, a weak device; the virtual clock and the world of EngineWorld.
class ServicesFixture {
public:
    // Although env is declared last, it is constructed before this body, so the engine world
    // exists during these resets.
    ServicesFixture() {
        RegisterTestServices();
        Logging::DravLoggerSettings::SetInstance(std::make_shared<Logging::DravLoggerSettings>());
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        IServicesInitAnalytics::SetInstance(nullptr);
        SystemPerformance::SetFixed(4, 2048);
        Log() = ServiceLog{};
    }
    // Runs before env is destroyed, so services are dropped while the world still stands. Log() is
    // left alone and is emptied by the next fixture.
    ~ServicesFixture() {
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        IServicesInitAnalytics::SetInstance(nullptr);
        SystemPerformance::SetController(nullptr);
        Logging::DravLoggerSettings::SetInstance(nullptr);
    }

    // Advances virtual time, then runs the main thread's queued work.
    void Advance(double seconds) {
        // The clock moves first, so that work released by the time step is run before Advance
        // returns.
        env.clock().Advance(seconds);
        rt::MainQueue().RunUntilIdle();
    }
    // Dividing by 1000.0 keeps fractions: 250 becomes 0.25, where integer division would give 0.
    void AdvanceMs(int ms) { Advance(ms / 1000.0); }
    size_t Errors(const std::string& fragment) {
        size_t n = 0;
        // Adds a bool, so a message counts once however often it contains the fragment. Logged
        // exceptions have their own type and are not included.
        for (const auto& m : env.log().Messages(engine::LogType::Error)) n += m.find(fragment) != std::string::npos;
        return n;
    }

    testsupport::EngineWorld env;
};

}  // namespace Quorim::Tests
