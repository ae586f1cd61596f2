#pragma once
// Settings of the first-session detection ("QuorimServices/Core" / "IsFirstSession"), loaded by
// the service on first use. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"

namespace Quorim {

class IsFirstSessionConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Core";
    static constexpr const char* kFileName = "IsFirstSession";

    // Mark the first run as passed once the services have initialized.
    bool markFirstSessionPassAutomatically = true;
    // Local-store keys whose absence means a first run; when there are any they replace the
    // default flag (and nothing is marked).
    std::vector<std::string> customDetectionKeys;
};

}  // namespace Quorim
