/*
 * Keeps one process-wide table of counters, keyed by SDK name, where counting and reading take the
 * same lock and readers get copies of the rows, so a returned line does not change when more
 * records arrive.
 */
#include "analytics/bridges/sdk_tally.h"

#include <map>
#include <mutex>

namespace Quorim::Analytics {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, SdkTally::Line>& Table() {
    static std::map<std::string, SdkTally::Line> table;
    return table;
}

}  // namespace

void SdkTally::Count(const std::string& sdk, Kind kind) {
    std::lock_guard lock(Mutex());
    Line& line = Table()[sdk];
    line.sdk = sdk;
    switch (kind) {
        case Kind::Event: ++line.events; break;
        case Kind::Revenue: ++line.revenues; break;
        case Kind::Conversion: ++line.conversions; break;
    }
}

std::vector<SdkTally::Line> SdkTally::Lines(const std::vector<std::string>& order) {
    std::lock_guard lock(Mutex());
    std::vector<Line> out;
    for (const auto& sdk : order) {
        auto it = Table().find(sdk);
        // Looks up with find, so asking for an SDK that was never counted adds no row to the
        // table. Names repeated in the order give repeated lines.
        out.push_back(it != Table().end() ? it->second : Line{sdk});
    }
    return out;
}

std::string SdkTally::Text(const Line& line) {
    return "sdk: " + line.sdk + " events " + std::to_string(line.events) + " revenues " + std::to_string(line.revenues) +
           " conversions " + std::to_string(line.conversions);
}

void SdkTally::ResetForTests() {
    std::lock_guard lock(Mutex());
    Table().clear();
}

}  // namespace Quorim::Analytics
