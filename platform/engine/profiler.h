#pragma once
// The engine's profiler counters and frame timings, as stand-ins. Memory counters read the
// process's own figures (/proc/self/status): "Total Reserved Memory" is the virtual size and
// "System Used Memory" the resident size; "GC Reserved Memory" (a managed heap) has no source here
// and its recorder is invalid. Frame timings are the frame loop's own measured CPU time of each
// frame; there is no GPU time (0). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ProfilerCategory { Memory = 0 };

class ProfilerRecorder {
public:
    ProfilerRecorder() = default;
    static ProfilerRecorder StartNew(ProfilerCategory category, const std::string& statName);
    bool Valid() const { return valid_; }
    // The counter's value now, in bytes; 0 when invalid or unreadable.
    std::int64_t LastValue() const;
    void Dispose() { valid_ = false; }

    // A counter's value in a /proc/self/status text ("VmSize:", "VmRSS:"), in bytes.
    static std::optional<std::int64_t> StatusBytes(std::string_view status, std::string_view key);

private:
    bool valid_ = false;
    std::string key_;
};

struct FrameTiming {
    double cpuFrameTime = 0;  // milliseconds
    double gpuFrameTime = 0;  // milliseconds; none here
};

class FrameTimingManager {
public:
    // Takes the frames measured since the last capture as the latest timings.
    static void CaptureFrameTimings();
    // Copies up to `count` of the latest captured timings, newest first; gives how many.
    static unsigned GetLatestTimings(unsigned count, FrameTiming* out);
    // The frame loop: one frame's measured CPU time.
    static void RecordFrame(double cpuMilliseconds);
    static void ResetForTests();
};

}  // namespace engine
