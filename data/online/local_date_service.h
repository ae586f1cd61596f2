#pragma once
// LocalDateService: the date service synced from the device clock, at start-up and whenever the
// application regains focus. Adds "date" and "local_date" to every analytics event.
// Threading: main thread only.
#include <memory>

#include "data/online/a_date_service.h"

namespace Quorim {

namespace DataCacheLocalNS {
class ApplicationEventsHook;
}

class LocalDateService : public ADateService {
public:
    static constexpr const char* ContextSetterKey = "LocalDateService";

    LocalDateService();
    ~LocalDateService() override;

    // The analytics hub, when there is one.
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override { return AnalyticsDependency(); }
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    // Both dates from the device clock; completes at once.
    rt::Task<void> UpdateRealTime() override;

    void ApplicationOnfocusChanged(bool hasFocus);

private:
    IService* _analytics = nullptr;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> _focusHook;
};

}  // namespace Quorim
