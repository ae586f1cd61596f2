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
    // Full type names. Until a file lists them the list holds only a placeholder, so that a file
    // without the member is told from one with an empty list.
    std::vector<std::string> registeredServices{kNotListed};

    bool HasRegisteredServices() const { return !(registeredServices.size() == 1 && registeredServices[0] == kNotListed); }

private:
    static constexpr const char* kNotListed = "(registered services not listed)";
};

}  // namespace Quorim
