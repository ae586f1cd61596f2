/*
 * Attaches the consent popup to the button on the same object, if there is one.
 */
#include "game/settings/ui_flow_gdpr_button.h"

#include <functional>

#include "game/neighbours/consent.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/selectable.h"

namespace Quorim {

void UIFlowGDPRButton::Awake() {
    // Captures nothing, so it does not depend on this object's lifetime.
    static const std::function<void()> showPopUp = [] { ShowConsentPopUp(kLocation); };
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick.AddListener(showPopUp);
}

}  // namespace Quorim
