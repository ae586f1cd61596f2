#include "game/race/controller/controller_types.h"

#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterRaceControllerTypes() {}

}  // namespace Quorim
