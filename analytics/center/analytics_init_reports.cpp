#include "analytics/center/analytics_init_reports.h"

#include "analytics/center/analytics_service.h"
#include "foundation/list_pool.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::Analytics {
namespace {

CollectionPool<AnalyticsParams>& ParamsPool() {
    static CollectionPool<AnalyticsParams> pool(16, 4);
    return pool;
}

}  // namespace

void AnalyticsInitReports::Install() {
    if (dynamic_cast<AnalyticsInitReports*>(&IServicesInitAnalytics::Instance())) return;
    IServicesInitAnalytics::SetInstance(std::make_shared<AnalyticsInitReports>());
}

bool AnalyticsInitReports::IsFreshInstall() { return AnalyticsService::IsFreshInstall(); }

const rt::TypeInfo* AnalyticsInitReports::AnalyticsServiceType() { return &rt::TypeOf<AnalyticsService>(); }

std::shared_ptr<AnalyticsParams> AnalyticsInitReports::GetParams() { return ParamsPool().GetOne(); }

void AnalyticsInitReports::ReturnParams(std::shared_ptr<AnalyticsParams> params) {
    ParamsPool().ReturnOne(std::move(params));
}

void AnalyticsInitReports::SendEvent(IService& analyticsService, const std::string& eventName, float value,
                                     const AnalyticsParams* params) {
    auto* hub = dynamic_cast<AnalyticsService*>(&analyticsService);
    if (!hub) return;
    if (!params) {
        hub->SendEvent(eventName, value, nullptr);
        return;
    }
    auto dict = AnalyticsService::ParamDictPool().GetOne();
    for (const auto& [key, v] : *params) dict->insert_or_assign(key, v);
    hub->SendEvent(eventName, value, dict.get());
    AnalyticsService::ParamDictPool().ReturnOne(std::move(dict));
}

}  // namespace Quorim::Analytics
