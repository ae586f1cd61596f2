#pragma once
// Scripted misbehaviour per route of the development backend, for tests and demos: a status (with
// an optional body) instead of the route's answer, a delay before answering, or a connection
// closed before the answer is complete; for a number of requests or until cleared, and optionally
// only within a window of the backend's clock (a scripted outage).
//
// A rule's method and path may be "*" (any). For a request the most specific rule whose window
// holds the current time applies: METHOD PATH, then * PATH, then METHOD *, then * *. A rule
// outside its window is not counted as used.
//
// Threading: any thread; one mutex.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dev_backend {

struct Fault {
    int status = 0;          // 0: the route answers as usual (after the delay)
    std::string body;        // sent with `status`, as "application/json" when it starts with '{'
    double delaySeconds = 0;
    bool close = false;      // the connection closes before the answer is complete
    int count = -1;          // requests it applies to; -1: until cleared
    // The window [fromMs, untilMs) of the backend's clock (ms since 1970 UTC) it applies in; an
    // absent end is open.
    std::optional<std::int64_t> fromMs = std::nullopt;
    std::optional<std::int64_t> untilMs = std::nullopt;

    bool AppliesAt(std::int64_t nowMs) const {
        return (!fromMs || nowMs >= *fromMs) && (!untilMs || nowMs < *untilMs);
    }
};

class FaultTable {
public:
    static constexpr const char* kAny = "*";

    // Replaces the route's rule with the same window; rules with other windows stay beside it.
    void Set(const std::string& method, const std::string& path, Fault fault);
    void Clear();
    // The fault for this request at `nowMs`, counted as used; nullopt when none applies.
    std::optional<Fault> Take(const std::string& method, const std::string& path, std::int64_t nowMs);

    // "METHOD PATH [status=N] [delay=S] [close] [count=N] [from=T] [until=T] [body=TEXT]", METHOD
    // and PATH possibly "*", T an ISO 8601 UTC date-time ("2027-01-04T20:00:00Z") or ms since 1970;
    // throws std::invalid_argument.
    static std::pair<std::pair<std::string, std::string>, Fault> Parse(const std::string& text);

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::vector<Fault>> faults_;
};

}  // namespace dev_backend
