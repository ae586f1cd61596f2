#pragma once
// The platform's attribution layer, which sets the conversion value natively. This platform's
// layer is not affected: it asks for nothing and answers a value as accepted at once.
// Main thread only.
#include "analytics/bridges/attribution/conversion_value_config.h"
#include "platform/runtime/task.h"

namespace Quorim::Analytics {

class AnalyticsService;

class INativeAttribution {
public:
    virtual ~INativeAttribution() = default;
    virtual bool IsAffected() = 0;
    virtual void Init(AnalyticsService* analytics) = 0;
    // The value the platform accepted, or -1.
    virtual rt::Task<int> SetConversionValue(int value, CoarseConversionValue coarse) = 0;
};

class DisabledAttribution final : public INativeAttribution {
public:
    bool IsAffected() override { return false; }
    void Init(AnalyticsService*) override {}
    rt::Task<int> SetConversionValue(int value, CoarseConversionValue) override { return rt::Task<int>::FromResult(value); }
};

}  // namespace Quorim::Analytics
