#pragma once
// The services initializer's view of the hub (IServicesInitAnalytics): the fresh-install flag,
// the hub's service type, a pool of parameter lists and event sending through the fetched hub.
// Install it before start-up, so that the fresh-install flag is read before any service writes.
//
// Threading: as the interface (main thread); the pool is safe from any thread.
#include <memory>
#include <string>

#include "services/initializer/services_init_analytics.h"

namespace Quorim::Analytics {

class AnalyticsInitReports final : public IServicesInitAnalytics {
public:
    // Makes this the initializer's analytics (idempotent).
    static void Install();

    bool IsFreshInstall() override;
    const rt::TypeInfo* AnalyticsServiceType() override;
    std::shared_ptr<AnalyticsParams> GetParams() override;
    void ReturnParams(std::shared_ptr<AnalyticsParams> params) override;
    // Later entries of a key replace earlier ones (in the first one's place). A service that is
    // not the hub sends nothing.
    void SendEvent(IService& analyticsService, const std::string& eventName, float value,
                   const AnalyticsParams* params) override;
};

}  // namespace Quorim::Analytics
