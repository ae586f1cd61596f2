#pragma once
// Greys out a daily-retry button the player cannot afford: when enabled it sets its animator's
// trigger "Disabled" when the balance is below the daily try price, else "Normal".
// Main thread only.
#include "platform/engine/animation/animator.h"
#include "platform/engine/behaviour.h"

namespace Quorim {

class CoinButtonQuickFix : public engine::Behaviour {
public:
    static int DisabledTrigger();
    static int NormalTrigger();

    // Taken from the button's own object when not set.
    engine::Animator* _animator = nullptr;

    void OnEnable() override;
};

}  // namespace Quorim
