#pragma once
// One CPU reading and the range it falls in: LOW below 15 %, MEDIUM from 15 to below 25, HIGH from
// 25. A reading of exactly -1 is the plugin's failure value: it is logged and kept (range LOW).
// Plain value type.
namespace Quorim {

enum class CPUUsageRange : int { LOW = 0, MEDIUM = 1, HIGH = 2 };

class CPUUsage {
public:
    static constexpr float _lowCPUUsage = 15;
    static constexpr float _mediumCPUUsage = 25;

    explicit CPUUsage(float usage);
    float cpuUsage = 0;
    CPUUsageRange UsageRange() const;
};

}  // namespace Quorim
