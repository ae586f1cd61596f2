#pragma once
// ButtonView: a button with a code event and an editor-bound event, press and release tween
// sequences, a disabled look and a click sound played through the audio service once that has
// started with success. A button under a canvas group that is not interactable or fully
// transparent ignores input; that answer is computed at most once per frame.
// Main thread only.
#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_event.h"
#include "presentation/audio/audio_data.h"
#include "presentation/tween/drav_tween.h"

namespace Quorim {

class AudioService;

class ButtonView : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
public:
    // Code listeners; never empty (it starts with a handler that does nothing).
    engine::UiEvent<> OnClick;
    DravTweenSequence _pointerDownTweenData;
    DravTweenSequence _pointerUpTweenData;
    bool _enabled = true;
    engine::Text* _textTMP = nullptr;
    engine::Image* _image = nullptr;
    std::shared_ptr<engine::Sprite> _disabledSprite;
    EditorEvent _onClick;
    ClipId _onClickSound;

    ButtonView() { OnClick.AddListener([] {}); }
    void Awake() override { OnCreate(); }
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    void Click() { OnClicked(); }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool CanBeTouched() { return _enabled && CheckIfCanBeTouched(); }
    std::string Text() const { return _textTMP ? _textTMP->text : std::string(); }
    void SetText(const std::string& text) {
        if (_textTMP) _textTMP->text = text;
    }
    engine::Color TextColor() const { return _textTMP ? _textTMP->color : engine::Color::white(); }
    void SetTextColor(engine::Color c) {
        if (_textTMP) _textTMP->color = c;
    }
    std::shared_ptr<engine::Sprite> Sprite() const { return _image ? _image->sprite : nullptr; }
    void SetSprite(std::shared_ptr<engine::Sprite> s) {
        if (_image) _image->sprite = std::move(s);
    }
    engine::Image* Image() const { return _image; }
    engine::Color Color() const { return _image ? _image->color : engine::Color::white(); }
    void SetColor(engine::Color c) {
        if (_image) _image->color = c;
    }
    AudioService* Audio() const { return audioService; }

protected:
    virtual void OnCreate();
    virtual void OnClicked();
    bool CheckIfCanBeTouched();

private:
    void TakeAudioService();
    AudioService* audioService = nullptr;
    std::shared_ptr<engine::Sprite> _activeSprite;
    engine::Color _activeColor = engine::Color::white();
    bool _captured = false;
    int _lastCanBeTouchedFrame = -1;
    bool _canBeTouchedCachedValue = true;
};

}  // namespace Quorim
