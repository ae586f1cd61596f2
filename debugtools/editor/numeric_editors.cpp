/*
 * Creates the text field, slider and step buttons in code and connects their events to the
 * editor's virtual handlers. SetupNumerics later decides which of them are shown.
 */
#include "debugtools/editor/numeric_editors.h"

namespace Quorim::InGame::Editor {

void BaseNumericsSerialization::BuildControls() {
    vars.inputField = MakeInputField(gameObject(), "InputField");
    vars.inputField->onValueChanged.AddListener([this](const std::string& t) { OnInputChanged(t); });
    vars.sliderContent = engine::GameObject::Create("SliderContent", transform());
    auto* sliderObject = engine::GameObject::Create("Slider", vars.sliderContent->transform());
    vars.slider = sliderObject->AddComponent<engine::Slider>();
    vars.slider->targetGraphic = engine::GameObject::Create("Handle", sliderObject->transform())->AddComponent<engine::Image>();
    vars.slider->onValueChanged.AddListener([this](float v) { OnSliderInputChanged(v); });
    vars.shifterContent = engine::GameObject::Create("ShifterContent", transform());
    // The operation comes in as a pointer to a virtual member, so a click runs the override for
    // the editor's own number type. The listener keeps a bare this, so the editor must outlive its
    // buttons.
    auto button = [&](const char* name, void (BaseNumericsSerialization::*op)()) {
        auto* go = engine::GameObject::Create(name, vars.shifterContent->transform());
        auto* b = go->AddComponent<engine::Button>();
        b->targetGraphic = go->AddComponent<engine::Image>();
        b->onClick.AddListener([this, op] { (this->*op)(); });
        return b;
    };
    vars.shifterPlusButton = button("Plus", &BaseNumericsSerialization::IncreaseShifter);
    vars.shifterMinusButton = button("Minus", &BaseNumericsSerialization::DecreaseShifter);
    // Both groups start hidden; SetupNumerics shows the one the attribute asks for.
    vars.sliderContent->SetActive(false);
    vars.shifterContent->SetActive(false);
}

}  // namespace Quorim::InGame::Editor
