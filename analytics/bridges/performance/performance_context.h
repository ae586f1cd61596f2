#pragma once
// The figures of one named context of play: frames by frame-rate band, CPU readings by range and
// memory readings, with their sums and maxima. Stored under these field names.
//
// Threading: not locked itself; the tracker guards every change and read with its lock (readings
// arrive on the native plugin's thread).
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "services/performance/cpu_usage.h"

namespace Quorim::Analytics {

class Context : public rt::Object {
public:
    Context() = default;
    Context(std::string name, int coreNumber, float totalDeviceRam)
        : _name(std::move(name)), _coreNumber(coreNumber), _totalDeviceRam(totalDeviceRam) {}

    const std::string& Name() const { return _name; }
    float avgFps() const { return _elapsedTime > 0 ? static_cast<float>(_totalFrameCount) / _elapsedTime : 0.0f; }
    // More than 10 frames over a positive time, above 1 fps on average, and a CPU reading.
    bool ShouldContextBeTracked() const;

    // fps = 1 / dt: 59.5 and up fast, 29.5 regular, 15 slow, below very slow.
    void RegisterFrame(float dt);
    void RegisterCpu(const CPUUsage& reading);
    void RegisterRam(float megabytes);
    // Adds another context's figures (its core count and memory total are not taken).
    void MergeContext(const Context& other);

    std::string _name;
    float _elapsedTime = 0;
    int _totalFrameCount = 0;
    int _verySlowFrameCount = 0;
    int _slowFrameCount = 0;
    int _regularFrameCount = 0;
    int _fastFrameCount = 0;
    int _coreNumber = 0;
    float _cpuUsage = 0;
    int _lowCpuCount = 0;
    int _mediumCpuCount = 0;
    int _highCpuCount = 0;
    float _maxCpuUsage = 0;
    float _maxRamUsage = 0;
    float _ramUsage = 0;
    float _totalDeviceRam = 0;
    int _cpuGatherCount = 0;
    int _ramGatherCount = 0;
};

class ContextPerformanceDto : public rt::Object {
public:
    std::vector<Context> perfContexts;
};

// The remote section "performance".
class PerformanceSettingsDto : public rt::Object {
public:
    bool cpuUsage = true;
    bool ramUsage = true;
};

// The remote settings' part the tracker reads: the section "performance", read once at start.
class PerformanceDto : public rt::Object {
public:
    static constexpr const char* SECTION = "performance";
    PerformanceSettingsDto performance;
};

}  // namespace Quorim::Analytics
