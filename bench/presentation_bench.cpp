// The presentation layer under load. One frame of the UI layer with 20 open views and 500
// running tweens, set beside the 16.7 ms budget of a 60 fps frame; and a recycling scroll list
// scrolled through, the cost of one scrolled frame at 10,000 rows over the cost at 100 rows
// measured in the same run (flat is the goal: recycling does not depend on the row count).
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/engine/addressables/addressables.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/prefab.h"
#include "platform/engine/tween/tween.h"
#include "platform/engine/world.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/type_registry.h"
#include "presentation/presentation_types.h"
#include "presentation/scroll/recycling_scroll_list.h"
#include "presentation/ui/ui_service.h"

namespace {

using namespace Quorim;

// The address is the only thing that varies between configs, so one class serves all twenty HUDs;
// it must equal an address given to AddTemplate.
class BenchHudConfig : public AAssetConfig {
public:
    explicit BenchHudConfig(std::string a) : address(std::move(a)) {}
    std::string TemplateAddress() const override { return address; }
    bool IsReusable() const override { return true; }
    std::string address;
};
class BenchHud : public DefaultAnimatedHUDView<BenchHudConfig> {};

// The factory holds the prefab through a shared pointer captured by value, so the prefab outlives
// this call and each call of the factory hands out the same object.
void AddTemplate(const std::string& address, nlohmann::json node) {
    engine::Addressables::Entry e;
    e.address = address;
    e.kind = "Template";
    auto prefab = std::make_shared<engine::Prefab>(address, std::move(node));
    e.factory = [prefab] { return prefab; };
    engine::Addressables::Register(e);
}

nlohmann::json Full() { return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }

// Google Benchmark may call a benchmark function more than once while it settles the iteration
// count, so this has to bear being repeated in one process. The reset stays ahead of the
// AddTemplate calls, which fill the registry again.
void Setup() {
    RegisterPresentationTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Bench.Presentation");
    // The name given here must match the component type written in the Hud templates below.
    RT_CLASS(m, BenchHud, "Bench.BenchHud") RT_BASE(AUIView) RT_END();
    engine::Addressables::ResetForTests();
    // The container refs are paths of object names within this template: "Popups/Background" is
    // the child nested under "Popups". Renaming a child means changing its ref too.
    AddTemplate("UIRoot_Template",
                {{"name", "UIRoot"},
                 {"rect", Full()},
                 {"components",
                  {{{"type", "Quorim.UIService.UIRoot"},
                    {"fields",
                     {{"hudContainer", {{"ref", "HUD"}}},
                      {"pageContainer", {{"ref", "Pages"}}},
                      {"popupContainer", {{"ref", "Popups"}}},
                      {"backgroundLayer", {{"ref", "Popups/Background"}}}}}}}},
                 {"children",
                  {{{"name", "Pages"}, {"rect", Full()}},
                   {{"name", "Popups"}, {"rect", Full()}, {"children", {{{"name", "Background"}, {"rect", Full()}}}}},
                   {{"name", "HUD"}, {"rect", Full()}}}}});
    // Only x changes between From and To: fade(0, 1) for showing goes up from 0 to 1, fade(1, 0)
    // for hiding goes back down.
    auto fade = [](float a, float b) {
        return nlohmann::json{{"method", 1},
                              {"tweenDatas",
                               {{{"AnimationType", 3}, {"Duration", 0.2}, {"From", {{"x", a}, {"y", 0}, {"z", 0}}},
                                 {"To", {{"x", b}, {"y", 0}, {"z", 0}}}}}}};
    };
    // Registers Hud0 to Hud19, the addresses the UI benchmark asks for; the two loops must keep
    // the same count.
    for (int i = 0; i < 20; ++i)
        AddTemplate("Hud" + std::to_string(i),
                    {{"name", "Hud"},
                     {"rect", Full()},
                     {"components",
                      {{{"type", "Engine.CanvasGroup"}},
                       {{"type", "Quorim.UIService.ViewAnimationInfo"},
                        {"fields", {{"ShowSequence", fade(0, 1)}, {"HideSequence", fade(1, 0)}}}},
                       {{"type", "Bench.BenchHud"}}}}});
}

// Member order matters: the scoped clock takes a reference to the clock declared before it, and
// the world, declared last, is destroyed first, while the clock and the log capture still exist.
struct Env {
    rt::VirtualClock clock;
    rt::ScopedClock scoped{clock};
    engine::LogCapture log;
    engine::World world;
    Env() { rt::MainQueue().BindToCurrentThread(); }
    // The clock moves before the world steps, so each step sees 1/60 s of new virtual time however
    // long the previous frame really took.
    void Frame() {
        clock.Advance(1.0 / 60);
        world.Step();
    }
};

void BM_UIFrame_20Views_500Tweens(benchmark::State& state) {
    Setup();
    Env env;
    auto settings = std::make_shared<UIServiceSettings>();
    UIServiceSettings::SetInstance(settings);
    UIService ui;
    auto init = ui.AsyncInit();
    // Initialisation gets at most five frames and leaves the loop as soon as its task is complete.
    for (int i = 0; i < 5 && !init.IsCompleted(); ++i) env.Frame();
    std::vector<rt::Task<BenchHud*>> huds;
    for (int i = 0; i < 20; ++i) huds.push_back(ui.ShowHUDAsync<BenchHud>(std::make_shared<BenchHudConfig>("Hud" + std::to_string(i))));
    // Thirty frames are 0.5 s of virtual time, longer than the show sequence's 0.2, so the opening
    // fades fall before the timed loop.
    for (int i = 0; i < 30; ++i) env.Frame();
    // 500 tweens that keep running: back-and-forth moves and fades of the views' children.
    std::vector<float> values(500);
    // Each tween writes to its own float through a raw pointer, so the vector must not grow once
    // this loop has begun. Durations run from 0.5 to 0.999 s, which spreads the turning points
    // over different frames, and the ease argument cycles through 0 to 29.
    for (int i = 0; i < 500; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * static_cast<float>(i))
            ->SetLoops(-1, engine::LoopType::Yoyo)
            ->SetEase(i % 30);
    }
    // One untimed frame takes the new tweens through their first step before measuring begins.
    env.Frame();
    for (auto _ : state) env.Frame();
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = static_cast<double>(engine::Tweens::ActiveCount());
    state.counters["budget_60fps_ns"] = 16.7e6;
    // The rate divides budget seconds by measured seconds: at 0.1 ms a frame, 0.0167 / 0.0001
    // gives 167 frames per budget.
    state.counters["frames_per_budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 16.7e-3, benchmark::Counter::kIsRate);
    UIServiceSettings::SetInstance(nullptr);
}
BENCHMARK(BM_UIFrame_20Views_500Tweens);

// Filling a cell does next to no work here, so the measured time is that of the list itself and
// not of its rows.
class CountingSource : public IScrollListDataSource {
public:
    explicit CountingSource(int n) : n_(n) {}
    int GetItemCount() override { return n_; }
    void SetCell(engine::Transform* cell, int index) override {
        sum_ += index;
        benchmark::DoNotOptimize(cell);
    }
    long long sum_ = 0;

private:
    int n_;
};

// A 600 x 300 list of 60-unit rows, scrolled 37 units a frame, back and forth across all rows.
struct ScrollRig {
    // Builds List, Viewport, Content and Prototype by hand. The three list fields are set before
    // Initialize, which also receives a pointer to this rig's own source, so a rig must stay where
    // it was constructed.
    explicit ScrollRig(int rows) : source(rows) {
        auto* root = engine::GameObject::Create("List");
        auto* rect = root->AddComponent<engine::RectTransform>();
        rect->set_sizeDelta({600, 300});
        list = root->AddComponent<RecyclingScrollList>();
        auto* vp = engine::GameObject::Create("Viewport", rect)->AddComponent<engine::RectTransform>();
        vp->set_anchorMin({0, 0});
        vp->set_anchorMax({1, 1});
        vp->set_sizeDelta({0, 0});
        auto* content = engine::GameObject::Create("Content", vp)->AddComponent<engine::RectTransform>();
        content->set_sizeDelta({600, 300});
        auto* proto = engine::GameObject::Create("Prototype", content)->AddComponent<engine::RectTransform>();
        proto->set_sizeDelta({600, 60});
        list->viewport = vp;
        list->content = content;
        list->PrototypeCell = proto;
        list->Initialize(&source);
        // The scrollable distance is the height of all rows less the 300-unit viewport: 5,700 for
        // 100 rows, 599,700 for 10,000.
        span = 60.0f * static_cast<float>(rows) - 300;
    }
    void Step() {
        // Turns round before a step would leave the range. With 100 rows, position 5,698 would go
        // to 5,735, past 5,700, so the direction flips and the step lands on 5,661.
        if (position + 37 * dir > span || position + 37 * dir < 0) dir = -dir;
        position += 37 * dir;
        engine::Vector2 move{0, 37 * dir};
        // The content moves first and the event follows, so listeners are told of a position that
        // is already in place.
        list->content->set_anchoredPosition(list->content->anchoredPosition() + move);
        list->velocity = move;
        list->onValueChanged.Invoke(list->normalizedPosition());
    }
    CountingSource source;
    RecyclingScrollList* list;
    float span;
    float position = 0;
    float dir = 1;
};

// Reads the clock only twice per batch, which spreads the cost of timing over all its steps.
double NsPerStep(ScrollRig& rig, int steps) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) rig.Step();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / steps;
}

void BM_ScrollList_Frame(benchmark::State& state) {
    Setup();
    Env env;
    ScrollRig rig(static_cast<int>(state.range(0)));
    // The world is not stepped here, so the figure covers the list's handling of a scroll and no
    // other frame work.
    for (auto _ : state) rig.Step();
    benchmark::DoNotOptimize(rig.source.sum_);
    state.counters["pool"] = rig.list->System()->PoolSize();
}
BENCHMARK(BM_ScrollList_Frame)->Arg(100)->Arg(10000);

// Both sizes in the same run, interleaved, so the ratio is not skewed by the machine's load.
void BM_ScrollList_Ratio_10000_over_100(benchmark::State& state) {
    Setup();
    Env env;
    ScrollRig small(100), large(10000);
    double smallNs = 0, largeNs = 0;
    for (auto _ : state) {
        // A batch travels 7,400 units, so the short list turns round within it, while the long one
        // needs about 81 batches to reach its far end.
        smallNs += NsPerStep(small, 200);
        largeNs += NsPerStep(large, 200);
    }
    state.counters["ns_per_frame_100"] = smallNs / static_cast<double>(state.iterations());
    state.counters["ns_per_frame_10000"] = largeNs / static_cast<double>(state.iterations());
    // Both sums hold the same number of batch averages, so they can be divided directly.
    state.counters["ratio_10000_over_100"] = largeNs / smallNs;
}
BENCHMARK(BM_ScrollList_Ratio_10000_over_100);

}  // namespace

BENCHMARK_MAIN();
