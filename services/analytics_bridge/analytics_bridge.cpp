/*
 * Keeps the one installed bridge in a function-local static and looks the hub's type up afresh at
 * each call, so a hub registered later is still found.
 */
#include "services/analytics_bridge/analytics_bridge.h"

#include <utility>

#include "platform/runtime/type_registry.h"
#include "services/initializer/services_init_analytics.h"

namespace Quorim {
namespace {

std::shared_ptr<IAnalyticsBridge>& Slot() {
    static std::shared_ptr<IAnalyticsBridge> slot;
    return slot;
}

}  // namespace

IAnalyticsBridge* IAnalyticsBridge::Instance() { return Slot().get(); }

// The slot shares ownership; a pointer from Instance() does not keep a replaced bridge alive.
void IAnalyticsBridge::SetInstance(std::shared_ptr<IAnalyticsBridge> bridge) { Slot() = std::move(bridge); }

const rt::TypeInfo* IAnalyticsBridge::AnalyticsServiceType() {
    if (const rt::TypeInfo* type = IServicesInitAnalytics::Instance().AnalyticsServiceType()) return type;
    return rt::TypeRegistry::Instance().FindByFullName("Quorim.Analytics.AnalyticsService");
}

}  // namespace Quorim
