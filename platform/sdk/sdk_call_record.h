#pragma once
// What every vendor-SDK stand-in shares: the record of the calls made into it (operation name and
// its arguments as texts, in call order) and the ways a test scripts its start.
//
// Thread-safe: calls may be recorded and read from any thread.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

struct SdkCall {
    std::string operation;
    std::vector<std::string> args;
};

// How a stand-in SDK starts: at once (the quiet default), only when the test says so, never, or
// by throwing from its start call.
enum class StartMode { AtOnce, Late, Never, Throws };

class CallRecord {
public:
    void Add(std::string operation, std::vector<std::string> args = {});
    std::vector<SdkCall> Calls() const;
    // The operations in call order.
    std::vector<std::string> Operations() const;
    std::size_t Count(const std::string& operation) const;
    // The calls of one operation, in order.
    std::vector<SdkCall> Of(const std::string& operation) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<SdkCall> calls_;
};

// "true" / "false", and numbers in the shortest form that reads back the same.
std::string ArgText(bool value);
std::string ArgText(double value);

}  // namespace sdk
