#pragma once
// The analytics hub as the services below it see it: a service object that starts at once, and the
// start-up reports that name it as the hub and send nothing.
#include <memory>
#include <string>

#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "platform/runtime/type_registry.h"
#include "services/core/i_service.h"
#include "services/initializer/services_init_analytics.h"

namespace testsupport {

class FakeHub : public rt::Object, public Quorim::IService {
public:
    rt::Task<Quorim::ServiceInitializationResponse::Ptr> AsyncInit() override {
        return rt::FromResult(Quorim::ServiceInitializationResponse::Success());
    }
    void ResetService() override {}
};

class FakeStartupAnalytics : public Quorim::IServicesInitAnalytics {
public:
    bool IsFreshInstall() override { return false; }
    const rt::TypeInfo* AnalyticsServiceType() override { return &rt::TypeOf<FakeHub>(); }
    std::shared_ptr<Quorim::AnalyticsParams> GetParams() override { return std::make_shared<Quorim::AnalyticsParams>(); }
    void ReturnParams(std::shared_ptr<Quorim::AnalyticsParams>) override {}
    void SendEvent(Quorim::IService&, const std::string&, float, const Quorim::AnalyticsParams*) override {}
};

}  // namespace testsupport
