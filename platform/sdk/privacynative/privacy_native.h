#pragma once
// Stand-ins of the maker's native privacy plugins, registered on the engine's native bridge:
//   "com.quorim.privacyservice.PrivacyNative"  static getUserConsent(activity) -> int
//   "com.quorim.idfanative.IdfaRetriever"      static getGaid(activity) -> text
// Each answers its scripted value, or throws the bridge error a failing native call raises. The
// bridge records every call (engine::NativeBridge::Calls). Default for the headless executable:
// tracking authorised (3) and a fixed advertising id.
// Threading: Install and the native calls are safe from any thread.
#include <optional>
#include <string>

namespace sdk {

class PrivacyNativeStandIn {
public:
    static constexpr const char* CLASS_NAME = "com.quorim.privacyservice.PrivacyNative";
    struct Script {
        int answer = 3;
        std::optional<std::string> throws;  // the call throws with this message
    };
    static void Install() { Install(Script{}); }
    static void Install(Script script);
    static void Uninstall();
};

class IdfaRetrieverStandIn {
public:
    static constexpr const char* CLASS_NAME = "com.quorim.idfanative.IdfaRetriever";
    static constexpr const char* DEFAULT_ID = "5f0c2d1e-7a44-4b1c-9e63-2b8d0f9a6c17";
    struct Script {
        std::string answer = DEFAULT_ID;
        std::optional<std::string> throws;
    };
    static void Install() { Install(Script{}); }
    static void Install(Script script);
    static void Uninstall();
};

}  // namespace sdk
