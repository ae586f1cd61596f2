#pragma once
// The start-up settings object ("QuorimServices/Core" / "ServicesManager"): which services exist,
// in registration order, and how their start runs. Main thread only (as the resources are).
#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"

namespace Quorim {

class ServicesInitializerSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Core";
    static constexpr const char* kFileName = "ServicesManager";

    bool instantiateServicesOnCreate = true;
    bool initializeServicesOnCreate = true;
    int serviceInitTimeout = 10;  // seconds, unless the service overrides it
    bool failIfOneServiceFails = false;
    std::vector<std::string> registeredServices;  // full type names
};

}  // namespace Quorim
