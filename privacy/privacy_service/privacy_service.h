#pragma once
// PrivacyService: asks the maker's native privacy plugin for the player's tracking consent at
// start, prompts when it is still open, reports the answer to analytics and keeps the bridge for
// later queries (IsUserLat). It starts after the consent manager, so the consent popup comes first.
// Main thread; the native call is synchronous.
#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "services/core/service_contracts.h"
#include "services/core/service_event.h"

namespace engine {
class GameObject;
}

namespace Quorim::Privacy {

struct PrivacyServiceVersion {
    static constexpr const char* Version = "1.4.7-preview-develop.1";
};

enum class PrivacyUserConsent : int {
    NativeError = -3,
    EngineError = -2,
    NotSubmitted = -1,
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};
const char* PrivacyUserConsentName(PrivacyUserConsent value);

class INativePrivacyBridge {
public:
    virtual ~INativePrivacyBridge() = default;
    virtual bool IsPlatformSupported() = 0;
    virtual rt::Task<PrivacyUserConsent> AskUserConsent() = 0;
    virtual PrivacyUserConsent GetUserConsent() = 0;
};

class AndroidPrivacyBridge : public INativePrivacyBridge {
public:
    static constexpr const char* ClassName = "com.quorim.privacyservice.PrivacyNative";
    bool IsPlatformSupported() override { return true; }
    rt::Task<PrivacyUserConsent> AskUserConsent() override {
        return rt::Task<PrivacyUserConsent>::FromResult(GetUserConsent());
    }
    PrivacyUserConsent GetUserConsent() override;
};
class NativePrivacy : public AndroidPrivacyBridge {};

class DisabledPrivacyBridge : public INativePrivacyBridge {
public:
    bool IsPlatformSupported() override { return false; }
    rt::Task<PrivacyUserConsent> AskUserConsent() override {
        return rt::Task<PrivacyUserConsent>::FromResult(PrivacyUserConsent::Authorized);
    }
    PrivacyUserConsent GetUserConsent() override { return PrivacyUserConsent::Authorized; }
};

class PrivacyAnalytics {
public:
    static constexpr const char* EVENT_SHOWN = "privacy consent shown";
    static constexpr const char* EVENT_RESPONSE = "privacy consent response";
    static constexpr const char* PARAMETER_CONSENT = "consent";
    static constexpr const char* USER_PROPERTY = "privacy consent";
    static void SendEventShowConsent();
    static void SendEventConsentResponse(PrivacyUserConsent answer);
};

// Prints the application's privacy manifest (a debug command, made only with the editor on).
class PrivacyCommand : public engine::Behaviour {
public:
    static constexpr const char* ManifestPath = "PrivacyManifest/PrivacyInfo";
    void ShowPrivacyManifest();
};

class PrivacyService : public rt::Object,
                       public IUserInteractiveService,
                       public IServiceTimeoutOverride,
                       public IServiceWithDependencies {
public:
    void AddOnUserInteractionStart(ServiceEventHandler h) override { OnUserInteractionStart.Add(std::move(h)); }
    void RemoveOnUserInteractionStart(const ServiceEventHandler& h) override { OnUserInteractionStart.Remove(h); }
    void AddOnUserInteractionEnd(ServiceEventHandler h) override { OnUserInteractionEnd.Add(std::move(h)); }
    void RemoveOnUserInteractionEnd(const ServiceEventHandler& h) override { OnUserInteractionEnd.Remove(h); }
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    int InitTimeoutDelay() override { return -1; }
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    PrivacyUserConsent GetUserConsent();
    // Limited ad tracking: anything but NotSubmitted or Authorized.
    bool IsUserLat();

    ServiceEvent OnUserInteractionStart;
    ServiceEvent OnUserInteractionEnd;

    // Whether the debug command holder is made (the editor flag; tests switch it).
    static bool& DebugCommandsAvailable();
    // The bridge the service makes at start (tests swap it).
    static std::function<std::unique_ptr<INativePrivacyBridge>()>& BridgeFactory();

private:
    std::unique_ptr<INativePrivacyBridge> _bridge;
    engine::GameObject* _commandObject = nullptr;
};

}  // namespace Quorim::Privacy
