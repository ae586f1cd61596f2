#pragma once
// AnimatorEvents: relays the menu's and the end panel's animation events to the game controller.
// It sits on the animated panel's object and registers, with every animator of that object, the
// handlers "LaunchGame" (end of the menu's "Close": the race starts) and "LaunchMenu" (end of the
// end panel's "Close": back to the menu). Main thread only.
#include <vector>

#include "platform/engine/behaviour.h"

namespace engine {
class Animator;
}

namespace Quorim {

class GameController;

class AnimatorEvents : public engine::Behaviour {
public:
    static constexpr const char* LAUNCH_GAME_EVENT = "LaunchGame";
    static constexpr const char* LAUNCH_MENU_EVENT = "LaunchMenu";

    GameController* _gameController = nullptr;

    // The game controller's Play.
    void LaunchGame();
    // The game controller's ReturnToMenu (false).
    void LaunchMenu();

    void Awake() override;
    void OnDestroy() override;

private:
    GameController* Controller() const;

    struct Registration {
        engine::Ref<engine::Animator> animator;
        int id = 0;
    };
    std::vector<Registration> _registrations;
};

}  // namespace Quorim
