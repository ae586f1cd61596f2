/*
 * Builds a DeviceSnapshot from system files and calls, and caches it on first use. The
 * single-value getters go through Current, which fills the cache under a mutex and returns a copy.
 * SetForTests puts a given snapshot in the cache and Reset empties it, so the next getter reads
 * the system again.
 */
#include "platform/engine/device_info.h"

#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/runtime/crypto.h"

#include <charconv>
#include <mutex>
#include <optional>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

struct DeviceState {
    std::mutex mutex;
    std::optional<DeviceSnapshot> snapshot;
};

DeviceState& State() {
    static DeviceState s;
    return s;
}

// A missing, unreadable or empty file gives an empty string, so callers need only one check for
// their fallback. Trailing spaces and carriage returns are trimmed; text without a newline is
// taken whole.
std::string ReadFirstLine(const char* path) {
    try {
        auto text = AtomicFile::Read(path);
        if (!text) return {};
        std::string line = text->substr(0, text->find('\n'));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        return line;
    } catch (const std::exception&) {
        return {};
    }
}

// The first 16 bytes of the SHA-256 digest, as 32 hexadecimal digits.
std::string Sha256Hex32(const std::string& input) {
    const rt::Sha256Digest digest = rt::Sha256(rt::ByteView(input));
    return rt::HexLower(std::span<const std::uint8_t>(digest).first(16));
}

}  // namespace

int DeviceInfo::ParseMemTotalMB(std::string_view meminfo) {
    constexpr std::string_view key = "MemTotal:";
    size_t pos = meminfo.find(key);
    // The key must start a line, so a longer name that merely ends in it does not count.
    if (pos == std::string_view::npos || (pos != 0 && meminfo[pos - 1] != '\n')) return 0;
    pos += key.size();
    while (pos < meminfo.size() && meminfo[pos] == ' ') ++pos;
    long long kb = 0;
    auto [end, ec] = std::from_chars(meminfo.data() + pos, meminfo.data() + meminfo.size(), kb);
    // from_chars reports an error when no digit follows the key or the number does not fit.
    if (ec != std::errc() || kb < 0) return 0;
    std::string_view unit = meminfo.substr(static_cast<size_t>(end - meminfo.data()));
    if (unit.substr(0, 3) != " kB") return 0;
    // Integer division rounds down: "MemTotal: 8000000 kB" gives 8000000 / 1024 = 7812.
    return static_cast<int>(kb / 1024);
}

// No source is required: each value that cannot be read falls back to a default, so a restricted
// system still yields a full snapshot.
DeviceSnapshot DeviceInfo::ReadFromSystem() {
    DeviceSnapshot d;
    std::string model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    d.deviceModel = model.empty() ? "PC" : model;

    struct utsname u {};
    if (::uname(&u) == 0) {
        d.operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.machine;
        d.deviceName = u.nodename;
    } else {
        d.operatingSystem = "Linux";
    }
    d.deviceType = DeviceType::Desktop;

    long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    unsigned hw = std::thread::hardware_concurrency();
    // sysconf returns -1 on failure and hardware_concurrency may return 0, so the last resort is 1
    // and the count is never below one.
    d.processorCount = online > 0 ? static_cast<int>(online) : (hw > 0 ? static_cast<int>(hw) : 1);

    try {
        auto meminfo = AtomicFile::Read("/proc/meminfo");
        d.systemMemorySize = meminfo ? ParseMemTotalMB(*meminfo) : 0;
    } catch (const std::exception&) {
        d.systemMemorySize = 0;
    }

    // The raw machine id is never handed out: it is hashed with the application identifier so that
    // two applications on one machine cannot match their users through it.
    std::string machine = ReadFirstLine("/etc/machine-id");
    // Without a machine id the host name stands in, and the identifier then changes if the host is
    // renamed.
    if (machine.empty()) machine = d.deviceName;
    d.deviceUniqueIdentifier = Sha256Hex32(machine + "|" + Application::identifier());
    return d;
}

DeviceSnapshot DeviceInfo::Current() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The lock is held during the read, so threads arriving together cause one read and share its
    // result. The application identifier is hashed in at this moment; a later change to it shows
    // only after Reset.
    if (!s.snapshot) s.snapshot = ReadFromSystem();
    return *s.snapshot;
}

void DeviceInfo::SetForTests(const DeviceSnapshot& snapshot) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.snapshot = snapshot;
}

void DeviceInfo::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.snapshot.reset();
}

std::string DeviceInfo::deviceModel() { return Current().deviceModel; }
std::string DeviceInfo::deviceName() { return Current().deviceName; }
DeviceType DeviceInfo::deviceType() { return Current().deviceType; }
std::string DeviceInfo::operatingSystem() { return Current().operatingSystem; }
int DeviceInfo::processorCount() { return Current().processorCount; }
int DeviceInfo::systemMemorySize() { return Current().systemMemorySize; }
std::string DeviceInfo::deviceUniqueIdentifier() { return Current().deviceUniqueIdentifier; }

}  // namespace engine
