#pragma once
// FinishLineBehaviour: the finish trigger across the track. A runner's collider entering it is
// handed to the runners' controller (PassFinishLine), which decides what a crossing means and
// counts each runner's crossing once per race. The trigger collider sits on this object.
// Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/physics/collision_receiver.h"

namespace Quorim {

class PlayerController;

class FinishLineBehaviour : public engine::Behaviour, public engine::ICollisionReceiver {
public:
    PlayerController* _playerController = nullptr;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Quorim
