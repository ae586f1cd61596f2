/*
 * Polls the touch-screen keyboard once per frame and copies its text into `_currentText` and the
 * label, then raises `inputUpdated`. `_waitingFirstInput` decides whether an empty text shows the
 * placeholder, and Clear returns the field to that state.
 */
#include "debugtools/commands/mobile_input_field.h"

#include "platform/engine/clipboard.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace Quorim::InGame::Editor {

void MobileInputField::Awake() {
    if (_openButton) _openListener = _openButton->onClick.AddListener([this] { Open(); });
    // Has to be read before anything writes to the label, since Clear and SetText restore the
    // placeholder from this copy.
    if (_textLabel) _defaultText = _textLabel->text;
    labelStyle = LabelStyle::BoldAndItalic;
}

void MobileInputField::OnDestroy() {
    if (_openButton && _openListener) _openButton->onClick.RemoveListener(_openListener);
    _openListener = 0;
}

void MobileInputField::Open() {
    _touchScreenKeyboard = engine::TouchScreenKeyboard::Open(_currentText);
    _canEdit = true;
}

std::string MobileInputField::Text() const { return _textLabel ? _textLabel->text : _currentText; }

void MobileInputField::SetTextProperty(const std::string& text) {
    // An unchanged text also leaves the keyboard as it is; a new one opens a keyboard holding that
    // text.
    if (text == _currentText) return;
    SetText(text);
    _touchScreenKeyboard = engine::TouchScreenKeyboard::Open(text);
}

bool MobileInputField::SetText(const std::string& text) {
    if (text == _currentText) return false;
    _currentText = text;
    if (_textLabel) _textLabel->text = text.empty() && _waitingFirstInput ? _defaultText : text;
    labelStyle = LabelStyle::Normal;
    return true;
}

void MobileInputField::Update() {
    if (!_touchScreenKeyboard || !_touchScreenKeyboard->active()) return;
    // Must come before SetText: it empties `_currentText`, which would otherwise wipe the text
    // just taken.
    if (_waitingFirstInput) InitFirstInput();
    // The placeholder stays until the keyboard holds some text.
    if (!_touchScreenKeyboard->text.empty() || !_currentText.empty()) SetText(_touchScreenKeyboard->text);
    inputUpdated.Invoke();
}

void MobileInputField::InitFirstInput() {
    _waitingFirstInput = false;
    _currentText.clear();
    labelStyle = LabelStyle::Normal;
}

void MobileInputField::Clear() {
    _currentText.clear();
    if (_textLabel) _textLabel->text = _defaultText;
    labelStyle = LabelStyle::BoldAndItalic;
    _waitingFirstInput = true;
}

void MobileInputField::DeleteText() {
    if (_currentText.empty()) return;
    // One character, not one byte, of UTF-8 text: the continuation bytes go with their lead byte.
    std::size_t n = _currentText.size();
    // For "aé" (3 bytes) n goes from 3 to 2, a continuation byte, then to 1, the lead byte,
    // leaving "a". The n > 0 test ends the loop on text made only of continuation bytes.
    do --n;
    while (n > 0 && (static_cast<unsigned char>(_currentText[n]) & 0xC0) == 0x80);
    const std::string shorter = _currentText.substr(0, n);
    _currentText = shorter;
    if (_textLabel) _textLabel->text = shorter;
}

}  // namespace Quorim::InGame::Editor
