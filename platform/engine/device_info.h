#pragma once
// What the program knows of the machine it runs on. Values are read from the system once
// (uname, /proc/meminfo, the processor count, the machine id) and can be replaced for tests.
// Thread-safe: reads and overrides may happen on any thread.
#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

struct DeviceSnapshot {
    std::string deviceModel;           // e.g. the board's product name, "PC" when unknown
    std::string deviceName;            // host name
    DeviceType deviceType = DeviceType::Desktop;
    std::string operatingSystem;       // "Linux <release> <machine>" from uname
    int processorCount = 1;            // online logical processors
    int systemMemorySize = 0;          // total memory in MB
    std::string deviceUniqueIdentifier;  // 32 lower-case hex digits, stable per machine and application
};

class DeviceInfo {
public:
    static std::string deviceModel();
    static std::string deviceName();
    static DeviceType deviceType();
    static std::string operatingSystem();
    static int processorCount();
    static int systemMemorySize();
    static std::string deviceUniqueIdentifier();
    static DeviceSnapshot Current();

    // Tests replace the whole snapshot; Reset goes back to the machine's own values.
    static void SetForTests(const DeviceSnapshot& snapshot);
    static void Reset();

    // The machine's values, read now (no override, no cache).
    static DeviceSnapshot ReadFromSystem();
    // "MemTotal: <n> kB" of a /proc/meminfo text, in MB; 0 when absent or malformed.
    static int ParseMemTotalMB(std::string_view meminfo);
};

}  // namespace engine
