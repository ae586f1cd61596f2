/*
 * Keeps a toggle's state and its group membership in step. Both sides hold plain pointers to each
 * other: set_group alone edits the group's list, and destroying either side goes through it to
 * unlink. State changes meet in Set, which also switches off the rest of the group.
 */
#include "platform/engine/ui/toggle.h"

#include <algorithm>

#include "platform/runtime/type_registry.h"

namespace engine {

Toggle::Toggle() : onValueChangedCalls({&rt::TypeOf<bool>()}) {}

void Toggle::set_group(ToggleGroup* g) {
    if (group_ == g) return;
    if (group_) std::erase(group_->toggles_, this);
    group_ = g;
    if (!g) return;
    g->toggles_.push_back(this);
    // Set runs listeners that may change the group, so the loop walks a copy of the list.
    if (isOn_)
        for (Toggle* t : std::vector<Toggle*>(g->toggles_))
            if (t != this) t->Set(false, true);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the others go off, so their listeners already see this toggle on. Switching
    // off does not touch the group, which ends the recursion.
    isOn_ = on;
    if (on && group_)
        for (Toggle* t : std::vector<Toggle*>(group_->toggles_))
            if (t != this) t->Set(false, notify);
    if (!notify) return;
    onValueChanged.Invoke(on);
    onValueChangedCalls.Invoke({rt::Value(on)});
}

bool Toggle::Press() {
    if (!AcceptsInput()) return false;
    if (isOn_ && group_ && !group_->allowSwitchOff) return false;
    set_isOn(!isOn_);
    return true;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    std::copy_if(toggles_.begin(), toggles_.end(), std::back_inserter(out), [](Toggle* t) { return t->isOn(); });
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (sendCallback)
            t->set_isOn(false);
        else
            t->SetIsOnWithoutNotify(false);
}

void ToggleGroup::OnDestroy() {
    // set_group erases from toggles_, hence the copy.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->set_group(nullptr);
}

}  // namespace engine
