#pragma once
// MyABTestController: the holder of the game's A/B flags (editor values may replace the defaults).
// It is the scene's singleton; its own creation step activates its object once, so Instance finds
// the holder on first access. Main thread only.
#include "game/statics/scene_singleton.h"

namespace Quorim {

class MyABTestController : public SceneSingleton<MyABTestController> {
public:
    // Daily race: points (true) or percent display.
    bool _withPoint = true;
    // Copied by the daily race.
    bool _withNerf = false;
    // The game shows the banner when set.
    bool _haveBanner = true;
    // Chest-room variant.
    bool _newChestRoom = true;
    // Steering variant of the player's runner: "normal" steering when false.
    bool _newSensibility = true;
    bool _init = false;

    bool WithPoint() const { return _withPoint; }
    bool WithNerf() const { return _withNerf; }
    bool HaveBanner() const { return _haveBanner; }
    bool NewChestRoom() const { return _newChestRoom; }
    void SetNewChestRoom(bool value) { _newChestRoom = value; }
    bool NewSensibility() const { return _newSensibility; }
    void SetNewSensibility(bool value) { _newSensibility = value; }

    // Activates the holder's object once.
    void Init();
    // Takes the place of the singleton base's creation step.
    void OnCreated() override { Init(); }
};

}  // namespace Quorim
