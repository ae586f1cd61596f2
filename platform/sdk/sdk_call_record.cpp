/*
 * Records calls under one mutex in two forms: a bounded window with arguments and an unbounded
 * count per operation. Readers get copies, so later calls do not change what they hold.
 */
#include "platform/sdk/sdk_call_record.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace sdk {

void CallRecord::Add(std::string operation, std::vector<std::string> args) {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(operation);
    // The name is copied in as the key here, because the last line of the method moves it away.
    if (it == counts_.end()) it = counts_.emplace(operation, 0).first;
    ++it->second;
    calls_.Add({std::move(operation), std::move(args)});
}

std::vector<SdkCall> CallRecord::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_.Items();
}

std::vector<std::string> CallRecord::Operations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& c : calls_.Kept()) out.push_back(c.operation);
    return out;
}

std::size_t CallRecord::Count(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(operation);
    return it == counts_.end() ? 0 : it->second;
}


std::vector<SdkCall> CallRecord::Of(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    std::vector<SdkCall> out;
    for (const auto& c : calls_.Kept())
        if (c.operation == operation) out.push_back(c);
    return out;
}

void CallRecord::Clear() {
    std::lock_guard lock(mutex_);
    calls_.Clear();
    counts_.clear();
}

std::string ArgText(bool value) { return value ? "true" : "false"; }

std::string ArgText(double value) {
    char buf[64];
    // Tries more digits until the text reads back equal: 0.1 stops at one digit. Seventeen digits
    // are enough for any finite double; a NaN never compares equal and simply runs to the last
    // try.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

}  // namespace sdk
