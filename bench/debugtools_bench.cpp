// The debug editor under load. The member tree of 10,000 exposed members (1,000 live instances of
// a class with ten exposed fields: groups, instance rows and each member's command key), beside
// the same nested texts built with std::map; and the console capturing 100,000 log lines from 4
// threads (lines per second; the benchmark fails when a line is lost), beside 4 threads appending
// the same texts to one mutex-guarded std::vector.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "debugtools/commands/auto_completer.h"
#include "debugtools/console/log_system.h"
#include "debugtools/debugtools_types.h"
#include "foundation/foundation_types.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/widget_types.h"
#include "platform/engine/world.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_attributes.h"

namespace {

using namespace Quorim;
using namespace Quorim::InGame::Editor;

class TenFields : public engine::Behaviour {
public:
    int f0 = 0, f1 = 1, f2 = 2, f3 = 3, f4 = 4, f5 = 5, f6 = 6, f7 = 7, f8 = 8, f9 = 9;
};

void Register() {
    engine::RegisterEngineTypes();
    engine::RegisterWidgetTypes();
    RegisterFoundationTypes();
    RegisterDebugToolsTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Bench.Editor");
    auto mark = [] { return std::make_shared<ExposeFieldAttribute>(); };
    RT_CLASS(m, TenFields, "Quorim.Bench.TenFields")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_FIELD(f0) RT_ATTRIBUTE(mark()) RT_FIELD(f1) RT_ATTRIBUTE(mark()) RT_FIELD(f2) RT_ATTRIBUTE(mark())
        RT_FIELD(f3) RT_ATTRIBUTE(mark()) RT_FIELD(f4) RT_ATTRIBUTE(mark()) RT_FIELD(f5) RT_ATTRIBUTE(mark())
        RT_FIELD(f6) RT_ATTRIBUTE(mark()) RT_FIELD(f7) RT_ATTRIBUTE(mark()) RT_FIELD(f8) RT_ATTRIBUTE(mark())
        RT_FIELD(f9) RT_ATTRIBUTE(mark())
    RT_END();
}

constexpr int kInstances = 1000;

void BM_MemberTree10000(benchmark::State& state) {
    Register();
    engine::Debug::SetConsoleOutput(false);
    engine::World world;
    world.MakeCurrent();
    for (int i = 0; i < kInstances; ++i) world.CreateGameObject("Row" + std::to_string(i))->AddComponent<TenFields>();
    std::size_t rows = 0;
    for (auto _ : state) {
        CommandLine line;
        line.SetupCommands({&rt::TypeOf<TenFields>()});
        line.OnInputFieldChanged("TenFields:Row999:f9");
        line.TryAutoComplete();  // walks the groups, the 1,000 instances and the member keys
        rows = 0;
        std::map<std::string, std::map<std::string, std::vector<std::string>>> tree;
        for (const auto& r : InGameEditor::FindExposedFields(rt::TypeOf<TenFields>()))
            for (rt::Object* o : InGameEditor::GetInstancesOfType(rt::TypeOf<TenFields>())) {
                tree["TenFields"][AutoCompleter::GetInstanceName(o)].push_back(r->GetCommandKey(o));
                ++rows;
            }
        benchmark::DoNotOptimize(tree);
    }
    state.counters["members"] = static_cast<double>(rows);
}
BENCHMARK(BM_MemberTree10000)->Unit(benchmark::kMillisecond);

void BM_MemberTreeAnchorStdMap(benchmark::State& state) {
    for (auto _ : state) {
        std::map<std::string, std::map<std::string, std::vector<std::string>>> tree;
        for (int f = 0; f < 10; ++f)
            for (int i = 0; i < kInstances; ++i)
                tree["TenFields"]["Row" + std::to_string(i)].push_back("f" + std::to_string(f) + "(" + std::to_string(f) + ")");
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_MemberTreeAnchorStdMap)->Unit(benchmark::kMillisecond);

constexpr int kThreads = 4, kLines = 100000;

void BM_CaptureLines4Threads(benchmark::State& state) {
    Register();
    engine::Debug::SetConsoleOutput(false);
    engine::World world;
    world.MakeCurrent();
    auto* console = world.CreateGameObject("Console")->AddComponent<LogSystem>();
    for (auto _ : state) {
        state.PauseTiming();
        console->ClearLogs();
        state.ResumeTiming();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < kLines / kThreads; ++i) engine::Debug::Log("line " + std::to_string(i));
            });
        for (auto& th : threads) th.join();
        console->Drain();
        if (console->Logs().size() != static_cast<std::size_t>(kLines)) state.SkipWithError("a captured line was lost");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CaptureLines4Threads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureAnchorLockedVector(benchmark::State& state) {
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<std::string> lines;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < kLines / kThreads; ++i) {
                    std::string s = "line " + std::to_string(i);
                    std::lock_guard lock(mutex);
                    lines.push_back(std::move(s));
                }
            });
        for (auto& th : threads) th.join();
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CaptureAnchorLockedVector)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
