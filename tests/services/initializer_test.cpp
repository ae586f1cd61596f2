// The services initializer: instantiation from the settings, dependency order, sequential and
// parallel runs behind the device gate, failures, analytics reports and resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "platform/engine/device_info.h"
#include "platform/engine/game_object.h"
#include "services/editor_flags/expose_attributes.h"
#include "services/editor_flags/in_game_editor.h"
#include "services/initializer/services_initializer_debug.h"
#include "registry_fakes.h"
#include "services/initializer/prewait_context.h"
#include "services/initializer/services_initializer.h"
#include "temp_resources.h"

namespace Quorim::Tests {

// A service that is a scene component.
class ComponentSvc : public engine::Behaviour, public IService {
public:
    // Returns a finished task, so this service adds no time to a run.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override {
        return rt::FromResult(ServiceInitializationResponse::Success());
    }
    void ResetService() override {}
};

namespace {

// The registry, the service log and the event lists are shared by the whole process. Tests that
// loop over several cases therefore clear what they use at the top of each round.
class InitializerTest : public testing::Test, public ServicesFixture {
protected:
    void SetUp() override {
        // The settings name services as text, so the type must be known under that name before
        // Start lists it. The declared base and interface let it be recognised as a scene
        // component and as a service.
        rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Services.Tests");
        RT_CLASS(m, ComponentSvc, "Quorim.Tests.ComponentSvc") RT_BASE(engine::Behaviour) RT_IMPLEMENTS(IService) RT_END();
        analytics = std::make_shared<FakeInitAnalytics>();
        IServicesInitAnalytics::SetInstance(analytics);
    }

    struct Options {
        bool initialize = true;
        // Seconds that a single service may take before it counts as failed.
        int timeout = 10;
        bool failIfOneServiceFails = false;
    };
    // Writes the settings and then adds the component, which reads them as it is created. The
    // listed services therefore exist when this returns, and with initialize left on the run has
    // begun as well. Scripts, device figures and the analytics type must be set before the call.
    ServicesInitializer* Start(const std::vector<std::string>& services, Options o) {
        std::string list;
        for (const auto& s : services) list += (list.empty() ? "\"" : ",\"") + s + "\"";
        resources.Write("QuorimServices/Core/ServicesManager",
                        std::string("{\"initializeServicesOnCreate\":") + (o.initialize ? "true" : "false") +
                            ",\"serviceInitTimeout\":" + std::to_string(o.timeout) +
                            ",\"failIfOneServiceFails\":" + (o.failIfOneServiceFails ? "true" : "false") +
                            ",\"registeredServices\":[" + list + "]}");
        engine::Resources::UnloadAll();  // read the settings written just now
        return env.world().CreateGameObject("Services")->AddComponent<ServicesInitializer>();
    }
    ServicesInitializer* Start(const std::vector<std::string>& services) { return Start(services, Options{}); }
    // Replaces any script set earlier under the same name, including its delay and dependencies.
    static void Script(const std::string& fullName, ServiceScript s) { Log().scripts[fullName] = std::move(s); }
    static ServiceStatus StatusOf(const rt::TypeInfo& t) {
        // The record is used without a check, so the type must be among the services given to
        // Start.
        return ServicesManager::Instance().TryGetRecord(t)->status();
    }
    // The lowest figures that still allow a parallel run: one core or one megabyte less falls back
    // to the ordered one.
    void StrongDevice() { SystemPerformance::SetFixed(8, 4096); }

    services_test::TempResources resources;
    std::shared_ptr<FakeInitAnalytics> analytics;
    ServicesManager& registry = ServicesManager::Instance();
};

TEST_F(InitializerTest, CreatesTheListedServicesAndRunsThemInDependencyOrder) {
    // A chain of needs: Svc3 waits for Svc1, which waits for Svc2, although the settings list them
    // the other way round.
    Script(NameOf<Svc<3>>(), ServiceScript().Needs({&rt::TypeOf<Svc<1>>()}));
    Script(NameOf<Svc<1>>(), ServiceScript().Needs({&rt::TypeOf<Svc<2>>()}));
    int instantiated = 0, initialized = 0;
    ServicesManagerEvents::OnServicesInstantiated().Add(ServiceEventHandler(&instantiated, "n", [&] { ++instantiated; }));
    ServicesManagerEvents::OnServicesInitialized().Add(ServiceEventHandler(&initialized, "n", [&] { ++initialized; }));

    auto* init = Start({NameOf<Svc<3>>(), "Quorim.Tests.NoSuchType", NameOf<Svc<0>>(), "Engine.Transform", NameOf<Svc<1>>(),
                        NameOf<Svc<2>>(), NameOf<Svc<4>>()},
                       {.initialize = false});
    ASSERT_EQ(ServicesInitializer::Instance(), init);
    EXPECT_EQ(registry.Status, ServicesLocatorStatus::INSTANTIATED);
    EXPECT_EQ(registry.Services.size(), 5u);  // unknown names and non-services are skipped
    EXPECT_EQ(instantiated, 1);
    EXPECT_TRUE(analytics->freshInstallRead);

    // Early types go ahead of the rest, so Svc4 starts first although it is listed last. A name
    // that matches nothing is passed over. After it, Svc3 pulls in Svc2 and Svc1 before itself,
    // and Svc0 follows in listed order.
    init->earlyServiceTypes = {"Quorim.Tests.Absent", NameOf<Svc<4>>()};
    auto run = init->InitializeServices();
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.Result(), ServicesLocatorStatus::INITIALIZED);
    EXPECT_EQ(Log().started, (std::vector<std::string>{"Svc4", "Svc2", "Svc1", "Svc3", "Svc0"}));
    EXPECT_EQ(registry.InitProgress, 1.0f);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(init->InitializeServices().Result(), ServicesLocatorStatus::INITIALIZED);  // a finished run answers at once
    EXPECT_EQ(Log().started.size(), 5u);
}

TEST_F(InitializerTest, ComponentServicesAreFoundInTheSceneOrAddedOnAChild) {
    // Without a component in the scene the service is added on a child named after its type. With
    // one, that very component is taken and no second is made.
    for (bool inScene : {false, true}) {
        SCOPED_TRACE(inScene);
        registry.ResetForTests();
        ComponentSvc* existing = inScene ? env.world().CreateGameObject("Existing")->AddComponent<ComponentSvc>() : nullptr;
        auto* init = Start({NameOf<ComponentSvc>()}, {.initialize = false});
        auto* service = registry.GetService<ComponentSvc>(true);
        ASSERT_NE(service, nullptr);
        if (inScene) {
            EXPECT_EQ(service, existing);
        } else {
            EXPECT_EQ(service->gameObject()->name(), "ComponentSvc");
            EXPECT_EQ(service->transform()->parent(), init->transform());
        }
        // Only one initializer may live at a time, so this one must be gone before the next round
        // creates its own. No frame passes between rounds, hence the immediate form.
        engine::Object::DestroyImmediate(init->gameObject());
    }
}

TEST_F(InitializerTest, OnlyOneInitializerLives) {
    auto* first = Start({NameOf<Svc<0>>()});
    // A Ref reads as null once its object is destroyed, where a raw pointer would be left
    // dangling.
    engine::Ref<ServicesInitializer> second = env.world().CreateGameObject("Again")->AddComponent<ServicesInitializer>();
    // Gives the destruction of the surplus component a frame to take effect.
    env.Frame();
    EXPECT_EQ(ServicesInitializer::Instance(), first);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(registry.Services.size(), 1u);
}

TEST_F(InitializerTest, InitializingBeforeInstantiatingFails) {
    auto* init = env.world().CreateGameObject("Services")->AddComponent<ServicesInitializer>();  // no settings
    // Without settings nothing was instantiated, so the call answers FAILED at once. The registry
    // still reads NOT_STARTED, so the refused call did not count as a run.
    EXPECT_EQ(init->InitializeServices().Result(), ServicesLocatorStatus::FAILED);
    EXPECT_EQ(Errors("Services are not yet instantiated, please call InstantiateServices method first!"), 1u);
    EXPECT_EQ(Errors("Config not found at QuorimServices/Core/ServicesManager. Please create one."), 1u);
    EXPECT_EQ(registry.Status, ServicesLocatorStatus::NOT_STARTED);
}

TEST_F(InitializerTest, ASettingsFileWithoutTheServiceListStopsAtInstantiating) {
    const struct {
        const char* settings;
        bool listed;
    } cases[] = {{"{}", false}, {R"({"initializeServicesOnCreate": false})", false}, {R"({"registeredServices": []})", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        registry.ResetForTests();
        env.log().Clear();
        resources.Write("QuorimServices/Core/ServicesManager", c.settings);
        engine::Resources::UnloadAll();
        auto* init = env.world().CreateGameObject("Services")->AddComponent<ServicesInitializer>();
        // A missing list is an error and leaves the registry stuck at INSTANTIATING. An empty list
        // is valid: there is nothing to start, and since the run begins by default it reaches
        // INITIALIZED straight away.
        EXPECT_EQ(registry.Status, c.listed ? ServicesLocatorStatus::INITIALIZED : ServicesLocatorStatus::INSTANTIATING);
        EXPECT_TRUE(registry.Services.empty());
        EXPECT_EQ(Errors("There are no services in the list of registered services. Make sure that you have created the "
                         "ServicesInitializerSettings properly."),
                  c.listed ? 0u : 1u);
        engine::Object::DestroyImmediate(init->gameObject());
    }
}

// 12 services that each take 1 s: the device decides whether they run one at a time or 8 at once.
TEST_F(InitializerTest, DeviceGateDecidesBetweenSequentialAndParallelRuns) {
    struct Case {
        int cores;
        float ram;
        int maxRunning;
        double seconds;  // virtual time the run takes
        const char* details;
    };
    // Eight at once means eight services in the first second and the other four in the next, so 2
    // s in place of 12. Both figures must be high enough: 7 cores fall back despite ample memory,
    // and 4095 falls back despite 8 cores.
    const Case cases[] = {
        {8, 4096, 8, 2, "Success: parallel"},
        {16, 16384, 8, 2, "Success: parallel"},
        {7, 8192, 1, 12, "Success: fallback to ordered"},
        {8, 4095, 1, 12, "Success: fallback to ordered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details + std::to_string(c.cores));
        registry.ResetForTests();
        // maxRunning is a highest value, so one left from a parallel case would spoil the count of
        // an ordered one.
        Log() = ServiceLog{};
        analytics->sent.clear();
        analytics->type = &rt::TypeOf<Svc<11>>();  // the analytics hub, ready at once
        SystemPerformance::SetFixed(c.cores, c.ram);
        std::vector<std::string> names{NameOf<Svc<11>>(), NameOf<InteractiveSvc<0>>()};
        // The hub, one interactive service and these eleven make 13 names, of which 12 take a
        // second.
        for (int i = 0; i < 11; ++i) names.push_back("Quorim.Tests.Svc" + std::to_string(i));
        for (const auto& name : names) Script(name, ServiceScript().Delay(1000));
        // Must follow the loop, which has just given the hub the same one-second delay as the
        // others.
        Script(NameOf<Svc<11>>(), ServiceScript());
        auto* init = Start(names, {.timeout = -1});
        auto run = init->InitializeServices();
        // Stops a millisecond short, so the two checks around the next step pin the run to the
        // expected length from both sides.
        Advance(c.seconds - 0.001);
        EXPECT_FALSE(run.IsCompleted());
        Advance(0.001);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.Result(), ServicesLocatorStatus::INITIALIZED);
        EXPECT_EQ(Log().maxRunning, c.maxRunning);
        const auto* global = analytics->Find(ServicesInitializer::SERVICES_INITIALIZATION_COMPLETE);
        ASSERT_NE(global, nullptr);
        EXPECT_EQ(global->params[3], (std::pair<std::string, rt::Value>("details", c.details)));
        engine::Object::DestroyImmediate(init->gameObject());
    }
}

TEST_F(InitializerTest, ParallelRunsAtMostEightAtOnceAndOneWaitingOnTheUser) {
    StrongDevice();
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        // The first 16 characters are "Quorim.Tests.Svc", and the loop number completes the name.
        names.push_back(NameOf<Svc<0>>().substr(0, 16) + std::to_string(i));
        // Delays from 500 to 1600 ms make services finish one after another, so permits are handed
        // on singly and not in whole waves.
        Script(names.back(), ServiceScript().Delay(500 + 100 * i));
    }
    for (int i = 0; i < 3; ++i) {
        names.push_back("Quorim.Tests.InteractiveSvc" + std::to_string(i));
        Script(names.back(), ServiceScript().Delay(300));
    }
    // A service behind a failed dependency never takes a permit.
    Script(NameOf<Svc<10>>(), ServiceScript().Returns(ServiceStatus::FAILURE));
    // This script and the one above replace those set in the loop. Svc10 fails without a delay,
    // and Svc9, which needs it, is not started.
    Script(NameOf<Svc<9>>(), ServiceScript().Needs({&rt::TypeOf<Svc<10>>()}));
    auto* init = Start(names);
    // The run already began in Start, so this call joins it and gives its task.
    auto run = init->InitializeServices();
    Advance(30);
    ASSERT_TRUE(run.IsCompleted());
    // One failure and one blocked service do not fail the run, because failIfOneServiceFails is
    // off by default.
    EXPECT_EQ(run.Result(), ServicesLocatorStatus::INITIALIZED);
    EXPECT_EQ(Log().maxRunning, 8);
    EXPECT_EQ(Log().maxInteractiveRunning, 1);
    // A blocked service keeps NOT_STARTED, which tells it apart from one that ran and failed.
    EXPECT_EQ(StatusOf(rt::TypeOf<Svc<9>>()), ServiceStatus::NOT_STARTED);
    EXPECT_EQ(Errors("Quorim.Tests.Svc10 failed initializing so we are failing the initialization of Quorim.Tests.Svc9 too "
                     "because it depends on it..."),
              1u);
}

TEST_F(InitializerTest, GateGivesBackPermitsOnceAndOnlyThoseTaken) {
    // Room for two services in all, of which one may be interactive.
    PrewaitContext gate(2);
    auto a = std::make_shared<ServiceWrapper>(rt::TypeOf<InteractiveSvc<0>>(), std::make_shared<InteractiveSvc<0>>());
    auto b = std::make_shared<ServiceWrapper>(rt::TypeOf<InteractiveSvc<1>>(), std::make_shared<InteractiveSvc<1>>());
    auto never = std::make_shared<ServiceWrapper>(rt::TypeOf<Svc<0>>(), std::make_shared<Svc<0>>());
    // a takes a capacity permit and the interactive one. b takes the second capacity permit and
    // then has to wait, which leaves the capacity at 0.
    auto passA = gate.GetPrewaitTask(*a);
    auto passB = gate.GetPrewaitTask(*b);
    EXPECT_TRUE(passA.IsCompleted());
    EXPECT_FALSE(passB.IsCompleted());  // holds a capacity permit, waits for the interactive one
    EXPECT_EQ(gate.capacity().CurrentCount(), 0);
    // Known to the gate but never let through, so it holds no permit that its result could give
    // back.
    gate.EnsureServiceRegistered(*never);
    EXPECT_TRUE(gate.TrySetInitResult(*never, false));  // never passed: gives back nothing
    EXPECT_EQ(gate.capacity().CurrentCount(), 0);
    // Gives back both permits of a: b takes the interactive one at once and so passes, and the
    // capacity goes from 0 to 1. If the second hand-in below released again, the count would read
    // 2 and a ninth service could slip into a run of eight.
    EXPECT_TRUE(gate.TrySetInitResult(*a, true));
    EXPECT_TRUE(passB.IsCompleted());
    EXPECT_TRUE(gate.TrySetInitResult(*a, true));  // a second hand-in changes nothing
    EXPECT_EQ(gate.capacity().CurrentCount(), 1);
    EXPECT_TRUE(gate.TrySetInitResult(*b, true));
    EXPECT_EQ(gate.capacity().CurrentCount(), 2);
    EXPECT_EQ(gate.interactive().CurrentCount(), 1);
    // Reset makes the gate forget its services, so a result for a is now refused with false, where
    // before even a repeated one was accepted.
    gate.Reset();
    EXPECT_FALSE(gate.TrySetInitResult(*a, true));
}

TEST_F(InitializerTest, TimedOutServiceFailsTheRunOnlyWhenAskedTo) {
    for (bool failIfOne : {false, true}) {
        SCOPED_TRACE(failIfOne);
        registry.ResetForTests();
        // Handlers of the previous round hold references to its own failed counter, which no
        // longer exists, so they must be removed before another event is raised.
        ServicesManagerEvents::ClearForTests();
        env.log().Clear();
        Log() = ServiceLog{};
        // The service does not answer until the test sets its result, so the time-out is what ends
        // it.
        Script(NameOf<Svc<1>>(), ServiceScript().Manual());
        int failed = 0;
        ServicesManagerEvents::OnServicesInitializationFailed().Add(ServiceEventHandler(&failed, "n", [&] { ++failed; }));
        auto* init = Start({NameOf<Svc<0>>(), NameOf<Svc<1>>(), NameOf<Svc<2>>()}, {.timeout = 2, .failIfOneServiceFails = failIfOne});
        auto run = init->InitializeServices();
        Advance(2);
        ASSERT_TRUE(run.IsCompleted());
        // The same time-out gives two outcomes: the service is marked FAILURE in both rounds, but
        // the run fails, and raises its event, only with failIfOneServiceFails on.
        EXPECT_EQ(run.Result(), failIfOne ? ServicesLocatorStatus::FAILED : ServicesLocatorStatus::INITIALIZED);
        EXPECT_EQ(failed, failIfOne ? 1 : 0);
        EXPECT_EQ(StatusOf(rt::TypeOf<Svc<1>>()), ServiceStatus::FAILURE);
        EXPECT_EQ(StatusOf(rt::TypeOf<Svc<2>>()), ServiceStatus::SUCCESS);  // the run went on
        EXPECT_EQ(Errors("Service error: Failed to Init service of type Quorim.Tests.Svc1. Timeout"), 1u);
        EXPECT_NE(ServicesInitializer::GetInitializationError().find("\nFailed services : \nQuorim.Tests.Svc1 : Timeout\n"),
                  std::string::npos);
        Log().manual["Svc1"].SetResult(ServiceInitializationResponse::Success());  // too late
        // The late success must not overwrite the failure that the run has already counted.
        EXPECT_EQ(StatusOf(rt::TypeOf<Svc<1>>()), ServiceStatus::FAILURE);
        engine::Object::DestroyImmediate(init->gameObject());
    }
}

TEST_F(InitializerTest, DependencyCycleFailsItsServicesAndTheRunEnds) {
    // Svc1 and Svc2 need each other, Svc3 needs the cycle without being part of it, and Svc5 needs
    // itself. Svc4 is the only one free to start.
    Script(NameOf<Svc<1>>(), ServiceScript().Needs({&rt::TypeOf<Svc<2>>()}));
    Script(NameOf<Svc<2>>(), ServiceScript().Needs({&rt::TypeOf<Svc<1>>()}));
    Script(NameOf<Svc<3>>(), ServiceScript().Needs({&rt::TypeOf<Svc<1>>()}));
    Script(NameOf<Svc<5>>(), ServiceScript().Needs({&rt::TypeOf<Svc<5>>()}));
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel);
        registry.ResetForTests();
        env.log().Clear();
        // Clears just the list of starts, because replacing the whole log would also drop the
        // scripts set above the loop.
        Log().started.clear();
        // The figures stay in force afterwards, so the parallel round has to come last.
        if (parallel) StrongDevice();
        auto* init = Start({NameOf<Svc<3>>(), NameOf<Svc<1>>(), NameOf<Svc<2>>(), NameOf<Svc<4>>(), NameOf<Svc<5>>()},
                           {.initialize = false});
        // Taken before the run. A service that can't start must still end the waits on it, here
        // with NOT_STARTED, or the waiting code would hang for good.
        auto waitOnCycle = registry.WaitForService<Svc<1>>();
        auto run = init->InitializeServices();
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.Result(), ServicesLocatorStatus::INITIALIZED);
        EXPECT_EQ(Log().started, (std::vector<std::string>{"Svc4"}));
        for (const rt::TypeInfo* t : {&rt::TypeOf<Svc<1>>(), &rt::TypeOf<Svc<2>>(), &rt::TypeOf<Svc<3>>(), &rt::TypeOf<Svc<5>>()})
            EXPECT_EQ(StatusOf(*t), ServiceStatus::NOT_STARTED);
        // Reported once, although Svc3 leads into the same cycle. The text starts and ends with
        // the same name to show where it closes.
        EXPECT_EQ(Errors("Service error: Dependency cycle between services: Quorim.Tests.Svc1 -> Quorim.Tests.Svc2 -> "
                         "Quorim.Tests.Svc1."),
                  1u);
        EXPECT_EQ(Errors("Service error: Dependency cycle between services: Quorim.Tests.Svc5 -> Quorim.Tests.Svc5."), 1u);
        ASSERT_TRUE(waitOnCycle.IsCompleted());
        EXPECT_EQ(waitOnCycle.Result(), ServiceStatus::NOT_STARTED);
        // Services that did not start are listed as pending, not failed, in the order of the
        // settings. Svc4 succeeded and is left out.
        EXPECT_EQ(ServicesInitializer::GetInitializationError(),
                  "\nPending services : \nQuorim.Tests.Svc3\nQuorim.Tests.Svc1\nQuorim.Tests.Svc2\nQuorim.Tests.Svc5\n");
        engine::Object::DestroyImmediate(init->gameObject());
    }
}

TEST_F(InitializerTest, MissingDependencyKeepsTheServiceFromStartingAndEndsItsWaits) {
    // Svc7 is a known type but is not in the list given to Start, so the registry has no record of
    // it.
    Script(NameOf<Svc<1>>(), ServiceScript().Needs({&rt::TypeOf<Svc<7>>()}));
    auto* init = Start({NameOf<Svc<1>>(), NameOf<Svc<2>>()}, {.initialize = false});
    auto wait = registry.WaitForService<Svc<1>>();
    auto run = init->InitializeServices();
    EXPECT_EQ(run.Result(), ServicesLocatorStatus::INITIALIZED);
    EXPECT_EQ(wait.Result(), ServiceStatus::NOT_STARTED);
    EXPECT_EQ(Errors("Service warning: Could not find the type Quorim.Tests.Svc7 in the services map and it's a dependency of "
                     "Quorim.Tests.Svc1..."),
              2u);  // once while ordering, once when it would start
    // No analytics type is set in this test, so the run ends without a hub to report to. That is
    // logged and does not change the result.
    EXPECT_EQ(Errors("Initialization succeeded but we cannot access the Analytics Center... That's weird."), 1u);
}

TEST_F(InitializerTest, ReportsToAnalyticsAndGivesParametersBack) {
    analytics->type = &rt::TypeOf<Svc<11>>();
    Script(NameOf<Svc<11>>(), ServiceScript().Delay(300));  // the hub itself is slow: the reports wait for it
    Script(NameOf<Svc<1>>(), ServiceScript().Returns(ServiceStatus::FAILURE));
    Script(NameOf<Svc<2>>(), ServiceScript().Delay(50));  // quick: not reported
    auto* init = Start({NameOf<Svc<11>>(), NameOf<Svc<1>>(), NameOf<Svc<2>>(), NameOf<SensitiveSvc<0>>()});
    auto run = init->InitializeServices();
    Advance(1);
    ASSERT_EQ(run.Result(), ServicesLocatorStatus::INITIALIZED);

    std::vector<std::string> names;
    for (const auto& s : analytics->sent) names.push_back(s.name + ":" + s.params[0].second.ToString());
    // Svc2 is left out as a quick success. Svc1 is just as quick but is reported because it
    // failed, and SensitiveSvc0 is reported although it has no delay at all. The total is 300 ms
    // for the hub plus 50 for Svc2, or 0.35 s.
    EXPECT_EQ(names, (std::vector<std::string>{"single_service_initialization_complete:Quorim.Tests.Svc11",
                                               "single_service_initialization_complete:Quorim.Tests.Svc1",
                                               "single_service_initialization_complete:Quorim.Tests.SensitiveSvc0",
                                               "all_services_initialization_complete:0.35"}));
    const auto* failure = analytics->Find(ServicesInitializer::SERVICE_INITIALIZATION_COMPLETE, NameOf<Svc<1>>());
    ASSERT_NE(failure, nullptr);
    // The duration counts from the start of the run: the services go one by one, so Svc1 waited
    // 0.3 s for the hub. The service_duration covers its own work only, which took no time.
    const AnalyticsParams expected{{"item_id", "Quorim.Tests.Svc1"}, {"status", "failure"}, {"duration", 0.3f},
                                   {"service_duration", 0.0f},      {"user_int_duration", ""}, {"is_sensitive_service", false},
                                   {"details", rt::Value()},        {"index", 1},             {"retry_count", 0}};
    EXPECT_EQ(failure->params, expected);
    // Three single reports and the one for the whole run each took a list.
    EXPECT_EQ(analytics->taken, 4);
    EXPECT_EQ(analytics->returned, analytics->taken);  // every parameter list went back to the pool
}

TEST_F(InitializerTest, ResetReturnsEveryServiceToNotStartedAndCountsTheRetry) {
    analytics->type = &rt::TypeOf<Svc<11>>();
    Script(NameOf<Svc<1>>(), ServiceScript().Returns(ServiceStatus::FAILURE));
    auto* init = Start({NameOf<Svc<11>>(), NameOf<Svc<1>>(), NameOf<Svc<2>>()});
    ASSERT_EQ(init->InitializeServices().Result(), ServicesLocatorStatus::INITIALIZED);
    int resets = 0, newSessions = 0;
    ServicesManagerEvents::OnServicesReset().Add(ServiceEventHandler(&resets, "n", [&] { ++resets; }));
    ServicesManagerEvents::OnForceNewSession().Add(ServiceEventHandler(&newSessions, "n", [&] { ++newSessions; }));

    // With no types named and ALSO_FAILED, this resets the one service that failed and leaves the
    // successful ones alone.
    init->ResetServices({}, RESET_MODE::ALSO_FAILED, false);
    EXPECT_EQ(Log().resets, (std::map<std::string, int>{{"Svc1", 1}}));
    // Resets the successful services too, so Svc1 reaches 2 while the others stand at 1. It raises
    // the reset event a second time, and of the two calls it is the one that asks for a new
    // session.
    init->ResetAllServices();
    EXPECT_EQ(Log().resets, (std::map<std::string, int>{{"Svc1", 2}, {"Svc11", 1}, {"Svc2", 1}}));
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(newSessions, 1);
    EXPECT_EQ(registry.Status, ServicesLocatorStatus::INSTANTIATED);
    EXPECT_EQ(registry.InitProgress, 0.0f);
    // Each of the two resets counts as a retry, and the report of the next run carries the number.
    EXPECT_EQ(init->stats().RetryCount, 2);
    for (const auto& record : registry.Services) EXPECT_EQ(record->status(), ServiceStatus::NOT_STARTED);
    EXPECT_NE(analytics->Find("services manager reset"), nullptr);

    // Without this, Find could return the report of the first run, whose retry count is lower.
    analytics->sent.clear();
    ASSERT_EQ(init->InitializeServices().Result(), ServicesLocatorStatus::INITIALIZED);  // a new run
    const auto* global = analytics->Find(ServicesInitializer::SERVICES_INITIALIZATION_COMPLETE);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->params.back(), (std::pair<std::string, rt::Value>("retry_count", 2)));
}

TEST_F(InitializerTest, ConcurrentCallsJoinOneRun) {
    Script(NameOf<Svc<0>>(), ServiceScript().Delay(200));
    // Creation does not start the run here, so the first call below is the one that begins it and
    // the second finds it under way.
    auto* init = Start({NameOf<Svc<0>>()}, {.initialize = false});
    auto first = init->InitializeServices();
    auto second = init->InitializeServices();
    EXPECT_EQ(registry.Status, ServicesLocatorStatus::INITIALIZING);
    AdvanceMs(200);
    EXPECT_EQ(first.Result(), ServicesLocatorStatus::INITIALIZED);
    EXPECT_EQ(second.Result(), ServicesLocatorStatus::INITIALIZED);
    // Both callers got a result, yet the service was started once.
    EXPECT_EQ(Log().initCalls["Svc0"], 1);
}

TEST_F(InitializerTest, DeviceFiguresAreReadOnceFromTheEngine) {
    engine::DeviceSnapshot device;
    device.processorCount = 12;
    device.systemMemorySize = 6144;
    engine::DeviceInfo::SetForTests(device);
    // Drops the current controller, so the next use makes a new one from the figures set just
    // above. Those figures, 12 cores and 6144, also meet the limits for a parallel run.
    SystemPerformance::SetController(nullptr);
    EXPECT_EQ(SystemPerformance::Controller().CoreNumber(), 12);
    EXPECT_EQ(SystemPerformance::Controller().TotalRam(), 6144.0f);
    EXPECT_TRUE(ServicesInitializer::CanRunParallelInitialization());
    device.processorCount = 2;
    engine::DeviceInfo::SetForTests(device);
    EXPECT_EQ(SystemPerformance::Controller().CoreNumber(), 12);  // read when the controller was made
    // The device figures are shared by the whole process, so the made-up ones are taken back for
    // later tests.
    engine::DeviceInfo::Reset();
}

TEST_F(InitializerTest, DebugEditorIsAbsentAndItsMarksAreInert) {
    // The checks below hold only for a build without the in-game editor, so the test stops here if
    // there is one.
    ASSERT_FALSE(InGameEditor::IsAvailable);
    Start({NameOf<Svc<0>>()});
    EXPECT_EQ(engine::GameObject::Find("ServicesInitializerDebug"), nullptr);

    // The attributes can still be read through reflection even though no editor is there to use
    // them.
    const rt::TypeInfo& debug = rt::TypeOf<ServicesInitializerDebug>();
    EXPECT_NE(debug.GetAttribute<ExposeClassAttribute>(), nullptr);
    const rt::MethodInfo* log = debug.GetMethod("LogInitTimelineJson", rt::BindingFlags::Instance | rt::BindingFlags::Public);
    ASSERT_NE(log, nullptr);
    EXPECT_NE(log->GetAttribute<ExposeMethodAttribute>(), nullptr);
    const ExposeFieldAttribute field;
    // The default range covers every finite float, so a field without limits of its own is not
    // restricted. The lower end is -FLT_MAX because FLT_MIN is the smallest normal positive value,
    // not the most negative one.
    EXPECT_EQ(field.Min, -FLT_MAX);
    EXPECT_EQ(field.Max, FLT_MAX);
    EXPECT_EQ(field.ShifterValue, 1.0f);
    EXPECT_FALSE(field.GroupName.has_value());

    // Made by hand, the panel keeps the last timeline of a run.
    auto* panel = env.world().CreateGameObject("Panel")->AddComponent<ServicesInitializerDebug>();
    // The run begun by Start was over before the panel existed. Without the reset,
    // InitializeServices would answer from that finished run and the panel would have no timeline
    // to keep.
    ServicesInitializer::Instance()->ResetAllServices();
    ASSERT_EQ(ServicesInitializer::Instance()->InitializeServices().Result(), ServicesLocatorStatus::INITIALIZED);
    ASSERT_EQ(panel->lastTimeline().entries.size(), 1u);
    EXPECT_EQ(panel->lastTimeline().entries[0].name, "Svc0");
    // The timeline goes to the log as JSON, which is where the check below looks for the service's
    // name.
    panel->LogInitTimelineJson();
    EXPECT_TRUE(env.log().Contains("\"name\": \"Svc0\""));
}

}  // namespace
}  // namespace Quorim::Tests
