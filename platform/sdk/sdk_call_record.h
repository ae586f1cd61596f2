#pragma once
// What every vendor-SDK stand-in shares: the record of the calls made into it (how many of each
// operation, and the most recent calls with their arguments as texts, in call order) and the ways
// a test scripts its start. Only a window of recent calls is kept, so that a stand-in that lives
// as long as the process holds bounded memory however long it runs.
//
// Thread-safe: calls may be recorded and read from any thread.
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

struct SdkCall {
    std::string operation;
    std::vector<std::string> args;
};

// How a stand-in SDK starts: at once (the quiet default), only when the test says so, never, or
// by throwing from its start call.
enum class StartMode { AtOnce, Late, Never, Throws };

// The latest kRecentWindow items given to a stand-in (calls, logged events, reports), oldest
// first; older ones are dropped. Not locked: its owner's lock guards it.
constexpr std::size_t kRecentWindow = 512;
template <class T> class RecentWindow {
public:
    void Add(T item) {
        if (items_.size() == kRecentWindow) items_.pop_front();
        items_.push_back(std::move(item));
    }
    std::vector<T> Items() const { return {items_.begin(), items_.end()}; }
    const std::deque<T>& Kept() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::deque<T> items_;
};

class CallRecord {
public:
    // Calls kept with their arguments; older ones are only counted.
    static constexpr std::size_t kWindow = kRecentWindow;

    void Add(std::string operation, std::vector<std::string> args = {});
    // The kept calls (the last kWindow), in call order.
    std::vector<SdkCall> Calls() const;
    // The kept calls' operations in call order.
    std::vector<std::string> Operations() const;
    // Every call of the operation since the last Clear, kept or not.
    std::size_t Count(const std::string& operation) const;
    // The kept calls of one operation, in order.
    std::vector<SdkCall> Of(const std::string& operation) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    RecentWindow<SdkCall> calls_;
    std::map<std::string, std::size_t, std::less<>> counts_;
};

// "true" / "false", and numbers in the shortest form that reads back the same.
std::string ArgText(bool value);
std::string ArgText(double value);

}  // namespace sdk
