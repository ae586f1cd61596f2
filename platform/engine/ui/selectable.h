#pragma once
// engine::Selectable: a control the player can use (button, toggle, slider), and engine::Button.
//
// A control is usable when its interactable flag is set, it is enabled and active, and the
// canvas groups over it are interactable (canvas_group.h). Press() stands for a click by the
// player (the host's input or a test): it does nothing, and returns false, unless the control is
// usable and the UI input switch (EventSystem) is on. A click runs the code listeners of onClick,
// then the calls the scene or template data wires (its field "onClick", stored_calls.h).
// Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/stored_calls.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;

    bool IsInteractable() const;

protected:
    // Usable and the input switch on.
    bool AcceptsInput() const;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    StoredCalls onClickCalls;  // data: "onClick"
    bool Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace engine
