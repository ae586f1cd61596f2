/*
 * Switches one key step's objects on or off and passes the animation flag to its animator,
 * skipping unset or destroyed references.
 */
#include "game/race/ui/endgame_key_ui.h"

#include "platform/engine/animation/animator.h"

namespace Quorim {

void EndgameKeyUI::SetState(bool unlocked) {
    for (engine::GameObject* g : _objectsToActivate)
        if (engine::Object::IsAlive(g)) g->SetActive(unlocked);
}

void EndgameKeyUI::ActivateAnim(bool active) {
    if (engine::Object::IsAlive(_animator)) _animator->SetBool(UNLOCK, active);
}

}  // namespace Quorim
