/*
 * Serves processor and memory figures through four static methods of one class on the native
 * bridge. Install fills the readings left empty with the machine's own and registers the class.
 * Two methods return their number directly; the other two go through ReadingMethod, which takes
 * the reading, on the pool or on the calling thread, and passes the result to the callback proxy
 * given as first argument. The parsers work on plain text, apart from the file reads. The last CPU
 * reading is shared by the whole process, so each CPU request sets the starting point of the next.
 */
#include "platform/sdk/performancechecker/performance_usage_bridge.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/engine/device_info.h"
#include "platform/engine/profiler.h"
#include "platform/engine/native_bridge.h"
#include "platform/runtime/thread_pool.h"

namespace sdk {
namespace {

// A file that cannot be opened gives an empty text, not an error.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The previous /proc/stat reading, so each load covers the time since the one before.
std::mutex& CpuMutex() {
    static std::mutex m;
    return m;
}
// Empty until the first successful reading, and touched only while CpuMutex is held.
std::optional<PerformanceUsageBridgeStandIn::CpuTimes>& LastCpu() {
    static std::optional<PerformanceUsageBridgeStandIn::CpuTimes> last;
    return last;
}

PerformanceUsageBridgeStandIn::Reading MachineCpu() {
    auto now = PerformanceUsageBridgeStandIn::ParseCpuTimes(ReadFile("/proc/stat"));
    // Returning before the store keeps the last good reading, so the next load covers the time
    // since that one.
    if (!now) return std::string("cannot read /proc/stat");
    std::lock_guard lock(CpuMutex());
    // With nothing stored yet the start is zero busy and zero total, which makes the first load
    // the average since boot.
    const PerformanceUsageBridgeStandIn::CpuTimes before = LastCpu().value_or(PerformanceUsageBridgeStandIn::CpuTimes{});
    LastCpu() = now;
    return PerformanceUsageBridgeStandIn::CpuPercent(before, *now);
}

PerformanceUsageBridgeStandIn::Reading MachineRam() {
    auto mb = PerformanceUsageBridgeStandIn::ParseVmRssMB(ReadFile("/proc/self/status"));
    if (!mb) return std::string("cannot read /proc/self/status");
    return *mb;
}

// Calls exactly one of the two callback methods, chosen by which alternative the variant holds.
void Answer(const std::shared_ptr<engine::NativeProxy>& callback, const PerformanceUsageBridgeStandIn::Reading& r) {
    if (!callback) return;
    if (const float* value = std::get_if<float>(&r))
        callback->Invoke("onSuccess", {*value});
    else
        callback->Invoke("onError", {std::get<std::string>(r)});
}

engine::NativeMethod ReadingMethod(std::function<PerformanceUsageBridgeStandIn::Reading()> read, bool onPool) {
    return [read = std::move(read), onPool](engine::NativeObject*, const engine::NativeArgs& args) -> engine::NativeValue {
        std::shared_ptr<engine::NativeProxy> callback;
        // Without arguments the callback stays null. The reading is still taken then, and a CPU
        // reading still moves the stored starting point.
        if (!args.empty()) callback = engine::NativeCast<std::shared_ptr<engine::NativeProxy>>(args[0]);
        // The pool job captures copies, since args is only a reference to the caller's data. The
        // copied shared_ptr keeps the proxy alive until the answer is given.
        if (onPool)
            rt::Pool().Post([read, callback] { Answer(callback, read()); });
        else
            Answer(callback, read());
        return {};
    };
}

}  // namespace

PerformanceUsageBridgeStandIn::Readings PerformanceUsageBridgeStandIn::Machine() {
    Readings r;
    r.coreNumber = [] { return engine::DeviceInfo::processorCount(); };
    r.totalRam = [] { return static_cast<float>(engine::DeviceInfo::systemMemorySize()); };
    r.cpuPercentage = MachineCpu;
    r.consumedRam = MachineRam;
    return r;
}

void PerformanceUsageBridgeStandIn::Install() { Install(Machine()); }

void PerformanceUsageBridgeStandIn::Install(Readings readings) {
    // Each reading falls back separately, so a test can script one and leave the others to the
    // machine.
    const Readings machine = Machine();
    if (!readings.coreNumber) readings.coreNumber = machine.coreNumber;
    if (!readings.totalRam) readings.totalRam = machine.totalRam;
    if (!readings.cpuPercentage) readings.cpuPercentage = machine.cpuPercentage;
    if (!readings.consumedRam) readings.consumedRam = machine.consumedRam;
    engine::NativeClass cls;
    cls.name = BRIDGE_CLASS_NAME;
    cls.staticMethods["getCoreNumber"] = [f = readings.coreNumber](engine::NativeObject*, const engine::NativeArgs&) {
        return engine::NativeValue(static_cast<std::int32_t>(f()));
    };
    cls.staticMethods["getTotalRAM"] = [f = readings.totalRam](engine::NativeObject*, const engine::NativeArgs&) {
        return engine::NativeValue(f());
    };
    cls.staticMethods["getCPUPercentage"] = ReadingMethod(readings.cpuPercentage, readings.answerOnPool);
    cls.staticMethods["getConsumedRAM"] = ReadingMethod(readings.consumedRam, readings.answerOnPool);
    engine::NativeBridge::RegisterClass(std::move(cls));
}

void PerformanceUsageBridgeStandIn::Uninstall() { engine::NativeBridge::UnregisterClass(BRIDGE_CLASS_NAME); }

std::optional<PerformanceUsageBridgeStandIn::CpuTimes> PerformanceUsageBridgeStandIn::ParseCpuTimes(std::string_view procStat) {
    // "cpu  user nice system idle iowait irq softirq steal ..."
    if (procStat.substr(0, 4) != "cpu ") return std::nullopt;
    // Cuts the text at the end of the first line; the 4 taken off is the prefix already skipped.
    // In "cpu  1 2 3 4" the newline is at index 12, so 8 characters remain. Without the cut, a
    // short line would run on into the next one.
    std::string_view rest = procStat.substr(4, procStat.find('\n') == std::string_view::npos ? std::string_view::npos
                                                                                          : procStat.find('\n') - 4);
    unsigned long long fields[8] = {};
    int count = 0;
    // Stops after eight columns, because the guest times that follow are already counted in user
    // and nice.
    while (count < 8) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.empty()) break;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), fields[count]);
        // Text that is not a number, or one too large for the type, rejects the whole line.
        if (ec != std::errc()) return std::nullopt;
        rest.remove_prefix(static_cast<size_t>(end - rest.data()));
        ++count;
    }
    // Idle is the fourth column, so fewer give no load. A missing iowait counts as zero below.
    if (count < 4) return std::nullopt;
    CpuTimes t;
    // Columns 10 0 10 70 10 give a total of 100 and an idle time of 80, so busy is 20.
    for (int i = 0; i < count; ++i) t.total += fields[i];
    const unsigned long long idle = fields[3] + (count > 4 ? fields[4] : 0);  // idle + iowait
    t.busy = t.total - idle;
    return t;
}

float PerformanceUsageBridgeStandIn::CpuPercent(const CpuTimes& before, const CpuTimes& after) {
    // The counters are unsigned: a step backwards would wrap to a huge number, and an equal total
    // would divide by zero. From busy 20 of 100 to busy 50 of 200 the result is 30 percent.
    if (after.total <= before.total || after.busy < before.busy) return 0.0f;
    return 100.0f * static_cast<float>(after.busy - before.busy) / static_cast<float>(after.total - before.total);
}

std::optional<float> PerformanceUsageBridgeStandIn::ParseVmRssMB(std::string_view status) {
    const auto bytes = engine::ProfilerRecorder::StatusBytes(status, "VmRSS:");
    if (!bytes || *bytes < 0) return std::nullopt;
    // 2621440 bytes become 2560 kB, then 2.5 MB.
    return static_cast<float>(*bytes / 1024) / 1024.0f;
}

}  // namespace sdk
