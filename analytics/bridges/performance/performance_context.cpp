/*
 * Adds up a context's frames, CPU readings and memory readings as running sums, counts and maxima.
 * Averages are worked out from the sums and counts, so two contexts can be merged by adding them.
 * The test for a reportable context also decides whether a merge takes place.
 */
#include "analytics/bridges/performance/performance_context.h"

#include <algorithm>

namespace Quorim::Analytics {

bool Context::ShouldContextBeTracked() const {
    return _totalFrameCount > 10 && _elapsedTime > 0 && avgFps() > 1 && _cpuGatherCount >= 1;
}

void Context::RegisterFrame(float dt) {
    // The upper limits lie half a frame under 60 and 30 fps, so a frame of 0.0168 s (59.52 fps)
    // still counts as fast; 0.02 s is regular and 0.05 s slow.
    const float fps = 1.0f / dt;
    if (fps >= 59.5f)
        ++_fastFrameCount;
    else if (fps >= 29.5f)
        ++_regularFrameCount;
    else if (fps >= 15.0f)
        ++_slowFrameCount;
    else
        ++_verySlowFrameCount;
    _elapsedTime += dt;
    ++_totalFrameCount;
}

void Context::RegisterCpu(const CPUUsage& reading) {
    switch (reading.UsageRange()) {
        case CPUUsageRange::LOW: ++_lowCpuCount; break;
        case CPUUsageRange::MEDIUM: ++_mediumCpuCount; break;
        case CPUUsageRange::HIGH: ++_highCpuCount; break;
    }
    _cpuUsage += reading.cpuUsage;
    _maxCpuUsage = std::max(_maxCpuUsage, reading.cpuUsage);
    ++_cpuGatherCount;
}

void Context::RegisterRam(float megabytes) {
    _maxRamUsage = std::max(_maxRamUsage, megabytes);
    _ramUsage += megabytes;
    ++_ramGatherCount;
}

void Context::MergeContext(const Context& other) {
    if (!other.ShouldContextBeTracked()) return;
    // Adding sums and counts keeps the mean weighted: a CPU sum of 100 over 4 readings and 60 over
    // 1 become 160 over 5, a mean of 32.
    _elapsedTime += other._elapsedTime;
    _totalFrameCount += other._totalFrameCount;
    _verySlowFrameCount += other._verySlowFrameCount;
    _slowFrameCount += other._slowFrameCount;
    _regularFrameCount += other._regularFrameCount;
    _fastFrameCount += other._fastFrameCount;
    _cpuUsage += other._cpuUsage;
    _lowCpuCount += other._lowCpuCount;
    _mediumCpuCount += other._mediumCpuCount;
    _highCpuCount += other._highCpuCount;
    _cpuGatherCount += other._cpuGatherCount;
    _ramGatherCount += other._ramGatherCount;
    _ramUsage += other._ramUsage;
    _maxCpuUsage = std::max(_maxCpuUsage, other._maxCpuUsage);
    _maxRamUsage = std::max(_maxRamUsage, other._maxRamUsage);
}

}  // namespace Quorim::Analytics
