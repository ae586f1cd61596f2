#include "game/race/controller/finish_line_behaviour.h"

#include "game/race/controller/player_controller.h"
#include "game/race/runner/player_behaviour.h"
#include "platform/engine/physics/collider.h"

namespace Quorim {

void FinishLineBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!other || !_playerController) return;
    engine::GameObject* object = other->gameObject();
    if (!object) return;
    // The collider may sit on the runner's body or on one of its children.
    PlayerBehaviour* runner = object->GetComponentInParent<PlayerBehaviour>();
    if (runner) _playerController->PassFinishLine(runner);
}

}  // namespace Quorim
