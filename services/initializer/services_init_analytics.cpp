#include "services/initializer/services_init_analytics.h"

namespace Quorim {
namespace {

class NoServicesInitAnalytics final : public IServicesInitAnalytics {
public:
    bool IsFreshInstall() override { return false; }
    const rt::TypeInfo* AnalyticsServiceType() override { return nullptr; }
    std::shared_ptr<AnalyticsParams> GetParams() override { return std::make_shared<AnalyticsParams>(); }
    void ReturnParams(std::shared_ptr<AnalyticsParams>) override {}
    void SendEvent(IService&, const std::string&, float, const AnalyticsParams*) override {}
};

std::shared_ptr<IServicesInitAnalytics>& Slot() {
    static std::shared_ptr<IServicesInitAnalytics> slot = std::make_shared<NoServicesInitAnalytics>();
    return slot;
}

}  // namespace

IServicesInitAnalytics& IServicesInitAnalytics::Instance() { return *Slot(); }

void IServicesInitAnalytics::SetInstance(std::shared_ptr<IServicesInitAnalytics> analytics) {
    Slot() = analytics ? std::move(analytics) : std::make_shared<NoServicesInitAnalytics>();
}

}  // namespace Quorim
