// The analytics hub: one event through ten context setters with the gate open, and a burst of
// events queued while the gate is closed and then released (cost per event at two queue sizes;
// storing and removing a record are one append each, so the cost per event should not grow with
// it), and one event per frame with 1,000, 10,000 and 100,000 records pending (flat as well).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analytics/analytics_types.h"
#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "platform/runtime/thread_pool.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/virtual_time.h"

namespace {

using namespace Quorim;
using namespace Quorim::Analytics;

// A store in a fresh folder, and a hub whose registry is still starting.
struct Bench {
    test_support::TempDataFolder folder;
    testsupport::VirtualTime time;
    engine::World world;
    DataCacheLocalNS::DataCacheLocal store;
    std::unique_ptr<AnalyticsService> hub;
    long delivered = 0;

    Bench() {
        RegisterAnalyticsTypes();
        engine::Preferences::Reload();
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        store.AsyncInit();
        NewHub();
    }
    ~Bench() {
        hub.reset();
        time.Pump();
        rt::Pool().WaitIdle();
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
    }
    void NewHub() {
        hub.reset();
        ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZING;
        hub = std::make_unique<AnalyticsService>();
        hub->UseDataCache(&store);
        hub->OnEvent.Add([this](const auto&) { ++delivered; });
        hub->AsyncInit();
    }
    void OpenGate() {
        ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZED;
        ServicesManagerEvents::InvokeOnServicesInitialized();
        time.Pump();
    }
    void Send(int i) {
        auto dict = AnalyticsService::ParamDictPool().GetOne();
        dict->insert_or_assign("level", i);
        dict->insert_or_assign("mode", "classic");
        hub->SendEvent("Level Complete", 1, dict.get());
        AnalyticsService::ParamDictPool().ReturnOne(std::move(dict));
    }
};

void BM_SendEventTenSettersGateOpen(benchmark::State& state) {
    Bench b;
    for (int s = 0; s < 10; ++s) {
        const std::string key = "Setter" + std::to_string(s);
        b.hub->AddEventContextSetter(key, [key](AnalyticsObject& r) {
            Analytics::ParametersListExtensions::AddParameter(r.Parameters, key, 42, MODE::KEEP_NEW);
        });
    }
    b.OpenGate();
    int i = 0;
    for (auto _ : state) {
        b.Send(++i);
        if ((i & 63) == 0) b.time.Pump();  // the frame loop's turn: the gathered queue save
    }
    b.time.Pump();
    if (b.delivered < i) state.SkipWithError("events not delivered");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendEventTenSettersGateOpen);

// Sends N events with the gate closed, then releases them; the counter is the cost per event.
void BM_QueuedThenReleased(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.NewHub();
        b.delivered = 0;
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) b.Send(i);
        b.time.Pump();
        b.OpenGate();
        if (b.delivered < n) state.SkipWithError("events not delivered");
    }
    state.counters["s_per_event"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QueuedThenReleased)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// N records wait in the stored queue (focus is lost); each iteration is one frame that sends one
// more event and runs the frame's queue save. The cost per event should not grow with N.
void BM_EventWithPending(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bench b;
    b.OpenGate();
    b.hub->OnFocusChanged(false);
    for (int i = 0; i < n; ++i) b.Send(i);
    b.time.Pump();
    int i = n;
    for (auto _ : state) {
        b.Send(++i);
        b.time.Pump();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventWithPending)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
