#pragma once
// engine::EventSystem: the UI input switch and pointer dispatch.
//
// The current event system is the one enabled last (another enabled one takes over when it is
// disabled). UI input is on while the current event system is enabled and active; with none, or
// with it switched off, controls ignore presses and pointers hit nothing.
// Each frame, while enabled, it turns the primary pointer (mouse button 0, which the first touch
// drives) into pointer down, up and click events on the UI object under it: a click is sent when
// the pointer goes up over the object that received the down.
// Main thread only.
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/pointer_events.h"

namespace engine {

class Graphic;

class EventSystem : public Behaviour {
public:
    static EventSystem* current();
    static bool InputEnabled();

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* g) { selected_ = g; }

    // The objects of the graphics a pointer at `screenPoint` hits, topmost first (higher canvas
    // sorting order, then later in the hierarchy); empty while UI input is off.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    // Whether the pointer is over a usable-looking control: a hit object, or one of its ancestors,
    // carries an enabled, active Selectable (a button's label counts as its button).
    static bool IsPointerOverControl(Vector2 screenPoint);
    // The same at the current mouse position.
    static bool IsPointerOverControl();

    // Sends the event to the first handler on the topmost hit object or its ancestors; returns
    // the object that handled it, or null.
    static GameObject* PointerDown(Vector2 screenPoint, int pointerId = -1);
    static GameObject* PointerUp(Vector2 screenPoint, int pointerId = -1);
    static GameObject* Click(Vector2 screenPoint, int pointerId = -1);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<GameObject> selected_;
    Ref<GameObject> pressed_;
};

// The input module the event system is set up with; it adds nothing headless.
class StandaloneInputModule : public Behaviour {};

}  // namespace engine
