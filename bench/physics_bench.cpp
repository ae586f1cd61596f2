// One physics step (one frame with one fixed step) of a race-sized scene: 11 runner spheres on a
// track of 500 static boxes (floor tiles and side walls), driven by a virtual clock. The second
// case adds the runners' seven short ray casts per step. Figures are set beside the 20 ms budget
// of a fixed step. The ray case times the scene's casts beside a pass over every shape (the
// anchor), interleaved in one loop, and gives the ratio. The "LongRails" cases add a dozen rails
// 80 long beside the track, as a race's long sections are.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/world_shape.h"
#include "platform/engine/world.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_thread_queue.h"

namespace {

using namespace engine;

constexpr int kTiles = 250;      // floor tiles, plus as many walls: 500 static colliders
constexpr float kTile = 4;
constexpr int kRunners = 11;
constexpr double kStep = 0.02;

// Keeps a runner running forward, back to the start near the end of the track; optionally casts
// the rays a runner casts in each step.
class Runner : public Behaviour {
public:
    Rigidbody* body = nullptr;
    bool castRays = false;
    int hits = 0;
    void FixedUpdate() override {
        Vector3 p = body->position();
        if (p.z > (kTiles - 4) * kTile || p.y < -5) body->set_position({p.x, 1.0f, 2.0f});
        body->velocity = {0, body->velocity.y, 8};
        if (!castRays) return;
        const Vector3 o = body->position();
        const Vector3 dirs[] = {{0, 0, 1}, {0, -1, 1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 1, 0}};
        const float lengths[] = {6.5f, 1, 1, 1, 0.65f, 5.7f, 2};
        RaycastHit hit;
        for (int i = 0; i < 7; ++i) hits += Physics::Raycast(o, dirs[i], hit, lengths[i], 1 << 8);
    }
};

void BuildTrack(bool rails) {
    for (int r = 0; rails && r < 12; ++r) {
        GameObject* rail = GameObject::Create("Rail" + std::to_string(r));
        rail->set_layer(9);
        rail->transform()->set_position({r % 2 ? 6.0f : -6.0f, 1, 40.0f + r * 80.0f});
        rail->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 80};
    }
    for (int i = 0; i < kTiles; ++i) {
        GameObject* tile = GameObject::Create("Tile" + std::to_string(i));
        tile->set_layer(8);
        tile->transform()->set_position({0, 0, i * kTile});
        tile->AddComponent<BoxCollider>()->size = {8, 1, kTile};
        GameObject* wall = GameObject::Create("Wall" + std::to_string(i));
        wall->set_layer(8);
        wall->transform()->set_position({i % 2 ? 4.5f : -4.5f, 2, i * kTile});
        wall->AddComponent<BoxCollider>()->size = {1, 4, kTile};
    }
    for (int r = 0; r < kRunners; ++r) {
        GameObject* g = GameObject::Create("Runner" + std::to_string(r));
        g->transform()->set_position({-3.0f + 0.6f * r, 1.0f, 2.0f + r});
        g->AddComponent<SphereCollider>();
        auto* body = g->AddComponent<Rigidbody>();
        body->constraints = RigidbodyConstraints::FreezeRotation;
        g->AddComponent<Runner>()->body = body;
    }
}

// A world on a virtual clock holding the track.
struct TrackWorld {
    rt::VirtualClock clock;
    rt::ScopedClock scoped{clock};
    LogCapture log;
    World world;
    explicit TrackWorld(bool rails) {
        rt::MainQueue().BindToCurrentThread();
        BuildTrack(rails);
    }
};

void RunSteps(benchmark::State& state, bool castRays, bool rails = false) {
    TrackWorld track(rails);
    rt::VirtualClock& clock = track.clock;
    World& world = track.world;
    for (Runner* r : world.FindObjectsOfType<Runner>()) r->castRays = castRays;
    for (int i = 0; i < 10; ++i) {  // Start phase and settling
        clock.Advance(kStep);
        world.Step();
    }
    for (auto _ : state) {
        clock.Advance(kStep);
        world.Step();
    }
    int hits = 0;
    for (Runner* r : world.FindObjectsOfType<Runner>()) hits += r->hits;
    benchmark::DoNotOptimize(hits);
    state.counters["budget_fixed_step_ns"] = 20e6;
    state.counters["steps_per_budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 20e-3, benchmark::Counter::kIsRate);
}

void BM_PhysicsStep_11Bodies_500Static(benchmark::State& state) { RunSteps(state, false); }
void BM_PhysicsStep_11Bodies_500Static_77Rays(benchmark::State& state) { RunSteps(state, true); }
BENCHMARK(BM_PhysicsStep_11Bodies_500Static);
void BM_PhysicsStep_11Bodies_500Static_LongRails_77Rays(benchmark::State& state) { RunSteps(state, true, true); }
BENCHMARK(BM_PhysicsStep_11Bodies_500Static_77Rays);
BENCHMARK(BM_PhysicsStep_11Bodies_500Static_LongRails_77Rays);

// The runners' seven rays from points along the track: through the scene, then as a pass over
// every static shape (nearest hit, ties to the first), batch by batch.
void RunRays(benchmark::State& state, bool rails) {
    TrackWorld track(rails);
    rt::VirtualClock& clock = track.clock;
    World& world = track.world;
    clock.Advance(kStep);
    world.Step();
    std::vector<std::pair<int, detail::WorldShape>> shapes;  // layer, shape
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>())
        shapes.emplace_back(box->gameObject()->layer(), box->ComputeWorldShape());
    const Vector3 dirs[] = {{0, 0, 1}, {0, -1, 1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 1, 0}};
    const float lengths[] = {6.5f, 1, 1, 1, 0.65f, 5.7f, 2};
    constexpr int kPoints = 64;
    auto origin = [](int i) { return Vector3{-3.0f + 0.1f * (i % 60), 1.0f, 2.0f + (kTiles - 8) * kTile * i / kPoints}; };
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, anchor{};
    int hits = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        RaycastHit hit;
        for (int p = 0; p < kPoints; ++p)
            for (int i = 0; i < 7; ++i) hits += Physics::Raycast(origin(p), dirs[i], hit, lengths[i], 1 << 8);
        auto t1 = Clock::now();
        for (int p = 0; p < kPoints; ++p)
            for (int i = 0; i < 7; ++i) {
                const Vector3 d = Vector3::Normalize(dirs[i]);
                float best = Mathf::Infinity, dist;
                Vector3 n;
                for (const auto& [layer, s] : shapes)
                    if (layer == 8 && detail::RayShape(s, origin(p), d, lengths[i], dist, n) && dist < best) best = dist;
                hits += best < Mathf::Infinity;
            }
        auto t2 = Clock::now();
        ours += t1 - t0;
        anchor += t2 - t1;
    }
    benchmark::DoNotOptimize(hits);
    const double rays = static_cast<double>(state.iterations()) * kPoints * 7;
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / rays;
    const double anchorNs = std::chrono::duration<double, std::nano>(anchor).count() / rays;
    state.counters["ours_ns_per_ray"] = oursNs;
    state.counters["every_shape_ns_per_ray"] = anchorNs;
    state.counters["ours_over_anchor"] = oursNs / anchorNs;
}
void BM_Raycast_500Static_BesideEveryShapePass(benchmark::State& state) { RunRays(state, false); }
void BM_Raycast_500Static_LongRails_BesideEveryShapePass(benchmark::State& state) { RunRays(state, true); }
BENCHMARK(BM_Raycast_500Static_BesideEveryShapePass);
BENCHMARK(BM_Raycast_500Static_LongRails_BesideEveryShapePass);

}  // namespace

BENCHMARK_MAIN();
