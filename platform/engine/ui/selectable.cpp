/*
 * Decides whether a control may react to the player and passes a button's click through that
 * check.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject());
}

bool Selectable::AcceptsInput() const { return IsInteractable() && EventSystem::InputEnabled(); }

bool Button::Press() {
    // OnPointerClick comes through here too, so pointer clicks obey the same check.
    if (!AcceptsInput()) return false;
    onClick.Invoke();
    onClickCalls.Invoke();
    return true;
}

}  // namespace engine
