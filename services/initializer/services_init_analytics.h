#pragma once
// What start-up reports to the analytics hub, seen from here: the hub's fresh-install flag, the
// hub's service type (waited for and fetched through the registry like any service), its pool of
// event parameters and its event sending. The hub installs its own implementation at start; until
// then the default knows no hub and sends nothing.
//
// Main thread only (set the instance before start-up).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"

namespace rt {
class TypeInfo;
}

namespace Quorim {

class IService;

// The parameters of one event, in the order they were set.
using AnalyticsParams = std::vector<std::pair<std::string, rt::Value>>;

class IServicesInitAnalytics {
public:
    virtual ~IServicesInitAnalytics() = default;

    // True when this is the first run after installation; the hub keeps its first answer, so it
    // must be read before any service exists.
    virtual bool IsFreshInstall() = 0;
    // The hub's service type; null when there is no hub.
    virtual const rt::TypeInfo* AnalyticsServiceType() = 0;
    // An empty parameter list from the hub's pool, and its way back.
    virtual std::shared_ptr<AnalyticsParams> GetParams() = 0;
    virtual void ReturnParams(std::shared_ptr<AnalyticsParams> params) = 0;
    // Queues the event on the fetched hub service and returns at once; the parameters (null: none)
    // are copied, so the caller may give them back right after the call.
    virtual void SendEvent(IService& analyticsService, const std::string& eventName, float value,
                           const AnalyticsParams* params) = 0;

    static IServicesInitAnalytics& Instance();
    // Null restores the default.
    static void SetInstance(std::shared_ptr<IServicesInitAnalytics> analytics);
};

}  // namespace Quorim
