#pragma once
// BoostBehaviour: a boost pad. A runner whose body enters the pad's trigger (or hits the pad)
// takes the pad's boost (PlayerBehaviour::AddBoost with the pad's own object); a runner takes a
// given pad's boost only once in a row. Main thread only.
#include "game/race/runner/player_state.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/physics/collision_receiver.h"

namespace Quorim {

class BoostBehaviour : public engine::Behaviour, public engine::ICollisionReceiver {
public:
    // A pad whose data names no type gives the first one.
    BoostType _boostType = BoostType::WALL_BOOST;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void BoostRunnerOf(engine::GameObject* other);
};

}  // namespace Quorim
