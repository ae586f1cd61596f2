#pragma once
// Stand-in of the Adjust attribution SDK: the operations the attribution bridge calls, each
// recorded. Quiet default: the SDK reports itself enabled as soon as InitSdk ran, and answers a
// fixed adid. Tests script the start (late: enabled only after EnableNow; never; InitSdk throws),
// the ids, and deliver deferred deep links.
//
// Threading: every operation is safe from any thread; callbacks run on the calling thread, except
// those held while the SDK is not enabled, which run on the thread that calls EnableNow.
#include <functional>
#include <map>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/sdk/sdk_call_record.h"

namespace sdk {

enum class AdjustEnvironment : int { Sandbox = 0, Production = 1 };
enum class AdjustLogLevel : int { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

class AdjustConfig {
public:
    AdjustConfig() = default;
    AdjustConfig(std::string appToken, AdjustEnvironment environment, bool allowSuppressLogLevel)
        : AppToken(std::move(appToken)), Environment(environment), AllowSuppressLogLevel(allowSuppressLogLevel) {}

    std::string AppToken;
    AdjustEnvironment Environment = AdjustEnvironment::Sandbox;
    bool AllowSuppressLogLevel = false;
    std::string FbAppId;
    AdjustLogLevel LogLevel = AdjustLogLevel::Info;
    bool IsSendingInBackgroundEnabled = false;
    bool IsDeferredDeeplinkOpeningEnabled = true;
    std::function<void(const std::string&)> DeferredDeeplinkDelegate;
    bool IsSkanAttributionEnabled = true;
};

class AdjustEvent {
public:
    explicit AdjustEvent(std::string eventToken) : EventToken(std::move(eventToken)) {}
    std::string EventToken;
};

class AdjustAdRevenue {
public:
    explicit AdjustAdRevenue(std::string source) : Source(std::move(source)) {}
    void SetRevenue(double amount, std::string currency) { Revenue = amount, Currency = std::move(currency); }

    std::string Source;
    double Revenue = 0;
    std::string Currency;
    std::string AdRevenueNetwork;
    std::string AdRevenueUnit;
    std::string AdRevenuePlacement;
};

// The SDK's scene component; with the manual-start flag it waits for InitSdk.
class AdjustComponent : public engine::Behaviour {
public:
    bool startManually = false;
};

class Adjust {
public:
    static void InitSdk(const AdjustConfig& config);
    static void AddGlobalCallbackParameter(const std::string& key, const std::string& value);
    static void RemoveGlobalCallbackParameter(const std::string& key);
    static void IsEnabled(const std::function<void(bool)>& callback);
    static void GetAdid(const std::function<void(const std::string&)>& callback);
    static void GetGoogleAdId(const std::function<void(const std::string&)>& callback);
    static void TrackAdRevenue(const AdjustAdRevenue& adRevenue);
    static void TrackEvent(const AdjustEvent& adjustEvent);

    // ---- stand-in controls ----
    struct Script {
        StartMode start = StartMode::AtOnce;
        std::string adid = "standin-adid";
        std::string googleAdId = "standin-gps-adid";
        bool answerGoogleAdId = true;  // false: GetGoogleAdId never calls back
    };
    static void SetScript(const Script& script);
    // A late start: the SDK reports itself enabled from now on.
    static void EnableNow();
    // Calls the configured deferred deep-link delegate, as the SDK does when a link arrives.
    static void DeliverDeferredDeeplink(const std::string& link);
    static CallRecord& Record();
    static std::map<std::string, std::string> GlobalCallbackParameters();
    static AdjustConfig LastConfig();
    static bool Started();
    static void ResetForTests();
};

}  // namespace sdk
