/*
 * Turns accumulated ad revenue into conversion values. GetController picks a formula from the
 * settings; its constructor checks the bins and then subscribes to revenue records. Each record
 * raises the stored total _adLtv and runs ProcessConversionValue, which finds the total's bin and
 * passes value and grade to the manager. The manager does the clamping and drops values that don't
 * rise, so the formulas may send the same value repeatedly.
 */
#include "analytics/bridges/attribution/conversion_value_controllers.h"

#include <algorithm>
#include <stdexcept>

#include "analytics/bridges/attribution/attribution_manager.h"
#include "analytics/center/analytics_service.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

AbstractConversionValueController::AbstractConversionValueController(AttributionManager* manager, AnalyticsService* analytics,
                                                                     DataCacheLocalNS::DataCacheLocal* dataCache)
    : manager_(manager), _analytics(analytics), _dataCache(dataCache) {}

// The revenue handler holds a bare this, so it must be removed before the object goes. The
// analytics service has to outlive the subscription.
AbstractConversionValueController::~AbstractConversionValueController() { Dispose(); }

void AbstractConversionValueController::Subscribe() {
    // Continues the total of earlier runs. With 0.01 stored, a record of 0.012 makes 0.022, which
    // the default bins of AdIapBinsController turn into value 4.
    _adLtv = _dataCache ? _dataCache->GetFloat(AD_LTV_KEY, 0) : 0.0f;
    if (!_analytics) return;
    revenueHandler_ = _analytics->OnAdRevenue.Add([this](const std::shared_ptr<const AdRevenueEvent>& record) {
        if (!record) return;
        _adLtv += static_cast<float>(record->Revenue);
        if (_dataCache) _dataCache->SetFloat(AD_LTV_KEY, _adLtv);
        ProcessConversionValue();
    });
}

// A handler id of 0 means not subscribed, so repeated calls do nothing.
void AbstractConversionValueController::Dispose() {
    if (_analytics && revenueHandler_) _analytics->OnAdRevenue.Remove(revenueHandler_);
    revenueHandler_ = 0;
}

void AbstractConversionValueController::SetNewConversionValue(int value, CoarseConversionValue coarse) {
    // Not awaited: this returns without the layer's answer, and a failure goes to the background
    // exception handler.
    if (manager_) TasksExtensions::HandleBackgroundException(manager_->SetConversionValue(value, coarse));
}

// Index of the first amount above the value, or the list's size if none is. A value equal to a
// bound belongs to the next bin: 0.5 in {0, 0.5, 1} gives 2. The amounts must ascend.
int AbstractConversionValueController::BinIndex(const std::vector<double>& amounts, double value) {
    const auto it = std::find_if(amounts.begin(), amounts.end(), [value](double amount) { return amount > value; });
    return static_cast<int>(it - amounts.begin());
}

AdIapBinsController::AdIapBinsController(AttributionManager* manager, AnalyticsService* analytics,
                                         DataCacheLocalNS::DataCacheLocal* dataCache, const ConversionValueConfig& config)
    : AbstractConversionValueController(manager, analytics, dataCache) {
    // Checked before Subscribe, so a rejected configuration leaves no handler behind. The
    // parameters must also be filled by then, since the handler uses them.
    if (!config.ad_iap_bins_parameters || config.ad_iap_bins_parameters->ad_bins.size() != 14)
        throw std::invalid_argument("ad_bins' length should be 14");
    parameters_ = *config.ad_iap_bins_parameters;
    Subscribe();
}

// On a first run the manager raises this 0 to 1; once a value is stored, the request is dropped.
void AdIapBinsController::InitConversionValue() { SetNewConversionValue(0, CoarseConversionValue::Low); }

void AdIapBinsController::ProcessConversionValue() {
    // The index runs from 0 to 14, so a positive total gives 1 to 15. A total beyond the last
    // bound gives 15.
    if (_adLtv > 0)
        SetNewConversionValue(BinIndex(parameters_.ad_bins, static_cast<double>(_adLtv)) + 1, CoarseConversionValue::Medium);
    else
        SetNewConversionValue(0, CoarseConversionValue::Low);
}

LtvBinsController::LtvBinsController(AttributionManager* manager, AnalyticsService* analytics,
                                     DataCacheLocalNS::DataCacheLocal* dataCache, const ConversionValueConfig& config)
    : AbstractConversionValueController(manager, analytics, dataCache) {
    if (!config.ltv_bins_parameters || config.ltv_bins_parameters->bins.size() != 61)
        throw std::invalid_argument("bins' length should be 61");
    parameters_ = *config.ltv_bins_parameters;
    Subscribe();
}

void LtvBinsController::InitConversionValue() { SetNewConversionValue(1, CoarseConversionValue::Low); }

void LtvBinsController::ProcessConversionValue() {
    const float total = _adLtv;
    if (total > 0) {
        const int index = BinIndex(parameters_.bins, static_cast<double>(total));
        // With 61 bounds the index runs from 0 to 61, so adding 2 gives 2 to 63 and ends exactly
        // at the manager's upper limit. A different bin count would break that fit. The grade
        // depends on the total alone: exactly 1.1f is still Medium.
        SetNewConversionValue(index + 2, total > 1.1f ? CoarseConversionValue::High : CoarseConversionValue::Medium);
    } else {
        SetNewConversionValue(2, CoarseConversionValue::Low);
    }
}

std::unique_ptr<AbstractConversionValueController> GetController(AttributionManager* manager, AnalyticsService* analytics,
                                                                 DataCacheLocalNS::DataCacheLocal* dataCache,
                                                                 const std::shared_ptr<ConversionValueConfig>& config) {
    try {
        // An empty method selects the default bins even if the settings carry their own. An
        // unknown method gives null without an exception, so it skips the second attempt below.
        if (config && !config->method_chosen.empty()) {
            if (config->method_chosen == "ad_iap_bins")
                return std::make_unique<AdIapBinsController>(manager, analytics, dataCache, *config);
            if (config->method_chosen == "ltv_bins")
                return std::make_unique<LtvBinsController>(manager, analytics, dataCache, *config);
            return nullptr;
        }
        return std::make_unique<AdIapBinsController>(manager, analytics, dataCache,
                                                     *ConversionValueControllerRouter::GetDefaultConfig());
    } catch (const std::exception&) {
        Logging::DravLog::Error(engine::ExceptionText(std::current_exception()));
    }
    // Second attempt after a rejected formula, now with the ad bins of the same settings. For
    // example, "ltv_bins" with 60 bounds fails above, but runs as ad bins here if those number 14.
    try {
        return std::make_unique<AdIapBinsController>(manager, analytics, dataCache,
                                                     config ? *config : *ConversionValueControllerRouter::GetDefaultConfig());
    } catch (const std::exception&) {
        // Neither formula can run: no conversion value in this run.
        Logging::DravLog::Error(engine::ExceptionText(std::current_exception()));
        return nullptr;
    }
}

}  // namespace Quorim::Analytics
