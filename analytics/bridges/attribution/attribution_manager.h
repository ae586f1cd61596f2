#pragma once
// AttributionManager: keeps the attribution conversion value (1 to 63, with a coarse grade),
// computed from the ad revenue of the first 24 hours after install and handed to the platform's
// attribution layer, which only ever sees it rise; adds the last value to every event as
// "conversion_value". This platform's layer is not affected: no value is ever computed here.
//
// Threading: main thread only.
#include <memory>
#include <vector>

#include "analytics/bridges/attribution/conversion_value_controllers.h"
#include "analytics/bridges/attribution/native_attribution.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::Analytics {

class SessionTrackerService;

struct AttributionVersion {
    static constexpr const char* Version = "5.1.0-preview-earlyEvents.1";
};

class AttributionManager : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* CONVERSION_VALUE_CACHE_KEY = "CONVERSION_VALUE_LAST_VALUE";
    static constexpr const char* CONTEXT_SETTER_KEY = "AttributionManager";
    static constexpr int EXPIRY_MILLISECONDS = 86400000;

    ~AttributionManager() override;
    // Taken from the registry at start unless given beforehand; the layer defaults to this
    // platform's.
    void UseDependencies(AnalyticsService* analytics, DataCacheLocalNS::DataCacheLocal* dataCache,
                         SessionTrackerService* sessionTracker, std::shared_ptr<INativeAttribution> nativeAttribution) {
        _analytics = analytics, _dataCache = dataCache, _sessionTracker = sessionTracker;
        _nativeAttribution = std::move(nativeAttribution);
        depsGiven_ = true;
    }

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    rt::Task<void> SetConversionValue(int value, CoarseConversionValue coarse);
    int GetConversionValue() const { return _conversionValue; }
    void TriggerConversionValue(float adLtv);
    bool HasExpired();
    AbstractConversionValueController* Controller() const { return _conversionValueController.get(); }
    // The layer of the platform the application runs on.
    static std::shared_ptr<INativeAttribution> PlatformAttribution();

private:
    int _conversionValue = -1;
    std::shared_ptr<INativeAttribution> _nativeAttribution;
    std::unique_ptr<AbstractConversionValueController> _conversionValueController;
    std::shared_ptr<ConversionValueConfig> _config;
    AnalyticsService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    SessionTrackerService* _sessionTracker = nullptr;
    bool depsGiven_ = false;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Quorim::Analytics
