#include "app/type_registration.h"

#include "data/data_types.h"
#include "data/progression/progression_types.h"
#include "foundation/foundation_types.h"
#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"
#include "services/services_types.h"

namespace app {

void RegisterAllTypes() {
    rt::RegisterRuntimeTypes();
    engine::RegisterEngineTypes();
    Quorim::RegisterFoundationTypes();
    Quorim::RegisterServicesTypes();
    Quorim::RegisterDataTypes();
    Quorim::RegisterProgressionTypes();
}

}  // namespace app
