#pragma once
// The command line's text field on a touch screen: its text comes from the touch-screen keyboard
// that its button opens. Until the first input the label shows its placeholder (the label's text
// at creation) in bold italic. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {
class Button;
class Text;
class TouchScreenKeyboard;
}  // namespace engine

namespace Quorim::InGame::Editor {

enum class LabelStyle { Normal = 0, BoldAndItalic = 3 };

class MobileInputField : public engine::Behaviour {
public:
    // Raised each frame the text was taken from an active keyboard, changed or not.
    engine::UiEvent<> inputUpdated;
    engine::Text* _textLabel = nullptr;
    engine::Button* _openButton = nullptr;
    LabelStyle labelStyle = LabelStyle::Normal;  // how the label draws its text

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The label's text.
    std::string Text() const;
    void SetTextProperty(const std::string& text);
    // Shows the text; false when it is the current one already.
    bool SetText(const std::string& text);
    void Clear();
    void DeleteText();
    void InitFirstInput();
    const std::string& CurrentText() const { return _currentText; }
    const std::shared_ptr<engine::TouchScreenKeyboard>& Keyboard() const { return _touchScreenKeyboard; }

private:
    void Open();
    bool _waitingFirstInput = true;
    bool _canEdit = false;
    std::string _defaultText;
    std::string _currentText;
    std::shared_ptr<engine::TouchScreenKeyboard> _touchScreenKeyboard;
    int _openListener = 0;
};

}  // namespace Quorim::InGame::Editor
