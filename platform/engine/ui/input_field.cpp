/*
 * Stores the values of text fields and dropdowns, updates what they show, and then notifies
 * listeners, who therefore see the new state.
 */
#include "platform/engine/ui/input_field.h"

namespace engine {

void InputField::Set(const std::string& t, bool notify) {
    // Also ends the recursion when a listener sets the same text again.
    if (t == text_) return;
    text_ = t;
    if (textComponent) textComponent->text = t;
    if (notify) onValueChanged.Invoke(text_);
}

bool InputField::TypeText(const std::string& t) {
    if (!AcceptsInput()) return false;
    set_text(t);
    return true;
}

void Dropdown::Set(int v, bool notify) {
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // An index outside the options is kept in value_ but shows an empty caption: with 3 options, 3
    // gives "".
    captionText = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : "";
}

bool Dropdown::Select(int index) {
    if (!AcceptsInput()) return false;
    set_value(index);
    return true;
}

}  // namespace engine
