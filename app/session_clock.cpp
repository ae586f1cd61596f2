/*
 * Turns a start date into ticks and mirrors the running date into a file, with Write only noting
 * the value and Flush doing the disk access.
 */
#include "app/session_clock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/runtime/clock.h"
#include "platform/runtime/date_time.h"

namespace app {

std::optional<std::int64_t> ParseStartDate(const std::string& text) {
    // Ten characters leave no room for a zone, so a bare date is accepted as it is; longer text
    // must end in Z.
    if (text.size() == 10) {
        const auto day = rt::DateTime::ParseRoundTrip(text);
        if (!day) return std::nullopt;
        return day->Ticks();
    }
    if (text.empty() || text.back() != 'Z') return std::nullopt;
    const auto at = rt::DateTime::ParseRoundTrip(text);
    if (!at || at->Kind() != rt::DateTimeKind::Utc) return std::nullopt;
    return at->Ticks();
}

ClockFile::~ClockFile() {
    // Flush needs the descriptor and takes the lock itself, so it runs before the close.
    Flush();
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> ClockFile::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return path + ": " + std::strerror(errno);
    return std::nullopt;
}

void ClockFile::Write(std::int64_t utcTicks) {
    std::lock_guard lock(mutex_);
    // A tick is 100 ns, so 10000 make a millisecond: one second past the epoch is 10000000 ticks,
    // kept as 1000.
    pending_ = (utcTicks - rt::kUnixEpochTicks) / 10000;
}

void ClockFile::Flush() {
    std::lock_guard lock(mutex_);
    // Both values start at -1, so nothing is written before the first Write.
    if (fd_ < 0 || pending_ == written_) return;
    written_ = pending_;
    // A fixed width (padded with spaces), so that a shorter number never leaves digits behind.
    char text[24];
    // 22 columns and the newline are the 23 bytes written at offset 0; the last byte of the buffer
    // holds the terminator.
    std::snprintf(text, sizeof text, "%-22lld\n", static_cast<long long>(pending_));
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, text, 23, 0);
}

}  // namespace app
