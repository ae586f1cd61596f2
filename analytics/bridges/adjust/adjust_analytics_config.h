#pragma once
// Settings of the attribution bridge: settings object "Adjust" in "QuorimServices/Analytics".
// Main thread only.
#include <memory>
#include <string>

#include "platform/engine/scriptable_object.h"
#include "platform/sdk/adjust/adjust.h"

namespace Quorim::Analytics {

class AdjustAnalyticsConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Analytics";
    static constexpr const char* kFileName = "Adjust";

    // Loaded once and kept; null while none is found.
    static std::shared_ptr<AdjustAnalyticsConfig> Instance();
    static void SetInstance(std::shared_ptr<AdjustAnalyticsConfig> config);

    sdk::AdjustEnvironment Environment() const {
        return ForProduction ? sdk::AdjustEnvironment::Production : sdk::AdjustEnvironment::Sandbox;
    }
    sdk::AdjustLogLevel LogLevel() const { return static_cast<sdk::AdjustLogLevel>(logLevel); }
    const std::string& AppToken() const { return AdjustAppTokenAndroid; }

    bool ForProduction = false;
    int logLevel = static_cast<int>(sdk::AdjustLogLevel::Verbose);
    std::string AdjustAppTokenAndroid;
    std::string AdjustAppTokenIOS;
    std::string FacebookAppId;
};

// Local-store files with the identifier copies the linker leaves for the next start.
struct AdjustStaticKeys {
    static constexpr const char* ANALYTICS_USER_ID_KEY = "AnalyticsUserId-copy";
    static constexpr const char* DRAVLOGIN_AUTH_ID_KEY = "QuorimAuthId-copy";
    static constexpr const char* NATIVE_LOGIN_ID_KEY = "NativeLoginId-copy";
};

}  // namespace Quorim::Analytics
