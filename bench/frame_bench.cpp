// One engine frame with 1,000 behaviours (Update, LateUpdate, FixedUpdate) and 100 routines
// waiting a frame each, driven by a virtual clock. The figure is set beside the 16.7 ms budget of
// a 60 fps frame.
#include <benchmark/benchmark.h>

#include "platform/engine/debug_log.h"
#include "platform/engine/world.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_thread_queue.h"

namespace {

class Mover : public engine::Behaviour {
public:
    float x = 0;
    void Update() override { x += engine::Time::deltaTime(); }
    void LateUpdate() override { x *= 0.999f; }
    void FixedUpdate() override { x += 0.001f; }
};

engine::Routine Ticker(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame{};
    }
}

void BM_Frame_1000Behaviours_100Routines(benchmark::State& state) {
    rt::VirtualClock clock;
    rt::ScopedClock scoped(clock);
    rt::MainQueue().BindToCurrentThread();
    engine::LogCapture log;
    engine::World world;
    int ticks = 0;
    for (int i = 0; i < 100; ++i) {
        auto* g = engine::GameObject::Create("obj" + std::to_string(i));
        for (int j = 0; j < 10; ++j) {
            auto* m = g->AddComponent<Mover>();
            if (j == 0) m->StartCoroutine(Ticker(&ticks));
        }
    }
    clock.Advance(1.0 / 60);
    world.Step();  // Start phase
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        world.Step();
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["budget_60fps_ns"] = 16.7e6;
    state.counters["frames_per_budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 16.7e-3, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame_1000Behaviours_100Routines);

}  // namespace

BENCHMARK_MAIN();
