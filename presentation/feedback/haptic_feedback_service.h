#pragma once
// HapticFeedbackService: short haptic patterns, at most one every 0.1 s of real time, when the
// device supports haptics and the player has not switched them off ("HAPTIC_ENABLED" in the local
// store; the race's settings toggle sets it). A request inside the cool-down is dropped, not delayed. Main thread only.
#include <cstdint>
#include <vector>

#include "game/neighbours/haptics.h"
#include "platform/runtime/object.h"
#include "services/core/i_service.h"
#include "services/core/service_contracts.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim {

struct HapticfeedbackVersion {
    static constexpr const char* Version = "4.0.4";
};

enum class HapticFeedbackType : std::int32_t { SelectionChange = 0, ImpactLight = 1, ImpactMedium = 2, ImpactHeavy = 3,
                                               Success = 4, Warning = 5, Failure = 6, None = 7 };

class HapticFeedbackService : public rt::Object, public IServiceWithDependencies, public IHapticFeedback {
public:
    static constexpr const char* ENABLED_DATACACHE_KEY = "HAPTIC_ENABLED";
    static constexpr double HAPTIC_FEEDBACK_COOLDOWN = 0.1;

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}

    void Trigger(HapticFeedbackType type);
    void SetHapticEnabled(bool enabled) override;

    bool IsSupportedForPlatform = false;
    bool IsHapticEnabled = false;

private:
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    double _lastHapticTriggered = 0;
    bool _hasTriggered = false;
};

// The shortcut for scene events; it takes its service on first use (none before the service has
// initialised: triggers then do nothing).
class HapticFeedbackHandler {
public:
    static HapticFeedbackService* Service();
    static void Trigger(HapticFeedbackType type);
    static bool IsSupportedForPlateform();
};

}  // namespace Quorim
