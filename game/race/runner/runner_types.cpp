#include "game/race/runner/runner_types.h"

#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterRaceRunnerTypes() {}

}  // namespace Quorim
