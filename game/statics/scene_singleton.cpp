/*
 * Builds the object description used in SceneSingleton's log line for an instance it creates.
 */
#include "game/statics/scene_singleton.h"

namespace Quorim::scene_singleton_detail {

std::string ObjectText(const engine::GameObject& object) {
    return object.name() + " (" + object.GetType().FullName() + ")";
}

}  // namespace Quorim::scene_singleton_detail
