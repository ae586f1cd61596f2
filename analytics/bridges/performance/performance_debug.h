#pragma once
// The performance tracker's debug pieces, made only where the debug editor is available: the
// exposed switch of the read-out (GamePerformanceTrackerCommands, stored as the local-store boolean
// "game_perf_ui_display") and the read-out's displays, each setting the text and colour of its
// label from the tracker's readings (CPUDisplay, RAMDisplay). Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "services/performance/cpu_usage.h"

namespace engine {
class Text;
}
namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Analytics {

class GamePerformanceTracker;

class GamePerformanceTrackerCommands : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "GamePerformanceTrackerCommands";
    static constexpr const char* PERF_UI_DISPLAY_KEY = "game_perf_ui_display";

    // Reads the stored flag (default false) and keeps the object across scene loads.
    void Init(GamePerformanceTracker* tracker, DataCacheLocalNS::DataCacheLocal* dataCache);
    bool IsPerfUiVisible() const { return _isPerfUiVisible; }
    // Stores the flag and shows or hides the read-out.
    void SetIsPerfUiVisible(bool visible);

private:
    GamePerformanceTracker* _tracker = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    bool _isPerfUiVisible = false;
};

// A display of the read-out: once the tracker has started it subscribes to its readings; each
// reading sets the label's text and colour.
class APerformanceDisplay : public engine::Behaviour {
public:
    engine::Text* text = nullptr;
    void OnEnable() override;
    void OnDisable() override;
    virtual void BindToTracker(GamePerformanceTracker& tracker) = 0;
    virtual std::string GetValueString() const = 0;
    virtual engine::Color GetColor() const = 0;

protected:
    virtual void UnbindFromTracker(GamePerformanceTracker& tracker) = 0;
    void Refresh();
    GamePerformanceTracker* _tracker = nullptr;
    std::uint64_t _subscription = 0;

private:
    engine::Routine Bind();
    bool _enabled = false;
};

class CPUDisplay final : public APerformanceDisplay {
public:
    void BindToTracker(GamePerformanceTracker& tracker) override;
    std::string GetValueString() const override;  // "CPU : {0:0.00} %"
    engine::Color GetColor() const override;      // red when HIGH, yellow when MEDIUM, green when LOW
    void OnCpuUsage(const CPUUsage& usage);

protected:
    void UnbindFromTracker(GamePerformanceTracker& tracker) override;

private:
    CPUUsage _usage{0};
};

class RAMDisplay final : public APerformanceDisplay {
public:
    void BindToTracker(GamePerformanceTracker& tracker) override;
    std::string GetValueString() const override;  // "RAM : {0:0.00} MB / {1:0.00} MB"
    engine::Color GetColor() const override;      // green
    void OnRamUsage(float megabytes);

protected:
    void UnbindFromTracker(GamePerformanceTracker& tracker) override;

private:
    float _ram = 0;
};

}  // namespace Quorim::Analytics
