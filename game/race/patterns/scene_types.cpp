#include "game/race/patterns/scene_types.h"

#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterRaceSceneTypes() {}

}  // namespace Quorim
