#pragma once
// The registered services that implement a narrow interface, as dependency types: a service that
// needs a neighbour waits for it when one is registered and starts without it otherwise.
// Main thread only (read while the registry orders its services).
#include <vector>

#include "services/core/services_manager.h"

namespace Quorim::Analytics {

template <class I>
void AppendNeighbourTypes(std::vector<const rt::TypeInfo*>& types) {
    for (const auto& record : ServicesManager::Instance().Services)
        if (dynamic_cast<I*>(record->instance())) types.push_back(&record->type());
}

}  // namespace Quorim::Analytics
