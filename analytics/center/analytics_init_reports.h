#pragma once
// What the service layer sees of the hub, implemented here: the services initializer's start-up
// reports (IServicesInitAnalytics: the fresh-install flag, the hub's service type, a pool of
// parameter lists, event sending through the fetched hub) and the bridge of the services below the
// hub (IAnalyticsBridge: user properties and event context setters). Install both before start-up,
// so that the fresh-install flag is read before any service writes.
//
// Threading: as the interfaces (main thread); the pool is safe from any thread.
#include <memory>
#include <string>

#include "services/analytics_bridge/analytics_bridge.h"
#include "services/initializer/services_init_analytics.h"

namespace Quorim::Analytics {

class AnalyticsInitReports final : public IServicesInitAnalytics {
public:
    // Makes these the initializer's analytics and the services' bridge (idempotent).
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

class AnalyticsServicesBridge final : public IAnalyticsBridge {
public:
    void SetUserProperty(IService& analyticsService, const std::string& name, const rt::Value& value) override;
    void SendEvent(IService& analyticsService, const std::string& name, float value,
                   const std::vector<std::pair<std::string, rt::Value>>& parameters) override;
    void AddUserPropertyContextSetter(IService& analyticsService, const std::string& key,
                                      EventContextSetter setter) override;
    // The setter sees the event's parameters as plain key/value texts (null values already gone);
    // what it leaves is the event's new parameter list.
    void AddEventContextSetter(IService& analyticsService, const std::string& key, EventContextSetter setter) override;
    // The same with the record's attributes as a second plain list, replaced by what it leaves.
    void AddEventRecordContextSetter(IService& analyticsService, const std::string& key,
                                     RecordContextSetter setter) override;
    void AddUserPropertyRecordContextSetter(IService& analyticsService, const std::string& key,
                                            RecordContextSetter setter) override;
};

}  // namespace Quorim::Analytics
