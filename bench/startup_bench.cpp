// Start-up of 50 registered services through the services initializer, sequential (weak device)
// and parallel (8 cores, 4096 MB: up to 8 at once), for services that finish at once and for
// services that each await a 100 ms delay. The delays run on a virtual clock that the benchmark
// loop advances in 100 ms steps, so the wall figures are the initializer's own cost (ordering,
// gate, time-out clocks, events) and the virtual figure is the start-up time a device would see.
// A table with both modes side by side is printed after the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "platform/engine/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/task.h"
#include "platform/runtime/type_registry.h"
#include "services/core/service_contracts.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/initializer/services_initializer.h"
#include "services/logging/drav_logger_settings.h"
#include "services/performance/system_performance.h"
#include "services/services_types.h"

namespace Quorim::Bench {

constexpr int kServices = 50;
int g_delayMs = 0;  // what every service awaits in its start

class BenchServiceBase : public rt::Object, public IService {
public:
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override {
        if (g_delayMs == 0) return rt::FromResult(ServiceInitializationResponse::Success());
        return Delayed(g_delayMs);
    }
    void ResetService() override {}

private:
    static rt::Task<ServiceInitializationResponse::Ptr> Delayed(int ms) {
        co_await rt::Delay(ms);
        co_return ServiceInitializationResponse::Success();
    }
};

template <int N>
class BenchService : public BenchServiceBase {};

std::string Name(int n) { return "Quorim.Bench.Service" + std::to_string(n); }

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterServicesTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Bench");
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (rt::TypeBuilder<BenchService<N>>(m, Name(N), rt::TypeShape::Class).template Implements<IService>().Done(), ...);
    }(std::make_integer_sequence<int, kServices>());

    std::string folder = (std::filesystem::temp_directory_path() / "qr-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    std::filesystem::create_directories(folder + "/QuorimServices/Core");
    std::string list;
    for (int i = 0; i < kServices; ++i) list += (i ? ",\"" : "\"") + Name(i) + "\"";
    std::ofstream(folder + "/QuorimServices/Core/ServicesManager.json") << "{\"registeredServices\":[" << list << "]}";
    engine::Resources::SetRoot(folder);
    engine::Debug::SetConsoleOutput(false);
    Logging::DravLoggerSettings::SetInstance(std::make_shared<Logging::DravLoggerSettings>());
    rt::MainQueue().BindToCurrentThread();
}

struct Figure {
    double wallUs = 0;
    double virtualS = 0;
};
std::map<std::pair<int, bool>, Figure>& Figures() {
    static std::map<std::pair<int, bool>, Figure> figures;
    return figures;
}

void BM_Startup(benchmark::State& state) {
    SetUpOnce();
    g_delayMs = static_cast<int>(state.range(0));
    const bool parallel = state.range(1) != 0;
    if (parallel) {
        SystemPerformance::SetFixed(8, 4096);
    } else {
        SystemPerformance::SetFixed(2, 2048);
    }
    rt::VirtualClock clock;
    rt::ScopedClock scoped(clock);
    double wall = 0, virtualSeconds = 0;
    for (auto _ : state) {
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        const double startVirtual = clock.RealtimeSinceStartup();
        const auto start = std::chrono::steady_clock::now();
        {
            engine::World world;
            world.CreateGameObject("Services")->AddComponent<ServicesInitializer>();  // instantiates and starts the run
            while (ServicesManager::Instance().Status == ServicesLocatorStatus::INITIALIZING) {
                clock.Advance(0.1);
                rt::MainQueue().RunUntilIdle();
            }
            if (!ServicesManager::Instance().IsInitialized()) state.SkipWithError("start-up did not end INITIALIZED");
        }
        wall += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        virtualSeconds = clock.RealtimeSinceStartup() - startVirtual;
    }
    Figure& f = Figures()[{g_delayMs, parallel}];
    f.wallUs = wall / static_cast<double>(state.iterations());
    f.virtualS = virtualSeconds;
    state.counters["virtual_s"] = virtualSeconds;
    SystemPerformance::SetController(nullptr);
}
BENCHMARK(BM_Startup)->ArgNames({"delay_ms", "parallel"})->Args({0, 0})->Args({0, 1})->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMicrosecond);

}  // namespace Quorim::Bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using Quorim::Bench::Figures;
    std::printf("\nStart-up of 50 services      %26s  %26s\n", "sequential", "parallel (8 at once)");
    for (int delay : {0, 100}) {
        const auto s = Figures()[{delay, false}];
        const auto p = Figures()[{delay, true}];
        std::printf("%-28s %10.1f us wall %6.2f s virt  %10.1f us wall %6.2f s virt\n",
                    delay ? "each awaits 100 ms" : "each finishes at once", s.wallUs, s.virtualS, p.wallUs, p.virtualS);
    }
    return 0;
}
