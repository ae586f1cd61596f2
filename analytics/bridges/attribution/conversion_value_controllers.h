#pragma once
// The two formulas of the conversion value, fed with the ad revenue of the first day:
//   ad_iap_bins: 1 + the bin of the accumulated revenue among 14 amounts (coarse Medium), 0/Low
//                before any revenue;
//   ltv_bins:    2 + the bin among 61 amounts (coarse High above 1.1, else Medium), 2/Low before.
// A bin is the position of the first amount strictly above the value (the number of amounts when
// none is). The accumulated revenue is kept in the preference float "CV_ltvAd".
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/bridges/attribution/conversion_value_config.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Analytics {

class AnalyticsService;
class AttributionManager;

class AbstractConversionValueController {
public:
    static constexpr const char* AD_LTV_KEY = "CV_ltvAd";

    AbstractConversionValueController(AttributionManager* manager, AnalyticsService* analytics,
                                      DataCacheLocalNS::DataCacheLocal* dataCache);
    virtual ~AbstractConversionValueController();

    virtual std::string Version() const = 0;
    virtual std::string Formula() const = 0;
    virtual void Dispose();
    virtual void ProcessConversionValue() = 0;
    virtual void InitConversionValue() = 0;

    void SetNewConversionValue(int value, CoarseConversionValue coarse);
    float _adLtv = 0;

    static int BinIndex(const std::vector<double>& amounts, double value);

protected:
    void Subscribe();

    AttributionManager* manager_;
    AnalyticsService* _analytics;
    DataCacheLocalNS::DataCacheLocal* _dataCache;
    std::uint64_t revenueHandler_ = 0;
};

class AdIapBinsController final : public AbstractConversionValueController {
public:
    // Throws std::invalid_argument unless the bins hold exactly 14 amounts.
    AdIapBinsController(AttributionManager* manager, AnalyticsService* analytics, DataCacheLocalNS::DataCacheLocal* dataCache,
                        const ConversionValueConfig& config);
    std::string Version() const override { return std::to_string(parameters_.version); }
    std::string Formula() const override { return "ad_iap_bins"; }
    void ProcessConversionValue() override;
    void InitConversionValue() override;

private:
    AdIapBinsConfig parameters_;
};

class LtvBinsController final : public AbstractConversionValueController {
public:
    // Throws std::invalid_argument ("bins' length should be 61") unless the bins hold 61 amounts.
    LtvBinsController(AttributionManager* manager, AnalyticsService* analytics, DataCacheLocalNS::DataCacheLocal* dataCache,
                      const ConversionValueConfig& config);
    std::string Version() const override { return std::to_string(parameters_.version); }
    std::string Formula() const override { return "ltv_bins"; }
    void ProcessConversionValue() override;
    void InitConversionValue() override;

private:
    LtvBinsConfig parameters_;
};

// The controller of the configuration's method (none for an unknown one); the ad-bins controller
// of the given configuration when building the chosen one fails.
std::unique_ptr<AbstractConversionValueController> GetController(AttributionManager* manager, AnalyticsService* analytics,
                                                                 DataCacheLocalNS::DataCacheLocal* dataCache,
                                                                 const std::shared_ptr<ConversionValueConfig>& config);

}  // namespace Quorim::Analytics
