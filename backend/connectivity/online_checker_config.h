#pragma once
// Settings of the online checker: settings object "OnlineChecker" in "QuorimServices/Core".
// Main thread only.
#include <memory>

#include <utility>

#include "services/config/kept_settings.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim {

class OnlineCheckerConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Core";
    static constexpr const char* kFileName = "OnlineChecker";

    // Loaded on first use and kept; null (after the loader's error line) while none is found.
    static std::shared_ptr<OnlineCheckerConfig> Instance() { return KeptSettings<OnlineCheckerConfig>::Get(); }
    // Replaces the kept instance; null makes the next Instance() load again.
    static void SetInstance(std::shared_ptr<OnlineCheckerConfig> config) { KeptSettings<OnlineCheckerConfig>::Set(std::move(config)); }

    float refreshInterval = 5;    // seconds between two checks of the refresh loop
    float checkOnFocusDelay = 3;  // seconds after focus returns before checking
    bool focusStrategy = true;    // check when focus returns
    bool refreshStrategy = true;  // run the refresh loop
    bool startupStrategy = true;  // check during start-up
};

}  // namespace Quorim
