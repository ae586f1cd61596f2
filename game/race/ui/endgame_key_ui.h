#pragma once
// EndgameKeyUI: one step of the end panel's key-progress row. SetState shows the step's objects
// when its key is earned; ActivateAnim drives the optional animator's bool "unlock".
// Main thread only.
#include <vector>

#include "platform/engine/behaviour.h"

namespace engine {
class Animator;
}

namespace Quorim {

class EndgameKeyUI : public engine::Behaviour {
public:
    static constexpr const char* UNLOCK = "unlock";

    void SetState(bool unlocked);
    void ActivateAnim(bool active);

    // Editor data.
    std::vector<engine::GameObject*> _objectsToActivate;
    engine::Animator* _animator = nullptr;
};

}  // namespace Quorim
