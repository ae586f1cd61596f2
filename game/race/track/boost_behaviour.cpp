#include "game/race/track/boost_behaviour.h"

#include "game/race/runner/player_behaviour.h"
#include "platform/engine/physics/collider.h"

namespace Quorim {

void BoostBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (engine::Object::IsAlive(other)) BoostRunnerOf(other->gameObject());
}

void BoostBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    if (engine::Object::IsAlive(collision.collider)) BoostRunnerOf(collision.collider->gameObject());
}

void BoostBehaviour::BoostRunnerOf(engine::GameObject* other) {
    if (!other) return;
    // The runner's collider may sit on a child of the runner's body.
    auto* runner = other->GetComponentInParent<PlayerBehaviour>();
    if (runner) runner->AddBoost(_boostType, gameObject());
}

}  // namespace Quorim
