#pragma once
// The application identity as a settings object ("QuorimServices/Core" / "ApplicationId"):
// organisation and application slugs, version text, build number and store version code. The
// entity id and the parsed version are worked out after loading, not stored. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/scriptable_object.h"
#include "platform/runtime/type_registry.h"
#include "services/application_id/dotted_version.h"

namespace Quorim {

class ApplicationIdSettings : public engine::ScriptableObject, public rt::ISerializationCallbacks {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Core";
    static constexpr const char* kFileName = "ApplicationId";

    // Loaded on first use and kept; while nothing is found every call looks again (and the loader
    // reports it each time).
    static std::shared_ptr<ApplicationIdSettings> Instance();
    // Replaces the shared instance; null makes the next Instance() load again.
    static void SetInstance(std::shared_ptr<ApplicationIdSettings> settings);

    // Fields in their serialized order, with the defaults of a new object.
    std::string _orgSlug = "quorim";
    std::string _appSlug;
    std::string _version = "0.0.1";
    int _buildNumber = 0;
    int _versionCode = 0;

    // Worked out by OnAfterDeserialize (call it again after changing the fields in code).
    std::string EntityId;
    DottedVersion VersionAsObject;

    void OnAfterDeserialize() override;
    void OnBeforeSerialize() override {}
};

}  // namespace Quorim
