#pragma once
// Settings of the online date: settings object "OnlineDate" in "QuorimServices/Core".
// Main thread only.
#include <cstdint>
#include <memory>

#include <utility>

#include "services/config/kept_settings.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim {

class OnlineDateSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Core";
    static constexpr const char* kFileName = "OnlineDate";

    // A test switch that forces the outcome of the online step.
    enum class DebugStateEnum : std::int32_t { NONE = 0, WAITING_FOR_CLOCK = 1, FAILURE = 2, SUCCESS = 3 };
    // Whether the service updates by itself at start-up and on return to the foreground.
    enum class ServiceUpdateStateEnum : std::int32_t { AUTOMATIC = 0, MANUAL = 1 };

    // Loaded on first use and kept; null (after the loader's error line) while none is found.
    static std::shared_ptr<OnlineDateSettings> Instance() { return KeptSettings<OnlineDateSettings>::Get(); }
    // Replaces the kept instance; null makes the next Instance() load again.
    static void SetInstance(std::shared_ptr<OnlineDateSettings> settings) { KeptSettings<OnlineDateSettings>::Set(std::move(settings)); }

    DebugStateEnum _debugState = DebugStateEnum::NONE;
    ServiceUpdateStateEnum _serviceUpdateState = ServiceUpdateStateEnum::AUTOMATIC;
    std::int32_t _onlineCheckRetryCount = 3;
    std::int32_t _delayBetweenRetries = 200;  // milliseconds
    // No device-clock fallback is recorded before a first server time.
    bool _forceOnlineSyncOnFirstSession = false;
};

}  // namespace Quorim
