/*
 * Connects the animators' named events to the game controller, so that a race or the menu starts
 * when a closing animation reaches its event. Awake adds the handlers and OnDestroy removes them
 * by id.
 */
#include "game/race/controller/animator_events.h"

#include "game/race/controller/game_controller.h"
#include "platform/engine/animation/animator.h"

namespace Quorim {

// A controller set in the editor wins over the global instance, and both may be missing.
GameController* AnimatorEvents::Controller() const {
    return _gameController ? _gameController : GameController::Instance();
}

void AnimatorEvents::LaunchGame() {
    if (GameController* c = Controller()) c->Play();
}

void AnimatorEvents::LaunchMenu() {
    if (GameController* c = Controller()) c->ReturnToMenu(false);
}

void AnimatorEvents::Awake() {
    for (engine::Animator* animator : GetComponents<engine::Animator>()) {
        Registration launchGame{animator, animator->AddEventHandler(LAUNCH_GAME_EVENT, this,
                                                                   [this](const engine::AnimationEvent&) { LaunchGame(); })};
        Registration launchMenu{animator, animator->AddEventHandler(LAUNCH_MENU_EVENT, this,
                                                                   [this](const engine::AnimationEvent&) { LaunchMenu(); })};
        _registrations.push_back(launchGame);
        _registrations.push_back(launchMenu);
    }
}

void AnimatorEvents::OnDestroy() {
    // The handlers capture this object, so they must not outlive it. An animator that is already
    // destroyed is skipped.
    for (const Registration& r : _registrations)
        if (engine::Animator* animator = r.animator.Get()) animator->RemoveEventHandler(r.id);
    _registrations.clear();
}

}  // namespace Quorim
