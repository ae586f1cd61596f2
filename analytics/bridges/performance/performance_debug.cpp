/*
 * Shows the tracker's readings in a debug read-out and keeps its on/off switch in the local store.
 * A display waits in Bind until the tracker has started and subscribes through its BindToTracker;
 * from then on each reading is kept and drawn by Refresh. OnDisable ends the subscription, so
 * enabling the display again binds it afresh.
 */
#include "analytics/bridges/performance/performance_debug.h"

#include "analytics/bridges/performance/game_performance_tracker.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"
#include "services/core/services_manager.h"

namespace Quorim::Analytics {
namespace {
constexpr engine::Color kRed{1, 0, 0, 1}, kYellow{1, 0.92156863f, 0.015686275f, 1}, kGreen{0, 1, 0, 1};
// The "0.00" pattern: two decimals, no grouping.
std::string TwoDecimals(double value) { return rt::FormatDouble(value, "F2", rt::Culture::Current()); }
}  // namespace

void GamePerformanceTrackerCommands::Init(GamePerformanceTracker* tracker, DataCacheLocalNS::DataCacheLocal* dataCache) {
    _tracker = tracker;
    _dataCache = dataCache;
    _isPerfUiVisible = _dataCache && _dataCache->GetBool(PERF_UI_DISPLAY_KEY, false);
    engine::Object::DontDestroyOnLoad(gameObject());
}

// The stored flag is what DisplayDebugPerfUI reads at the next start, so the choice lasts;
// ToggleDebugPerfUI changes the read-out at once if there is one.
void GamePerformanceTrackerCommands::SetIsPerfUiVisible(bool visible) {
    _isPerfUiVisible = visible;
    if (_dataCache) _dataCache->SetBool(PERF_UI_DISPLAY_KEY, visible);
    if (_tracker) _tracker->ToggleDebugPerfUI(visible);
}

void APerformanceDisplay::OnEnable() {
    _enabled = true;
    StartCoroutine(Bind());
}

engine::Routine APerformanceDisplay::Bind() {
    auto& registry = ServicesManager::Instance();
    auto wait = registry.WaitForService<GamePerformanceTracker>();
    while (!wait.IsCompleted()) co_await engine::NextFrame{};
    // The wait can span frames in which the display was disabled, or was enabled again and bound
    // by another Bind. Going on would subscribe a disabled display, or leave two subscriptions
    // with only one id to remove them by.
    if (!_enabled || _tracker) co_return;
    if (auto* tracker = registry.GetService<GamePerformanceTracker>(true)) {
        _tracker = tracker;
        BindToTracker(*tracker);
    }
}

void APerformanceDisplay::OnDisable() {
    _enabled = false;
    // The handlers capture this, so they have to be removed while _tracker and _subscription still
    // identify them.
    if (_tracker) UnbindFromTracker(*_tracker);
    _tracker = nullptr;
    _subscription = 0;
}

void APerformanceDisplay::Refresh() {
    if (!text) return;
    text->text = GetValueString();
    text->color = GetColor();
}

void CPUDisplay::BindToTracker(GamePerformanceTracker& tracker) {
    _subscription = tracker.OnCpuUsageUpdated.Add([this](const CPUUsage& usage) { OnCpuUsage(usage); });
}
void CPUDisplay::UnbindFromTracker(GamePerformanceTracker& tracker) { tracker.OnCpuUsageUpdated.Remove(_subscription); }
void CPUDisplay::OnCpuUsage(const CPUUsage& usage) {
    _usage = usage;
    Refresh();
}
std::string CPUDisplay::GetValueString() const { return "CPU : " + TwoDecimals(_usage.cpuUsage) + " %"; }
engine::Color CPUDisplay::GetColor() const {
    switch (_usage.UsageRange()) {
        case CPUUsageRange::HIGH: return kRed;
        case CPUUsageRange::MEDIUM: return kYellow;
        default: return kGreen;
    }
}

void RAMDisplay::BindToTracker(GamePerformanceTracker& tracker) {
    _subscription = tracker.OnRamUsageUpdated.Add([this](float megabytes) { OnRamUsage(megabytes); });
}
void RAMDisplay::UnbindFromTracker(GamePerformanceTracker& tracker) { tracker.OnRamUsageUpdated.Remove(_subscription); }
void RAMDisplay::OnRamUsage(float megabytes) {
    _ram = megabytes;
    Refresh();
}
std::string RAMDisplay::GetValueString() const {
    // The total comes from the tracker at each refresh; while the display is unbound it reads as
    // 0.
    const float total = _tracker ? _tracker->GetTotalDeviceRam() : 0.0f;
    return "RAM : " + TwoDecimals(_ram) + " MB / " + TwoDecimals(total) + " MB";
}
engine::Color RAMDisplay::GetColor() const { return kGreen; }

}  // namespace Quorim::Analytics
