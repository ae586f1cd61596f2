#pragma once
// The main-thread hand-off and the application identity register with the rest of the services
// library: RegisterServicesTypes() is the one entry point (idempotent; call once at start).
#include "services/services_types.h"

namespace Quorim {

// Kept for callers that only need these types; registers the whole services library.
inline void RegisterMainThreadTypes() { RegisterServicesTypes(); }

namespace detail {
void RegisterMainThreadTypesIn(rt::Module& m);
}

}  // namespace Quorim
