/*
 * Plays haptic patterns on request and drops those that come too soon after the last. AsyncInit
 * reads the device support and the saved switch; until it has run, both flags are false and
 * Trigger does nothing. The static functions of the handler pass calls on to the service, which
 * they look up and then keep.
 */
#include "presentation/feedback/haptic_feedback_service.h"

#include "data/local/data_cache_local.h"
#include "platform/engine/haptics.h"
#include "platform/engine/time.h"
#include "platform/runtime/type_info.h"
#include "services/core/services_manager.h"

namespace Quorim {

std::vector<const rt::TypeInfo*> HapticFeedbackService::GetDependencyClasses() {
    return {&rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()};
}

rt::Task<ServiceInitializationResponse::Ptr> HapticFeedbackService::AsyncInit() {
    _dataCache = ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>();
    IsSupportedForPlatform = engine::Haptics::DeviceSupportsHaptics();
    // Without a store the switch starts on, and a later change is held only in this object.
    IsHapticEnabled = _dataCache ? _dataCache->GetBool(ENABLED_DATACACHE_KEY, true) : true;
    return rt::FromResult(ServiceInitializationResponse::Success());
}

void HapticFeedbackService::SetHapticEnabled(bool enabled) {
    if (enabled == IsHapticEnabled) return;
    IsHapticEnabled = enabled;
    if (_dataCache) _dataCache->SetBool(ENABLED_DATACACHE_KEY, enabled);
}

void HapticFeedbackService::Trigger(HapticFeedbackType type) {
    if (!IsHapticEnabled || !IsSupportedForPlatform) return;
    // After a pattern at 10.0 s, a request at 10.05 is dropped and one at 10.1 plays; the 1e-9 in
    // the test keeps rounding from refusing the latter.
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // The cool-down runs from the last pattern played; before any, nothing holds a request back.
    if (_hasTriggered && now < _lastHapticTriggered + HAPTIC_FEEDBACK_COOLDOWN - 1e-9) return;
    engine::HapticPattern pattern;
    switch (type) {
        // Returns before the time is stored, so it starts no cool-down.
        case HapticFeedbackType::None: return;
        case HapticFeedbackType::ImpactLight: pattern = engine::HapticPattern::LightImpact; break;
        case HapticFeedbackType::ImpactMedium: pattern = engine::HapticPattern::MediumImpact; break;
        case HapticFeedbackType::ImpactHeavy: pattern = engine::HapticPattern::HeavyImpact; break;
        case HapticFeedbackType::Success: pattern = engine::HapticPattern::Success; break;
        case HapticFeedbackType::Warning: pattern = engine::HapticPattern::Warning; break;
        case HapticFeedbackType::Failure: pattern = engine::HapticPattern::Failure; break;
        // SelectionChange lands here, as does any value outside the enum.
        default: pattern = engine::HapticPattern::RigidImpact; break;
    }
    engine::Haptics::Play(pattern, false, false, -1);
    _lastHapticTriggered = now;
    _hasTriggered = true;
}

HapticFeedbackService* HapticFeedbackHandler::Service() {
    static HapticFeedbackService* service = nullptr;
    // Only a service that was found is kept, so a call made too early leads to a new lookup next
    // time.
    if (!service) service = ServicesManager::Instance().GetService<HapticFeedbackService>();
    return service;
}

void HapticFeedbackHandler::Trigger(HapticFeedbackType type) {
    if (auto* s = Service()) s->Trigger(type);
}

bool HapticFeedbackHandler::IsSupportedForPlateform() {
    auto* s = Service();
    return s && s->IsSupportedForPlatform;
}

}  // namespace Quorim
