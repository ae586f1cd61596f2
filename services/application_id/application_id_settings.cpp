/*
 * Shares one identity settings object through KeptSettings and derives the entity id and parsed
 * version from its stored fields.
 */
#include "services/application_id/application_id_settings.h"

#include <utility>

#include "services/config/kept_settings.h"

namespace Quorim {

std::shared_ptr<ApplicationIdSettings> ApplicationIdSettings::Instance() { return KeptSettings<ApplicationIdSettings>::Get(); }

void ApplicationIdSettings::SetInstance(std::shared_ptr<ApplicationIdSettings> settings) {
    KeptSettings<ApplicationIdSettings>::Set(std::move(settings));
}

void ApplicationIdSettings::OnAfterDeserialize() {
    EntityId = _orgSlug + "." + _appSlug;
    // Text that does not parse, such as "1", gives 0.0 and no error.
    VersionAsObject = DottedVersion::TryParse(_version).value_or(DottedVersion{});
}

}  // namespace Quorim
