#pragma once
// UIFlowGDPRButton: the settings button that opens the consent popup again (location
// "settings"). Its button gets the action once, when the object is created; the popup's task is
// not awaited, so its fault goes to the background-exception log. Main thread only.
#include "platform/engine/behaviour.h"

namespace Quorim {

class UIFlowGDPRButton : public engine::Behaviour {
public:
    static constexpr const char* kLocation = "settings";
    void Awake() override;
};

}  // namespace Quorim
