/*
 * Settles the player's tracking consent during service start and answers later queries about it.
 * AsyncInit makes a bridge through the replaceable factory, reads the current state and, if that
 * is still open, asks, with the interaction events raised around the wait and analytics told
 * before and after. The bridge then stays with the service, and GetUserConsent and IsUserLat go
 * back to it on each call instead of using a remembered answer.
 */
#include "privacy/privacy_service/privacy_service.h"

#include "analytics/center/analytics_service.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/native_bridge.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "privacy/consent/gdpr_manager.h"
#include "services/core/services_manager.h"
#include "services/editor_flags/in_game_editor.h"

namespace Quorim::Privacy {

const char* PrivacyUserConsentName(PrivacyUserConsent value) {
    switch (value) {
        case PrivacyUserConsent::NativeError: return "NativeError";
        case PrivacyUserConsent::EngineError: return "EngineError";
        case PrivacyUserConsent::NotSubmitted: return "NotSubmitted";
        case PrivacyUserConsent::NotDetermined: return "NotDetermined";
        case PrivacyUserConsent::Restricted: return "Restricted";
        case PrivacyUserConsent::Denied: return "Denied";
        case PrivacyUserConsent::Authorized: return "Authorized";
    }
    // Reached by a number outside the enum, such as a cast from 7.
    return "NotDetermined";
}

// Folds the plugin's number into the enum: -3, 2 and 3 keep their meaning, and any other number, 1
// and -1 included, becomes NotDetermined. An exception is logged and becomes EngineError, which is
// negative and so leads to no prompt in AsyncInit.
PrivacyUserConsent AndroidPrivacyBridge::GetUserConsent() {
    try {
        auto activity = engine::NativeBridge::CurrentActivity();
        const int answer = engine::NativeBridge::CallStatic<std::int32_t>(ClassName, "getUserConsent", activity);
        switch (answer) {
            case -3: return PrivacyUserConsent::NativeError;
            case 2: return PrivacyUserConsent::Denied;
            case 3: return PrivacyUserConsent::Authorized;
            default: return PrivacyUserConsent::NotDetermined;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return PrivacyUserConsent::EngineError;
    }
}

namespace {
// Looked up at each use: a registry reset (tests) replaces the hub.
Analytics::AnalyticsService* Hub() { return ServicesManager::Instance().GetService<Analytics::AnalyticsService>(); }
}  // namespace

void PrivacyAnalytics::SendEventShowConsent() {
    if (auto* hub = Hub()) hub->SendEvent(EVENT_SHOWN, 1);
}

void PrivacyAnalytics::SendEventConsentResponse(PrivacyUserConsent answer) {
    auto* hub = Hub();
    if (!hub) return;
    const std::string name = PrivacyUserConsentName(answer);
    auto parameters = Analytics::AnalyticsService::ParamDictPool().GetOne();
    parameters->insert_or_assign(PARAMETER_CONSENT, rt::Value(name));
    hub->SendEvent(EVENT_RESPONSE, 1, parameters.get());
    // Borrowed from the pool and handed back once SendEvent has returned; it must not be used
    // after this line.
    Analytics::AnalyticsService::ParamDictPool().ReturnOne(parameters);
    hub->SetUserProperty(USER_PROPERTY, rt::Value(name));
}

void PrivacyCommand::ShowPrivacyManifest() {
    auto* manifest = engine::Resources::Load<engine::TextAsset>(ManifestPath);
    if (!manifest) {
        engine::Debug::LogError("PrivacyManifest/PrivacyInfo not found");
        return;
    }
    engine::Debug::Log(manifest->text);
}

bool& PrivacyService::DebugCommandsAvailable() {
    // Read from the editor flag on the first call; afterwards a write through the returned
    // reference changes it. A switch must come before AsyncInit to have an effect there.
    static bool available = InGameEditor::IsAvailable;
    return available;
}

// A replacement must be set before AsyncInit and must return a bridge, as the result is used
// without a null check.
std::function<std::unique_ptr<INativePrivacyBridge>()>& PrivacyService::BridgeFactory() {
    static std::function<std::unique_ptr<INativePrivacyBridge>()> factory = [] {
        return std::unique_ptr<INativePrivacyBridge>(std::make_unique<NativePrivacy>());
    };
    return factory;
}

// AsyncInit relies on this order, so that the consent popup is finished with before the tracking
// prompt.
std::vector<const rt::TypeInfo*> PrivacyService::GetDependencyClasses() { return {&rt::TypeOf<GDPR::GDPRManager>()}; }

rt::Task<ServiceInitializationResponse::Ptr> PrivacyService::AsyncInit() {
    if (DebugCommandsAvailable() && !_commandObject) {
        _commandObject = engine::GameObject::Create("PrivacyCommand");
        _commandObject->AddComponent<PrivacyCommand>();
        // Kept by the service: it outlives the start-up scene, as the service does.
        engine::Object::DontDestroyOnLoad(_commandObject);
    }
    _bridge = BridgeFactory()();
    if (_bridge->IsPlatformSupported()) {
        // NotDetermined (0) or Restricted (1) only: negative codes, Denied and Authorized skip.
        const auto consent = static_cast<unsigned int>(static_cast<int>(_bridge->GetUserConsent()));
        // The unsigned cast lets one comparison do both ends: -1 turns into 4294967295 and fails,
        // as do 2 and 3.
        if (consent <= 1) {
            PrivacyAnalytics::SendEventShowConsent();
            OnUserInteractionStart.Invoke();
            const PrivacyUserConsent answer = co_await _bridge->AskUserConsent();
            // The end event is raised before the answer is reported, and start succeeds whatever
            // the answer was.
            OnUserInteractionEnd.Invoke();
            PrivacyAnalytics::SendEventConsentResponse(answer);
        }
    }
    co_return ServiceInitializationResponse::Success();
}

void PrivacyService::ResetService() {
    if (_commandObject) engine::Object::Destroy(_commandObject);
    // Null again, so the next AsyncInit can make a new holder. The bridge is kept until then, and
    // queries still work.
    _commandObject = nullptr;
}

PrivacyUserConsent PrivacyService::GetUserConsent() {
    // Before AsyncInit there is no bridge, and NotDetermined makes IsUserLat true.
    return _bridge ? _bridge->GetUserConsent() : PrivacyUserConsent::NotDetermined;
}

bool PrivacyService::IsUserLat() {
    const PrivacyUserConsent c = GetUserConsent();
    // The error codes count as limited too: EngineError (-2) gives true, NotSubmitted (-1) gives
    // false.
    return c != PrivacyUserConsent::NotSubmitted && c != PrivacyUserConsent::Authorized;
}

}  // namespace Quorim::Privacy
