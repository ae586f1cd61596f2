#include "backend/backend_types.h"

#include "platform/runtime/type_registry.h"
#include "services/services_types.h"

namespace Quorim {

// The request core has no reflected types of its own (its clients are built in code, not by type
// name); each group of the library adds its registration here.
void RegisterBackendTypes() {
    RegisterServicesTypes();
    rt::TypeRegistry::Instance().DefineModule("Quorim.Backend");
}

}  // namespace Quorim
