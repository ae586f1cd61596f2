#pragma once
// EnableDailyRaceShop: shows the shop's daily-race entry only to players past stage 3.
// Main thread only.
#include "platform/engine/behaviour.h"

namespace Quorim {

class EnableDailyRaceShop : public engine::Behaviour {
  public:
    static constexpr int MIN_STAGE = 3;  // shown above this stage counter

    engine::GameObject* _dailyGo = nullptr;

    void OnEnable() override;
};

}  // namespace Quorim
