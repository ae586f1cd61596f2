#pragma once
// DailyRaceButtonTeaser: teaser of the daily race's button: while enabled it holds the shop's
// selected skin, trail and tag. Main thread only.
#include <vector>

#include "game/daily/screens/preview_ref.h"
#include "platform/engine/behaviour.h"

namespace engine {
class Image;
}

namespace Quorim {

class IShopItem;
class RemainingTimeText;

class DailyRaceButtonTeaser : public engine::Behaviour {
  public:
    std::vector<PreviewRef*> previews;
    engine::Image* logo = nullptr;
    RemainingTimeText* remainingTimeText = nullptr;
    std::vector<IShopItem*> items;

    void Setup();
    void UnSetup();
    void ReSetup();
    void GoToRace() {}

    void OnEnable() override { Setup(); }
    void OnDisable() override { UnSetup(); }
};

}  // namespace Quorim
