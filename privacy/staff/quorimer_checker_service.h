#pragma once
// QuorimerCheckerService: decides once per start whether this device belongs to the maker's
// staff, by matching its identities (advertising id, device id, account id, Google Play id)
// exactly against the staff list shipped as the text resource "QuorimerGameAccounts" (entries
// separated by ";", nothing trimmed). The flag is kept by IsQuorimUserStatic and marks every
// analytics event. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim {

struct IsquorimuserVersion {
    static constexpr const char* Version = "4.2.2-preview-develop.1";
};

// Shown exactly when the device is staff.
class IsQuorimerToggle : public engine::Behaviour {
public:
    void Awake() override;
};

// Debug component: writes the identities the check compares.
class ConsoleCommands : public engine::Behaviour {
public:
    std::optional<std::string> idfa, deviceId, authId, googlePlayId;
    void LogIds();
};

class QuorimerCheckerService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* AccountsResource = "QuorimerGameAccounts";
    static constexpr const char* UserProperty = "is_quorimer";
    static constexpr const char* ContextSetterKey = "QuorimerCheckerService";

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    // The list split at every ";", empty entries kept; empty for an empty text.
    static std::vector<std::string> SplitAccounts(const std::string& text);
    // Any present identity equal to an entry (exact, case-sensitive).
    static bool Matches(const std::vector<std::optional<std::string>>& identities, const std::vector<std::string>& staff);

    // Whether the debug component is made (the editor flag; tests switch it).
    static bool& DebugCommandsAvailable();

private:
    ConsoleCommands* _commands = nullptr;
};

}  // namespace Quorim
