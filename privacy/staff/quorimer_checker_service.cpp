/*
 * Works out whether the player is staff and makes the result available to the rest of the program.
 * AsyncInit gathers up to four identities from other services, compares them with the shipped list
 * and stores the flag, which the analytics setter and the toggle component then read from its
 * static home. With debug commands on, a component keeps a copy of the identities for logging.
 */
#include "privacy/staff/quorimer_checker_service.h"

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "backend/device_id/device_id_service.h"
#include "backend/login/drav_login.h"
#include "backend/staff/is_quorim_user_static.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "privacy/idfa/idfa_manager.h"
#include "services/core/services_manager.h"
#include "services/editor_flags/in_game_editor.h"

namespace Quorim {

// Reads the flag once; a change after Awake does not show or hide the object.
void IsQuorimerToggle::Awake() { gameObject()->SetActive(IsQuorimUserStatic::IsQuorimUser()); }

void ConsoleCommands::LogIds() {
    // An identity that is absent prints as nothing after its label.
    engine::Debug::Log("[IsQuorimUser] Identities:\n[IsQuorimUser] IDFA: " + idfa.value_or("") +
                       "\n[IsQuorimUser] DeviceId: " + deviceId.value_or("") + "\n[IsQuorimUser] AuthId: " +
                       authId.value_or("") + "\n[IsQuorimUser] GooglePlay: " + googlePlayId.value_or(""));
}

bool& QuorimerCheckerService::DebugCommandsAvailable() {
    static bool available = InGameEditor::IsAvailable;
    return available;
}

// The same four services that AsyncInit looks up; a new lookup there belongs in this list too, so
// that the service is started first.
std::vector<const rt::TypeInfo*> QuorimerCheckerService::GetDependencyClasses() {
    return {&rt::TypeOf<Analytics::AnalyticsService>(), &rt::TypeOf<DeviceIdService>(), &rt::TypeOf<Idfa::IdfaManager>(),
            &rt::TypeOf<DravLogin>()};
}

// "a;b" gives "a" and "b", while "a; b" gives "a" and " b" with its space, which then matches only
// an identity that has the space too.
std::vector<std::string> QuorimerCheckerService::SplitAccounts(const std::string& text) {
    std::vector<std::string> entries;
    if (text.empty()) return entries;
    size_t start = 0;
    for (size_t at = text.find(';'); at != std::string::npos; at = text.find(';', start)) {
        entries.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator, or the whole text when there is none.
    entries.push_back(text.substr(start));
    return entries;
}

bool QuorimerCheckerService::Matches(const std::vector<std::optional<std::string>>& identities,
                                     const std::vector<std::string>& staff) {
    for (const auto& id : identities) {
        // A service that is missing leaves its identity absent, and it is passed over.
        if (!id) continue;
        for (const auto& entry : staff)
            if (*id == entry) return true;
    }
    return false;
}

rt::Task<ServiceInitializationResponse::Ptr> QuorimerCheckerService::AsyncInit() {
    ServicesManager& services = ServicesManager::Instance();
    auto* analytics = services.GetService<Analytics::AnalyticsService>();
    auto* deviceId = services.GetService<DeviceIdService>();
    auto* idfa = services.GetService<Idfa::IdfaManager>();
    auto* login = services.GetService<DravLogin>();

    std::vector<std::string> staff;
    // Without the resource the list stays empty, and nobody counts as staff.
    if (auto* accounts = engine::Resources::Load<engine::TextAsset>(AccountsResource)) staff = SplitAccounts(accounts->text);

    // The order matters: the debug component below picks these out by index, 0 to 3.
    std::vector<std::optional<std::string>> identities{
        idfa ? std::optional<std::string>(idfa->GetIdfa()) : std::nullopt,
        deviceId ? deviceId->DeviceIdentifier : std::nullopt,
        login ? std::optional<std::string>(login->GetAuthID()) : std::nullopt,
        login ? login->GetSocialIdThirdParty(DravLoginProviderIds::GOOGLE_PLAY) : std::nullopt,
    };
    const bool isStaff = Matches(identities, staff);
    // Set on both outcomes, so a false result replaces a true one from an earlier start.
    IsQuorimUserStatic::SetIsQuorimUser(isStaff);
    if (analytics) {
        analytics->SetUserProperty(UserProperty, rt::Value(isStaff));
        // Captures nothing and reads the flag anew for each record, so it does not depend on this
        // service's lifetime and follows later changes of the flag.
        analytics->AddEventContextSetter(ContextSetterKey, [](Analytics::AnalyticsObject& record) {
            Analytics::ParametersListExtensions::AddParameter(record.Parameters, UserProperty,
                                                              rt::Value(IsQuorimUserStatic::IsQuorimUser()), MODE::KEEP_NEW);
        });
    }
    // While _commands is set, a repeated AsyncInit keeps the component and the identities it was
    // given.
    if (DebugCommandsAvailable() && !_commands) {
        auto* holder = engine::GameObject::Create("QuorimChecker ConsoleCommands");
        _commands = holder->AddComponent<ConsoleCommands>();
        // Kept by the service: it outlives the start-up scene, as the service does.
        engine::Object::DontDestroyOnLoad(holder);
        _commands->idfa = identities[0];
        _commands->deviceId = identities[1];
        _commands->authId = identities[2];
        _commands->googlePlayId = identities[3];
    }
    co_return ServiceInitializationResponse::Success();
}

void QuorimerCheckerService::ResetService() {
    if (_commands) engine::Object::Destroy(_commands);
    // Lets the next AsyncInit make a component with that run's identities.
    _commands = nullptr;
}

}  // namespace Quorim
