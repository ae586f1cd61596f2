#pragma once
// engine::Toggle: an on/off control, optionally one of a ToggleGroup in which at most one toggle
// is on. Setting isOn to a new value raises onValueChanged (SetIsOnWithoutNotify does not);
// switching a grouped toggle on switches the others of its group off. Press() flips it when
// the player may use it (selectable.h), except that the one toggle on in a group that does
// not allow switching off stays on. A change runs the code listeners of onValueChanged, then the
// calls the data wires (its field "onValueChanged", stored_calls.h), which may take the new state.
// Main thread only.
#include <vector>

#include "platform/engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    StoredCalls onValueChangedCalls;  // data: "onValueChanged"; calls may take the new state

    Toggle();
    Graphic* graphic = nullptr;  // the check mark

    bool isOn() const { return isOn_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_; }
    // Leaves the previous group; when this toggle is on, the new group's other toggles go off.
    void set_group(ToggleGroup* g);

    bool Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
    void OnDestroy() override { set_group(nullptr); }
    ~Toggle() override { set_group(nullptr); }

private:
    void Set(bool on, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void OnDestroy() override;
    ~ToggleGroup() override { OnDestroy(); }

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
