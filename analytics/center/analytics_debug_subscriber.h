#pragma once
// Writes every record the hub delivers, whatever its kind, to the log at debug level (emitter
// "AnalyticsService"). The hub attaches one in development builds; tests attach their own.
//
// Threading: as the hub's notifications (handlers run on the main thread).
#include <cstdint>

namespace Quorim::Analytics {

class AnalyticsService;

class AnalyticsDebugSubscriber {
public:
    static constexpr const char* EMITTER_ID = "AnalyticsService";

    explicit AnalyticsDebugSubscriber(AnalyticsService& analytics);
    ~AnalyticsDebugSubscriber();
    AnalyticsDebugSubscriber(const AnalyticsDebugSubscriber&) = delete;
    AnalyticsDebugSubscriber& operator=(const AnalyticsDebugSubscriber&) = delete;

private:
    AnalyticsService& analytics_;
    std::uint64_t ids_[5] = {};
};

}  // namespace Quorim::Analytics
