#pragma once
// The overlay's utility pieces: the frames-per-second counter (real-time intervals, halves to
// even, coloured by rate) and the exposed "Utility" switches, among them the one that makes every
// invocation close the editor. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/profiler.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

namespace Quorim::InGame::Editor {

class FPSCounter : public engine::Behaviour {
public:
    float frequency = 0.5f;
    engine::Text* text = nullptr;
    bool showFrameTiming = false;
    void OnEnable() override;
    // The text colour for a measured rate.
    static engine::Color ColorFor(int fps);

    static constexpr unsigned NUM_FRAME_TIMINGS = 2;
    // Counts the request; from the third on, the latest frame times (kept when too few came).
    void ReadFrameTimings();
    double GpuFrameTime() const { return _gpuFrameTime; }
    double CpuFrameTime() const { return _cpuFrameTime; }

private:
    engine::Routine Measure();
    int _lastFrameCount = 0;
    double _lastTime = 0;
    std::array<engine::FrameTiming, 3> _frameTimings{};
    std::uint32_t _frameCount = 0;
    double _gpuFrameTime = 0, _cpuFrameTime = 0;
};

// The memory read-out: the engine's three memory counters each frame, coloured along the scale
// between _minMemory and _maxMemory by the system memory used.
class MemoryConsumption : public engine::Behaviour {
public:
    enum class SizeUnits { Byte = 0, KB = 1, MB = 2, GB = 3, TB = 4, PB = 5, EB = 6, ZB = 7, YB = 8 };
    static constexpr double moConvertor = 1048576.0;

    engine::Text* _text = nullptr;
    std::string statsText;
    float _minMemory = 0, _maxMemory = 4096;  // megabytes
    engine::Color colorLow{0, 1, 0, 1}, colorHigh{1, 0, 0, 1};  // the colour scale's ends
    engine::Color colorGradient(float t) const { return engine::Color::Lerp(colorLow, colorHigh, t); }

    void OnEnable() override;
    void OnDisable() override;
    // The text and colour of one reading (bytes; a negative figure: that counter is invalid).
    void Show(std::int64_t totalReserved, std::int64_t gcReserved, std::int64_t systemUsed);
    // value / 1024^unit, "0.00", then the unit's name.
    static std::string ToSize(double value, SizeUnits unit);

private:
    engine::Routine UpdateRoutine();
    engine::ProfilerRecorder _totalReserved, _gcReserved, _systemUsed;
    bool _running = false;
};

class UtilityFunctions : public engine::Behaviour {
public:
    static inline bool closeAfterInvokingMethod = false;
    bool showConsole = false, showFPS = false, showFrameTiming = false, showMemory = false;
    engine::GameObject* console = nullptr;
    FPSCounter* fpsCounter = nullptr;
    MemoryConsumption* memoryConsumption = nullptr;
    void Awake() override;
    void Apply();
};

}  // namespace Quorim::InGame::Editor
