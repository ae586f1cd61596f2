#pragma once
// Stand-in of the native performance plugin, registered on the engine's native bridge as
// "com.quorim.performancechecker.PerformanceUsageBridge" with its four static methods:
// getCoreNumber, getTotalRAM (MB), getCPUPercentage and getConsumedRAM, the last two answering
// through a proxy of "com.quorim.performancechecker.ICpuPercentageCallback" or
// "...IRamConsumptionCallback" (onSuccess(float) or onError(text)).
//
// By default the readings are this machine's: the processor count, MemTotal of /proc/meminfo,
// the system's CPU load between two readings of /proc/stat (the first one since boot) and the
// process's resident memory (VmRSS of /proc/self/status); the answers come on a pool thread, as
// a plugin's would. Tests install scripted readings answered on the calling thread.
//
// Threading: Install and the native calls are safe from any thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sdk {

class PerformanceUsageBridgeStandIn {
public:
    static constexpr const char* PACKAGE_NAME = "com.quorim.performancechecker";
    static constexpr const char* BRIDGE_CLASS_NAME = "com.quorim.performancechecker.PerformanceUsageBridge";

    // A reading: the value, or the error text the plugin reports.
    using Reading = std::variant<float, std::string>;
    struct Readings {
        std::function<int()> coreNumber;
        std::function<float()> totalRam;
        std::function<Reading()> cpuPercentage;
        std::function<Reading()> consumedRam;
        bool answerOnPool = true;
    };

    // Registers the class with this machine's readings.
    static void Install();
    // Registers the class with the given readings (empty functions fall back to the machine's).
    static void Install(Readings readings);
    static void Uninstall();

    // The machine's readings.
    static Readings Machine();

    struct CpuTimes {
        unsigned long long busy = 0;
        unsigned long long total = 0;
    };
    // The aggregate "cpu" line of a /proc/stat text; none when absent or malformed.
    static std::optional<CpuTimes> ParseCpuTimes(std::string_view procStat);
    // Load in percent between two readings (0 when no time passed).
    static float CpuPercent(const CpuTimes& before, const CpuTimes& after);
    // "VmRSS: <n> kB" of a /proc/<pid>/status text, in MB; none when absent or malformed.
    static std::optional<float> ParseVmRssMB(std::string_view status);
};

}  // namespace sdk
