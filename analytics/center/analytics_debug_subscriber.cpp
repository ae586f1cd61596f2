/*
 * Adds one logging handler to each of the hub's five notifications and takes them off again when
 * the object goes, keeping the ids in between.
 */
#include "analytics/center/analytics_debug_subscriber.h"

#include <string>

#include "analytics/center/analytics_service.h"
#include "services/logging/drav_logger.h"

namespace Quorim::Analytics {
namespace {

template <class Record>
std::uint64_t Attach(AnalyticsNotification<Record>& notification) {
    // The handler captures nothing of the subscriber; the virtual ToString picks the text for the
    // record's real type.
    return notification.Add([](const std::shared_ptr<const Record>& record) {
        Logging::DravLogger::LogWithSeverity(std::string(AnalyticsDebugSubscriber::EMITTER_ID),
                                             Logging::LogSeverity::DEBUG, record->ToString());
    });
}

}  // namespace

AnalyticsDebugSubscriber::AnalyticsDebugSubscriber(AnalyticsService& analytics) : analytics_(analytics) {
    ids_[0] = Attach(analytics.OnEvent);
    ids_[1] = Attach(analytics.OnEarlyEvent);
    ids_[2] = Attach(analytics.OnAdRevenue);
    ids_[3] = Attach(analytics.OnConversionEvent);
    ids_[4] = Attach(analytics.OnUserProperty);
}

AnalyticsDebugSubscriber::~AnalyticsDebugSubscriber() {
    // An id belongs to the notification that issued it, so the slots here must match those filled
    // in the constructor.
    analytics_.OnEvent.Remove(ids_[0]);
    analytics_.OnEarlyEvent.Remove(ids_[1]);
    analytics_.OnAdRevenue.Remove(ids_[2]);
    analytics_.OnConversionEvent.Remove(ids_[3]);
    analytics_.OnUserProperty.Remove(ids_[4]);
}

}  // namespace Quorim::Analytics
