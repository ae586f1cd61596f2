#include "game/daily/daily_screen_types.h"

#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterDailyScreenTypes() {}

}  // namespace Quorim
