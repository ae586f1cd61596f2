#pragma once
// Scripted misbehaviour per route of the development backend, for tests and demos: a status (with
// an optional body) instead of the route's answer, a delay before answering, or a connection
// closed before the answer is complete; for a number of requests or until cleared.
//
// Threading: any thread; one mutex.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace dev_backend {

struct Fault {
    int status = 0;          // 0: the route answers as usual (after the delay)
    std::string body;        // sent with `status`, as "application/json" when it starts with '{'
    double delaySeconds = 0;
    bool close = false;      // the connection closes before the answer is complete
    int count = -1;          // requests it applies to; -1: until cleared
};

class FaultTable {
public:
    void Set(const std::string& method, const std::string& path, Fault fault);
    void Clear();
    // The fault for this request, counted as used; nullopt when none applies.
    std::optional<Fault> Take(const std::string& method, const std::string& path);

    // "METHOD PATH [status=N] [delay=S] [close] [count=N] [body=TEXT]"; throws std::invalid_argument.
    static std::pair<std::pair<std::string, std::string>, Fault> Parse(const std::string& text);

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Fault> faults_;
};

}  // namespace dev_backend
