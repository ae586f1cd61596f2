/*
 * Checks that a zip line's first two anchors exist and are alive.
 */
#include "game/race/track/tyrolienne_behaviour.h"

namespace Quorim {

bool TyrolienneBehaviour::IsUsable() const {
    return _transforms.size() >= 2 && engine::Object::IsAlive(_transforms[0]) && engine::Object::IsAlive(_transforms[1]);
}

}  // namespace Quorim
