// The service registry: records, lookups, waits, the time-out clock and the registry events.
#include <gtest/gtest.h>

#include "registry_fakes.h"

namespace Quorim::Tests {
namespace {

using Ptr = ServiceInitializationResponse::Ptr;

// Joins the test base with the shared fakes. Fakes are steered from outside: a test puts a script
// in the fakes' log under the type's name, and the fake of that type acts on it.
class RegistryTest : public testing::Test, public ServicesFixture {
protected:
    // Stores the script before the service object exists, then puts a new record in the registry.
    // Nothing starts here; a test calls InitializeService on the returned record when it wants the
    // run to begin.
    template <class T>
    std::shared_ptr<ServiceWrapper> Register(ServiceScript script = {}) {
        Log().scripts[NameOf<T>()] = std::move(script);
        auto record = std::make_shared<ServiceWrapper>(rt::TypeOf<T>(), std::make_shared<T>());
        ServicesManager::Instance().RegisterService(rt::TypeOf<T>(), record);
        return record;
    }
    // Completes the open task of a service scripted with Manual(). The key is the short name,
    // "Svc0", while log lines carry the full "Quorim.Tests.Svc0".
    static void Finish(const std::string& simpleName, ServiceStatus status = ServiceStatus::SUCCESS) {
        Log().manual[simpleName].SetResult(std::make_shared<const ServiceInitializationResponse>(status));
    }
    // Bound to the one shared instance, so records stay from one loop pass to the next. Loops that
    // register the same type again call ResetForTests first.
    ServicesManager& registry = ServicesManager::Instance();
};

TEST_F(RegistryTest, GetServiceHandsOutOnlyServicesThatInitializedWithSuccess) {
    // The manual script holds the task open until Finish, which makes IN_PROGRESS visible between
    // the two.
    auto record = Register<Svc<0>>(ServiceScript().Manual());
    const std::string line = "[ServicesManager] Failed to get service 'Quorim.Tests.Svc0', it's not initialized yet!";

    EXPECT_EQ(registry.GetService<Svc<0>>(), nullptr);  // NOT_STARTED
    record->InitializeService(-1);
    EXPECT_EQ(record->status(), ServiceStatus::IN_PROGRESS);
    EXPECT_EQ(registry.GetService<Svc<0>>(), nullptr);
    // One line for the lookup before the start and one for the lookup during it; both states give
    // the same text.
    EXPECT_EQ(env.log().Messages(engine::LogType::Error), (std::vector<std::string>{line, line}));
    // With true the lookup skips the success check and hands out the instance while it is still
    // initializing.
    EXPECT_EQ(registry.GetService<Svc<0>>(true), record->instance());

    Finish("Svc0");
    // Drops the two expected errors so that the count below covers only the lookup after success.
    env.log().Clear();
    EXPECT_EQ(registry.GetService<Svc<0>>(), record->instance());
    EXPECT_EQ(env.log().Count(engine::LogType::Error), 0u);
}

TEST_F(RegistryTest, LookupsOfUnknownTypesLogAndYieldNothing) {
    // Nothing is registered yet, and this message differs from the one for an unknown type in a
    // filled registry.
    EXPECT_EQ(registry.GetServiceStatus<Svc<1>>(), ServiceStatus::UNKNOWN);
    EXPECT_EQ(env.log().Messages(engine::LogType::Error),
              (std::vector<std::string>{"[ServicesManager] Failed to get service 'Quorim.Tests.Svc1' status, ServicesManager is "
                                        "not yet ready to provide services' statuses."}));
    // Svc1 is left out on purpose: the registry now has entries, but not the one asked for.
    Register<Svc<0>>();
    Register<Svc<2>>();
    env.log().Clear();

    EXPECT_EQ(registry.GetService<Svc<1>>(), nullptr);
    // One failed lookup logs three errors in this order: the unknown type, the list of registered
    // types as a single multi-line message, and the general failure line.
    EXPECT_EQ(env.log().Messages(engine::LogType::Error),
              (std::vector<std::string>{"[ServicesManager] Type 'Quorim.Tests.Svc1' is not a service.",
                                        "[ServicesManager] Available services are : \nQuorim.Tests.Svc0\nQuorim.Tests.Svc2",
                                        "[ServicesManager] Failed to get service 'Quorim.Tests.Svc1', it's not initialized yet!"}));
    env.log().Clear();
    // The true argument also silences the lookup: still a null result, but none of the three
    // errors.
    EXPECT_EQ(registry.GetService<Svc<1>>(true), nullptr);
    EXPECT_EQ(env.log().Count(engine::LogType::Error), 0u);

    auto wait = registry.WaitForService<Svc<1>>();
    // A wait for an unregistered type has nothing that could end it later, so it must come back
    // completed instead of hanging.
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.Result(), ServiceStatus::UNKNOWN);
    // The call names a type that is already registered and passes a null record. It throws, and
    // the count below shows that the two earlier entries stay.
    EXPECT_THROW(registry.RegisterService(rt::TypeOf<Svc<0>>(), nullptr), rt::ArgumentException);
    EXPECT_EQ(registry.Services.size(), 2u);
}

TEST_F(RegistryTest, OutcomesOfOneInitialization) {
    // One row per way an initialization can end. A failure the service reports itself has no
    // details and no error line; an exception has both.
    struct Case {
        const char* label;
        ServiceScript script;
        ServiceStatus status;
        std::optional<std::string> details;
        const char* errorLine;  // empty: none
    };
    // Throws() fails inside the initialize call, Faults() only through the task after its 50 ms
    // delay. Both must end as FAILURE with the exception's text as details.
    const Case cases[] = {
        {"success", {}, ServiceStatus::SUCCESS, std::nullopt, ""},
        {"failure", ServiceScript().Returns(ServiceStatus::FAILURE), ServiceStatus::FAILURE, std::nullopt, ""},
        {"throws", ServiceScript().Throws(), ServiceStatus::FAILURE, "init exploded",
         "[ServicesManager] Service had an uncaught error: Quorim.Tests.Svc0 - init exploded"},
        {"faults later", ServiceScript().Delay(50).Faults(), ServiceStatus::FAILURE, "task exploded",
         "[ServicesManager] Service had an uncaught error: Quorim.Tests.Svc0 - task exploded"},
        // An already completed task wins over a time-out of 0.
        {"done at once, time-out 0", {}, ServiceStatus::SUCCESS, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Svc0 is registered anew on each pass, and the log counts below must belong to this pass
        // alone.
        registry.ResetForTests();
        env.log().Clear();
        auto record = Register<Svc<0>>(c.script);
        // The time-out hangs on the label: a label containing "time-out 0" gives 0, all others 5.
        // Rewording that label would quietly turn its row into a second plain success case.
        auto done = record->InitializeService(std::string(c.label).find("time-out 0") != std::string::npos ? 0 : 5);
        // 100 ms is enough for the 50 ms delay and far below the 5 s limit, so no row can end by
        // timing out.
        AdvanceMs(100);
        ASSERT_TRUE(done.IsCompleted());
        EXPECT_EQ(done.Result()->status, c.status);
        EXPECT_EQ(done.Result()->details, c.details);
        EXPECT_EQ(record->status(), c.status);
        EXPECT_EQ(record->Stats.name, "Svc0");
        // Equal times are allowed, since a service may finish at the moment it starts.
        EXPECT_GE(record->initEndTime(), record->initStartTime());
        // An empty text has the terminator as its first character, so this is false for rows
        // without an error. The other rows need exactly one error line and one exception entry.
        if (*c.errorLine) {
            EXPECT_EQ(Errors(c.errorLine), 1u);
            EXPECT_EQ(env.log().Count(engine::LogType::Exception), 1u);
        } else {
            EXPECT_EQ(env.log().Count(engine::LogType::Error), 0u);
        }
    }
}

TEST_F(RegistryTest, SecondRequestJoinsTheRunningInitialization) {
    auto record = Register<Svc<0>>(ServiceScript().Manual());
    auto first = record->InitializeService(10);
    auto second = record->InitializeService(10);
    Finish("Svc0");
    ASSERT_TRUE(second.IsCompleted());
    // Both callers get the same response, and the call count below shows that the service was
    // started once for the two requests.
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(Log().initCalls["Svc0"], 1);
}

// The 10 s clock counts 100 ms steps only while the application has focus and no user
// interaction is open.
TEST_F(RegistryTest, TimeoutCountsOnlyFocusedStepsOutsideUserInteraction) {
    // None is the control case: it proves that the same stretch of time does end the wait when
    // nothing pauses the clock.
    enum class Pause { None, FocusLost, Interaction };
    for (Pause pause : {Pause::None, Pause::FocusLost, Pause::Interaction}) {
        SCOPED_TRACE(static_cast<int>(pause));
        registry.ResetForTests();
        env.log().Clear();
        // A fresh log drops the call counts and the already completed manual task of the pass
        // before; the count of one at the end of the loop relies on it.
        Log() = ServiceLog{};
        auto record = Register<InteractiveSvc<0>>(ServiceScript().Manual());
        // The record gives out its service through a base type, and the interaction calls exist
        // only on the concrete one.
        auto* service = dynamic_cast<InteractiveSvc<0>*>(record->instance());
        auto done = record->InitializeService(10);

        // Four of the ten seconds are used up before the pause, so a clock that restarted after it
        // would be caught below.
        Advance(4.0);
        if (pause == Pause::FocusLost) env.world().SetFocus(false);
        if (pause == Pause::Interaction) service->BeginInteraction();
        // Without a pause the clock passes 10 s in here, at 4 + 30 = 34 s. With one it stays at 4
        // s.
        Advance(30.0);  // does not count while paused
        env.world().SetFocus(true);
        if (pause == Pause::Interaction) service->EndInteraction();
        if (pause == Pause::None) {
            EXPECT_TRUE(done.IsCompleted());
        } else {
            EXPECT_FALSE(done.IsCompleted());
            // 4.0 + 5.9 = 9.9 s counted, one 100 ms step short of the limit; the next 0.1 s
            // reaches 10.0 and ends the wait.
            Advance(5.9);
            EXPECT_FALSE(done.IsCompleted());
            Advance(0.1);
        }
        ASSERT_TRUE(done.IsCompleted());
        EXPECT_EQ(done.Result(), ServiceInitializationResponse::Timeout());
        EXPECT_EQ(Errors("[ServicesManager] Service error: Init timed out for service of type Quorim.Tests.InteractiveSvc0 "
                         "after $10 seconds."),
                  1u);
        // Only the 30 s between begin and end count as interaction, not the 4 s before or the 6 s
        // after.
        if (pause == Pause::Interaction) {
            EXPECT_FLOAT_EQ(record->userInteractionDuration(), 30.0f);
        }
        EXPECT_FALSE(record->isUserInteractionNow);

        // The service's own task runs on; its late result is not recorded.
        Finish("InteractiveSvc0");
        // Finish reported SUCCESS, yet the record keeps the time-out as its final outcome.
        EXPECT_EQ(record->status(), ServiceStatus::FAILURE);
        EXPECT_EQ(record->initResponse(), ServiceInitializationResponse::Timeout());
        EXPECT_EQ(Log().initCalls["InteractiveSvc0"], 1);
    }
}

TEST_F(RegistryTest, ServiceTimeoutOverrideReplacesTheInitializerTimeout) {
    // The script's -1 beats the 1 passed to InitializeService. Under the caller's limit the wait
    // would have ended long before the 120 s are over.
    auto record = Register<TimeoutSvc<0>>(ServiceScript().Manual().Timeout(-1));
    auto done = record->InitializeService(1);
    Advance(120.0);
    EXPECT_FALSE(done.IsCompleted());  // never timed out
    Finish("TimeoutSvc0");
    EXPECT_EQ(record->status(), ServiceStatus::SUCCESS);
}

TEST_F(RegistryTest, WaitsEndWithTheInitializationOrAtOnce) {
    auto record = Register<Svc<0>>(ServiceScript().Manual());
    auto early = registry.WaitForService<Svc<0>>();  // begun before the start
    rt::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // The token is cancelled before the wait begins, but the wait still runs until the service is
    // done and only then turns into a cancellation.
    auto withToken = registry.WaitForService<Svc<0>>(cancelled.Token());
    // Results come in the order of the types asked for. Svc3 is not registered and yields UNKNOWN
    // without failing the wait for Svc0.
    auto both = registry.WaitForServices({&rt::TypeOf<Svc<0>>(), &rt::TypeOf<Svc<3>>()});
    record->InitializeService(10);
    EXPECT_FALSE(early.IsCompleted());
    Finish("Svc0", ServiceStatus::FAILURE);

    EXPECT_EQ(early.Result(), ServiceStatus::FAILURE);
    EXPECT_TRUE(withToken.IsCanceled());  // the token is looked at once the wait is over
    EXPECT_EQ(both.Result(), (std::vector<ServiceStatus>{ServiceStatus::FAILURE, ServiceStatus::UNKNOWN}));
    // For a finished service the token plays no part: the same cancelled token now gives the
    // status, not a cancellation.
    auto late = registry.WaitForService<Svc<0>>(cancelled.Token());  // finished: at once
    EXPECT_EQ(late.Result(), ServiceStatus::FAILURE);
}

TEST_F(RegistryTest, WaitOnAServiceThatNeverStartsEndsWithNotStarted) {
    auto record = Register<Svc<0>>();
    auto pending = registry.WaitForService<Svc<0>>();
    // The status is set by hand to stand for a run in its middle; no run takes place in this test.
    registry.Status = ServicesLocatorStatus::INSTANTIATED;
    EXPECT_FALSE(pending.IsCompleted());  // a run may still start it

    // Ends the wait without starting the service, so the waiter sees the status as it is,
    // NOT_STARTED.
    record->ReleaseWaiters();  // the run kept it from starting
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_EQ(pending.Result(), ServiceStatus::NOT_STARTED);

    registry.Status = ServicesLocatorStatus::INITIALIZED;  // the run is over
    // With the registry INITIALIZED, a wait for a service that has not started is over at once, as
    // no run is left to start it.
    record->ResetService();
    auto afterRun = registry.WaitForService<Svc<0>>();
    ASSERT_TRUE(afterRun.IsCompleted());
    EXPECT_EQ(afterRun.Result(), ServiceStatus::NOT_STARTED);

    // A reset ends pending waits; the next initialization starts on a fresh completion.
    registry.Status = ServicesLocatorStatus::INSTANTIATED;
    auto beforeReset = registry.WaitForService<Svc<0>>();
    record->ResetService();
    EXPECT_EQ(beforeReset.Result(), ServiceStatus::NOT_STARTED);
    EXPECT_EQ(record->InitializeService(10).Result()->status, ServiceStatus::SUCCESS);
    // The service itself is reset by each of the two ResetService calls above.
    EXPECT_EQ(Log().resets["Svc0"], 2);
}

// Gives handlers an object and a method to refer to, so two handlers built apart can still be
// compared as equal.
struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

TEST_F(RegistryTest, LateSubscribersToStateEventsAreCalledAtOnce) {
    using S = ServicesLocatorStatus;
    struct Case {
        ServicesManagerEvent& (*event)();
        S status;
        bool atOnce;
    };
    // FAILED counts as past instantiation but not as initialized, so it fires the first and third
    // events and leaves the second waiting. Reset and progress keep their subscribers waiting in
    // the states tried here.
    const Case cases[] = {
        {&ServicesManagerEvents::OnServicesInstantiated, S::INSTANTIATING, false},
        {&ServicesManagerEvents::OnServicesInstantiated, S::INSTANTIATED, true},
        {&ServicesManagerEvents::OnServicesInstantiated, S::FAILED, true},
        {&ServicesManagerEvents::OnServicesInitialized, S::INITIALIZED, true},
        {&ServicesManagerEvents::OnServicesInitialized, S::FAILED, false},
        {&ServicesManagerEvents::OnServicesInitializationFailed, S::FAILED, true},
        {&ServicesManagerEvents::OnServicesInitializationFailed, S::INITIALIZED, false},
        {&ServicesManagerEvents::OnServicesReset, S::INITIALIZED, false},
        {&ServicesManagerEvents::OnServicesInitProgress, S::INITIALIZING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // The count checked below must not include a handler that an earlier row left waiting.
        ServicesManagerEvents::ClearForTests();
        registry.Status = c.status;
        Counter counter;
        ServicesManagerEvent& event = c.event();
        event.Add(ServiceEventHandler::Of(&counter, &Counter::Hit));
        EXPECT_EQ(counter.calls, c.atOnce ? 1 : 0);
        // A handler called at once is not kept. For INSTANTIATED that means one call and a count
        // of 0; for INSTANTIATING no call and a count of 1.
        EXPECT_EQ(event.Count(), c.atOnce ? 0u : 1u);
    }
}

TEST_F(RegistryTest, EqualHandlersAreHeldOnceAndRemovable) {
    Counter a, b;
    auto& reset = ServicesManagerEvents::OnServicesReset();
    reset.Add(ServiceEventHandler::Of(&a, &Counter::Hit));
    reset.Add(ServiceEventHandler::Of(&b, &Counter::Hit));
    reset.Add(ServiceEventHandler::Of(&a, &Counter::Hit));  // moves to the end, held once
    int newSessions = 0;
    ServicesManagerEvents::OnForceNewSession().Add(ServiceEventHandler(&newSessions, "count", [&] { ++newSessions; }));

    // Both calls fire the reset event, but only the one with true also asks for a new session,
    // hence 2 and 2 against 1.
    ServicesManagerEvents::InvokeOnServicesReset(false);
    ServicesManagerEvents::InvokeOnServicesReset(true);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 2);
    EXPECT_EQ(newSessions, 1);
    // Removal takes a newly built handler, which matches by object and method. The one Remove is
    // enough although the handler was added twice.
    reset.Remove(ServiceEventHandler::Of(&a, &Counter::Hit));
    ServicesManagerEvents::InvokeOnServicesReset(false);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 3);
}

}  // namespace
}  // namespace Quorim::Tests
