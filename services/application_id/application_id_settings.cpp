#include "services/application_id/application_id_settings.h"

#include <utility>

#include "services/config/config_getter.h"

namespace Quorim {
namespace {

std::shared_ptr<ApplicationIdSettings>& Slot() {
    static std::shared_ptr<ApplicationIdSettings> slot;
    return slot;
}

}  // namespace

std::shared_ptr<ApplicationIdSettings> ApplicationIdSettings::Instance() {
    auto& slot = Slot();
    if (!slot) slot = ConfigGetter::GetConfigOrCreateInEditor<ApplicationIdSettings>(kFolderPath, kFileName);
    return slot;
}

void ApplicationIdSettings::SetInstance(std::shared_ptr<ApplicationIdSettings> settings) { Slot() = std::move(settings); }

void ApplicationIdSettings::OnAfterDeserialize() {
    EntityId = _orgSlug + "." + _appSlug;
    VersionAsObject = DottedVersion::TryParse(_version).value_or(DottedVersion{});
}

}  // namespace Quorim
