#pragma once
// ZurorororizProvider: the registry service of the own event pipeline. It subscribes to the hub's
// notifications, keeps every event, early event, ad-revenue event and conversion event in the
// persisted batch stores of its controllers, keeps its own copy of the user properties, and
// publishes them through its publish client. Its construction starts the start-up event.
//
// Threading: main thread only. The hub, the store, the date service and the online checker must
// outlive the provider, and the provider its requests in flight.
#include <memory>
#include <string>
#include <vector>

#include "analytics/pipeline/online_check.h"
#include "analytics/pipeline/zurorororiz_config.h"
#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "services/core/service_contracts.h"

namespace Quorim {
class ADateService;
class OnlineDateService;
namespace DataCacheLocalNS {
class DataCacheLocal;
}
namespace Analytics {
class AnalyticsService;
}
}  // namespace Quorim

namespace Quorim::Zurorororiz {

class PubSubClient;
class ZurorororizUserEventsController;
class ZurorororizAdRevenueController;
class ZurorororizConversionEventsController;
class ZurorororizUserPropertiesController;

struct ZurorororizProviderVersion {
    static constexpr const char* Version = "5.4.2-preview-develop.2";
};

class ZurorororizProvider : public rt::Object, public IServiceWithDependencies, public IInitSensitiveService {
public:
    ZurorororizProvider();
    ~ZurorororizProvider() override;
    ZurorororizProvider(const ZurorororizProvider&) = delete;
    ZurorororizProvider& operator=(const ZurorororizProvider&) = delete;

    // The hub, the local store, the online date service and the online checker, in this order.
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    // What AsyncInit does once it has its services (tests give their own). `onlineDateService`
    // names the date service when it is the online one.
    void Start(Analytics::AnalyticsService& hub, DataCacheLocalNS::DataCacheLocal& dataCache, ADateService* dateService,
               OnlineCheck onlineChecker, OnlineDateService* onlineDateService = nullptr);
    // Waits for the first token, then flushes the stores and triggers the property flusher.
    rt::Task<void> FlushPendingData();

    PubSubClient* Client() const { return _pubSubClient.get(); }
    ZurorororizUserEventsController* UserEvents() const { return _userEvents.get(); }
    ZurorororizAdRevenueController* AdRevenue() const { return _adRevenue.get(); }
    ZurorororizConversionEventsController* Conversions() const { return _conversions.get(); }
    ZurorororizUserPropertiesController* UserProperties() const { return _userProperties.get(); }

private:
    void Subscribe();

    Analytics::AnalyticsService* _analyticsService = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    std::unique_ptr<PubSubClient> _pubSubClient;
    std::unique_ptr<ZurorororizUserEventsController> _userEvents;
    std::unique_ptr<ZurorororizAdRevenueController> _adRevenue;
    std::unique_ptr<ZurorororizConversionEventsController> _conversions;
    std::unique_ptr<ZurorororizUserPropertiesController> _userProperties;
    std::vector<std::uint64_t> _eventHandlers;  // OnEvent, OnEarlyEvent, OnAdRevenue, OnConversionEvent, OnUserProperty
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Quorim::Zurorororiz
