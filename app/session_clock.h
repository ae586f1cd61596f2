#pragma once
// The session's dates: where a run on the frame clock starts, and the file through which the
// development backend keeps the game's date (its --clock-file), so that both move together over
// the days a run plays, nights included.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace app {

// Where a seeded run starts when no --start-date is given: a fixed Monday morning, so that a seed
// replays the same dates.
inline constexpr const char* kSeededStartDate = "2027-01-04T08:00:00Z";

// A UTC date, "yyyy-MM-dd" (midnight) or "yyyy-MM-ddTHH:mm[:ss]Z", as ticks; none when malformed or
// not UTC.
std::optional<std::int64_t> ParseStartDate(const std::string& text);

// Keeps the game's date (milliseconds since 1970, UTC, as decimal text) in a file, written over the
// same bytes; the reader takes the whole file's text. Write records the date, and Flush puts the
// latest one in the file: the server reads it only while it answers a request, so the host flushes
// before each request goes out (and the file is up to date when the clock is closed), not on every
// frame. Thread-safe.
class ClockFile {
public:
    ClockFile() = default;
    ~ClockFile();
    ClockFile(const ClockFile&) = delete;
    ClockFile& operator=(const ClockFile&) = delete;

    // Creates or truncates the file; the reason on failure.
    std::optional<std::string> Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    void Write(std::int64_t utcTicks);
    void Flush();

private:
    std::mutex mutex_;
    int fd_ = -1;
    std::int64_t pending_ = -1;  // ms
    std::int64_t written_ = -1;  // ms
};

}  // namespace app
