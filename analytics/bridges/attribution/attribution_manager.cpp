/*
 * Connects the conversion value formula with the platform's attribution layer. AsyncInit restores
 * the last accepted value, registers it for events and, if the layer is affected and the install
 * is recent enough, builds a controller. That controller listens to ad revenue and calls back into
 * SetConversionValue, which filters the value, awaits the layer's answer, and then stores and
 * reports what was accepted. life_ guards the event setter and that wait against a destroyed
 * manager.
 */
#include "analytics/bridges/attribution/attribution_manager.h"

#include <algorithm>

#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/bridges/attribution/ios_attribution.h"
#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/session/session_tracker_service.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/application.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace Quorim::Analytics {

AttributionManager::~AttributionManager() { ResetService(); }

std::shared_ptr<INativeAttribution> AttributionManager::PlatformAttribution() {
    if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer)
        return std::make_shared<DisabledAttribution>();
    // The component belongs to its scene object; the layer is held through it.
    return std::dynamic_pointer_cast<iOSAttribution>(iOSAttribution::Create()->shared_from_this());
}

std::vector<const rt::TypeInfo*> AttributionManager::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()};
    AppendNeighbourTypes<IRemoteSettingsSections>(types);
    types.push_back(&rt::TypeOf<SessionTrackerService>());
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> AttributionManager::AsyncInit() {
    if (!depsGiven_) {
        auto& registry = ServicesManager::Instance();
        _analytics = registry.GetService<AnalyticsService>();
        _dataCache = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
        _sessionTracker = registry.GetService<SessionTrackerService>();
    }
    _config = ConversionValueControllerRouter::GetConfig();
    // -1 means no value was accepted yet. It lies below every value the formulas send, so the
    // first one passes the test in SetConversionValue, and events carry -1 until then.
    _conversionValue = _dataCache ? _dataCache->GetInt(CONVERSION_VALUE_CACHE_KEY, -1) : -1;
    const std::weak_ptr<char> alive = life_;
    if (_analytics)
        _analytics->AddEventContextSetter(CONTEXT_SETTER_KEY, [this, alive](AnalyticsObject& record) {
            if (!alive.expired())
                ParametersListExtensions::AddParameter(record.Parameters, "conversion_value", _conversionValue, MODE::KEEP_NEW);
        });
    if (!_nativeAttribution) _nativeAttribution = PlatformAttribution();
    if (_nativeAttribution->IsAffected() && !HasExpired()) {
        // The layer is initialised first because InitConversionValue already sends it a value. The
        // controller is stored before that call so that SetConversionValue can read its version
        // and formula.
        _nativeAttribution->Init(_analytics);
        _conversionValueController = GetController(this, _analytics, _dataCache, _config);
        if (_conversionValueController) _conversionValueController->InitConversionValue();
    }
    co_return ServiceInitializationResponse::Success();
}

// Also run by the destructor; a second call finds no controller and does nothing more. The last
// value is kept, so the event setter goes on adding it while the manager lives.
void AttributionManager::ResetService() {
    if (_conversionValueController) _conversionValueController->Dispose();
    _conversionValueController.reset();
    _analytics = nullptr;
    _dataCache = nullptr;
}

bool AttributionManager::HasExpired() {
    // EXPIRY_MILLISECONDS is 24 * 60 * 60 * 1000, and an age of exactly that still counts as in
    // time. Without a session tracker the period never ends.
    return _sessionTracker && _sessionTracker->GetMillisecondsTimeSinceInstall() > EXPIRY_MILLISECONDS;
}

// Replaces the running total instead of adding to it, and doesn't store it. The next revenue
// record adds to this total and stores the sum.
void AttributionManager::TriggerConversionValue(float adLtv) {
    if (!_conversionValueController) return;
    _conversionValueController->_adLtv = adLtv;
    _conversionValueController->ProcessConversionValue();
}

rt::Task<void> AttributionManager::SetConversionValue(int value, CoarseConversionValue coarse) {
    // The value only ever rises.
    if (!_nativeAttribution || !_nativeAttribution->IsAffected() || _conversionValue >= value) co_return;
    value = std::clamp(value, 1, 63);
    const std::weak_ptr<char> alive = life_;
    const int accepted = co_await _nativeAttribution->SetConversionValue(value, coarse);
    // -1 from the layer counts as not accepted. The equality test drops repeats: with 63 stored, a
    // request for 64 passes the first test, is clamped to 63 and ends here if the layer answers
    // 63.
    if (alive.expired() || accepted == -1 || accepted == _conversionValue) co_return;
    _conversionValue = accepted;
    if (_dataCache) _dataCache->SetInt(CONVERSION_VALUE_CACHE_KEY, accepted);
    // ResetService may have run during the wait, clearing the controller, the store and the
    // analytics pointer, hence the new null tests.
    const std::string version = _conversionValueController ? _conversionValueController->Version() : "N/D";
    const std::string formula = _conversionValueController ? _conversionValueController->Formula() : "N/D";
    if (_analytics) _analytics->SetUserProperty("conversion value", std::to_string(accepted));
    if (_analytics) _analytics->SetUserProperty("coarse conversion value", std::string(CoarseName(coarse)));
    if (_analytics) _analytics->SetUserProperty("conv value version", version);
    if (_analytics) _analytics->SetUserProperty("conv value formula", formula);
    if (!_analytics) co_return;
    // The dictionary is borrowed from a shared pool and goes back once SendEvent has returned; p
    // must not be used after that.
    auto p = AnalyticsService::ParamDictPool().GetOne();
    p->insert_or_assign("conversion_value", accepted);
    p->insert_or_assign("formula", formula);
    p->insert_or_assign("version", version);
    p->insert_or_assign("coarse", std::string(CoarseName(coarse)));
    _analytics->SendEvent("conversion value update", 1, p.get());
    AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
}

}  // namespace Quorim::Analytics
