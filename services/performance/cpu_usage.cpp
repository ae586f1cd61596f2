/*
 * Sorts a CPU percentage into ranges whose upper bounds are exclusive: 14.9 is LOW, 15 is MEDIUM
 * and 25 is HIGH.
 */
#include "services/performance/cpu_usage.h"

#include "services/logging/drav_log.h"

namespace Quorim {

CPUUsage::CPUUsage(float usage) : cpuUsage(usage) {
    if (usage == -1.0f) Logging::DravLog::Error("Failed to retrieve cpu usage");
}

CPUUsageRange CPUUsage::UsageRange() const {
    if (cpuUsage < _lowCPUUsage) return CPUUsageRange::LOW;
    if (cpuUsage < _mediumCPUUsage) return CPUUsageRange::MEDIUM;
    return CPUUsageRange::HIGH;
}

}  // namespace Quorim
