/*
 * Turns fault rules from text into entries and picks the one that applies to a request. Parse
 * touches no table: its key and rule take effect only once the caller passes them to Set. Take
 * then looks the request up under up to four keys and uses up counted rules as it goes. Set, Clear
 * and Take share the map under one mutex.
 */
#include "tools/dev_backend/faults.h"

#include <sstream>
#include <stdexcept>

#include "platform/runtime/date_time.h"
#include "tools/dev_backend/backend_context.h"

namespace dev_backend {
namespace {

// "2027-01-04T20:00:00Z" (UTC only) or a whole number of ms since 1970; nullopt otherwise.
std::optional<std::int64_t> ParseInstantMs(const std::string& text) {
    if (std::int64_t ms = 0; ParseWholeMs(text, ms)) return ms;
    // Without the final 'Z' a date is refused, so a local time or an offset is never converted
    // silently.
    if (text.empty() || text.back() != 'Z') return std::nullopt;
    const auto date = rt::DateTime::ParseRoundTrip(text);
    if (!date || date->Kind() != rt::DateTimeKind::Utc) return std::nullopt;
    // Negative before 1970, where division rounds toward zero: -1 tick divides to 0 ms, and the
    // correction below makes it -1.
    const std::int64_t ticks = date->Ticks() - rt::DateTime::UnixEpochTicks;
    // Whole ms, rounded down (also before 1970).
    return ticks / rt::TimeSpan::TicksPerMillisecond - (ticks % rt::TimeSpan::TicksPerMillisecond < 0 ? 1 : 0);
}

}  // namespace

void FaultTable::Set(const std::string& method, const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    auto& rules = faults_[{method, path}];
    // A rule with the same window is overwritten in place, count included, and keeps its position.
    // Position matters when windows overlap, since Take uses the first rule that applies.
    for (Fault& rule : rules)
        if (rule.fromMs == fault.fromMs && rule.untilMs == fault.untilMs) {
            rule = std::move(fault);
            return;
        }
    rules.push_back(std::move(fault));
}

void FaultTable::Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& method, const std::string& path, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const std::pair<std::string, std::string> keys[] = {{method, path}, {kAny, path}, {method, kAny}, {kAny, kAny}};
    for (const auto& key : keys) {
        auto it = faults_.find(key);
        if (it == faults_.end()) continue;
        auto& rules = it->second;
        for (auto rule = rules.begin(); rule != rules.end(); ++rule) {
            // When no rule under this key is in its window, the search goes on to the next, less
            // specific key.
            if (!rule->AppliesAt(nowMs)) continue;
            // Copied first, because the erase below destroys the rule. The copy carries the count
            // from before this use.
            Fault fault = *rule;
            // A count of 2 drops to 1, then to 0, and the rule goes; -1 is never lowered. Erasing
            // invalidates the iterators, so the loop must not continue after it.
            if (rule->count > 0 && --rule->count == 0) {
                rules.erase(rule);
                if (rules.empty()) faults_.erase(it);
            }
            return fault;
        }
    }
    return std::nullopt;
}

std::pair<std::pair<std::string, std::string>, Fault> FaultTable::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string method, path, word;
    if (!(in >> method >> path) || path.empty() || (path[0] != '/' && path != kAny))
        throw std::invalid_argument(
            "a fault is \"METHOD /path [status=N] [delay=S] [close] [count=N] [from=T] [until=T] [body=TEXT]\"");
    Fault fault;
    auto number = [&](const std::string& text, double low, double high) {
        size_t used = 0;
        double value = 0;
        try {
            value = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stod stops at the first character it can't use: "5x" gives used 1 against size 2 and is
        // refused.
        if (used != text.size() || value < low || value > high) throw std::invalid_argument("bad fault value: " + word);
        return value;
    };
    auto instant = [&](const std::string& text) {
        auto ms = ParseInstantMs(text);
        if (!ms) throw std::invalid_argument("bad fault value: " + word + " (an ISO 8601 UTC date-time or ms since 1970)");
        return *ms;
    };
    while (in >> word) {
        if (word == "close") {
            fault.close = true;
        } else if (word.rfind("status=", 0) == 0) {
            fault.status = static_cast<int>(number(word.substr(7), 100, 599));
        } else if (word.rfind("delay=", 0) == 0) {
            fault.delaySeconds = number(word.substr(6), 0, 600);
        } else if (word.rfind("count=", 0) == 0) {
            fault.count = static_cast<int>(number(word.substr(6), 1, 1e9));
        } else if (word.rfind("from=", 0) == 0) {
            fault.fromMs = instant(word.substr(5));
        } else if (word.rfind("until=", 0) == 0) {
            fault.untilMs = instant(word.substr(6));
        } else if (word.rfind("body=", 0) == 0) {
            // Takes the rest of the line, spaces included, so body= must come last: "body=a
            // count=2" is the body "a count=2" and sets no count.
            std::string rest;
            std::getline(in, rest);
            fault.body = word.substr(5) + rest;
        } else {
            throw std::invalid_argument("unknown fault word: " + word);
        }
    }
    // The end is exclusive, so equal ends would make a window that never applies.
    if (fault.fromMs && fault.untilMs && *fault.untilMs <= *fault.fromMs)
        throw std::invalid_argument("bad fault value: until=" + std::to_string(*fault.untilMs) +
                                    " is not after from=" + std::to_string(*fault.fromMs));
    return {{method, path}, fault};
}

}  // namespace dev_backend
