#pragma once
// engine::InputField: a one-line text field, and engine::Dropdown: a list of text options with one
// selected. Setting the text or the selection to a new value raises onValueChanged (the
// WithoutNotify forms do not). The player's edits (TypeText, Select) go through only when the
// control may be used and the UI input switch is on (selectable.h). Main thread only.
#include <string>
#include <vector>

#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace engine {

class InputField : public Selectable {
public:
    UiEvent<std::string> onValueChanged;
    Text* textComponent = nullptr;  // the shown text, when set
    bool resizeTextForBestFit = false;

    const std::string& text() const { return text_; }
    void set_text(const std::string& t) { Set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
    // The player replaces the field's text; false when the field cannot be used.
    bool TypeText(const std::string& t);

private:
    void Set(const std::string& t, bool notify);
    std::string text_;
};

class Dropdown : public Selectable {
public:
    UiEvent<int> onValueChanged;
    std::vector<std::string> options;
    std::string captionText;

    int value() const { return value_; }
    void set_value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void ClearOptions() { options.clear(); }
    void RefreshShownValue();
    // The player picks an option; false when the control cannot be used.
    bool Select(int index);

private:
    void Set(int v, bool notify);
    int value_ = 0;
};

}  // namespace engine
