/*
 * Reads process memory figures from the Linux status file on demand, and keeps short histories of
 * frame times. RecordFrame fills one list, CaptureFrameTimings moves it to a second, and
 * GetLatestTimings reads only that second list, so frames recorded since the last capture stay
 * unseen.
 */
#include "platform/engine/profiler.h"

#include <charconv>
#include <deque>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string ReadStatus() {
    std::ifstream in("/proc/self/status");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Timings {
    std::deque<FrameTiming> measured, captured;
};
Timings& T() {
    static Timings t;
    return t;
}
constexpr std::size_t kKept = 8;

}  // namespace

std::optional<std::int64_t> ProfilerRecorder::StatusBytes(std::string_view status, std::string_view key) {
    const std::size_t at = status.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    // The blanks after the key must go first, since from_chars does not skip whitespace. "VmRSS:\t
    // 1234 kB" with key "VmRSS:" parses 1234 and gives 1263616 bytes.
    std::string_view rest = status.substr(at + key.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    std::int64_t kb = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kb);
    if (ec != std::errc() || end == rest.data()) return std::nullopt;
    return kb * 1024;
}

ProfilerRecorder ProfilerRecorder::StartNew(ProfilerCategory, const std::string& statName) {
    ProfilerRecorder r;
    if (statName == "Total Reserved Memory") r.key_ = "VmSize:";
    else if (statName == "System Used Memory") r.key_ = "VmRSS:";
    // An unrecognised name leaves the key empty, and LastValue then returns 0 without opening the
    // file.
    r.valid_ = !r.key_.empty();
    return r;
}

std::int64_t ProfilerRecorder::LastValue() const {
    if (!valid_) return 0;
    return StatusBytes(ReadStatus(), key_).value_or(0);
}

void FrameTimingManager::CaptureFrameTimings() {
    auto& t = T();
    // With no new frames the earlier capture is kept, not emptied.
    if (t.measured.empty()) return;
    t.captured = t.measured;
    t.measured.clear();
}

unsigned FrameTimingManager::GetLatestTimings(unsigned count, FrameTiming* out) {
    const auto& captured = T().captured;
    unsigned n = 0;
    // Newest first: captured 5, 6, 7 with count 2 gives 7, 6.
    for (auto it = captured.rbegin(); it != captured.rend() && n < count; ++it) out[n++] = *it;
    return n;
}

void FrameTimingManager::RecordFrame(double cpuMilliseconds) {
    auto& measured = T().measured;
    measured.push_back({cpuMilliseconds, 0});
    if (measured.size() > kKept) measured.pop_front();
}

void FrameTimingManager::ResetForTests() { T() = Timings(); }

}  // namespace engine
