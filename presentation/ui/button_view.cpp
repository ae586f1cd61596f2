/*
 * Handles a button's input, look and click sound. Pointer events and Click() pass the same gate,
 * the enabled flag plus a walk over the parent canvas groups, before tweens, listeners or sound
 * run. The audio service is fetched when the services report the end of their start-up, and clicks
 * stay silent until then.
 */
#include "presentation/ui/button_view.h"

#include <limits>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "presentation/audio/audio_service.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"

namespace Quorim {
namespace {
const char* kTakeAudio = "ButtonView.TakeAudioService";
}

void ButtonView::OnCreate() {
    engine::Ref<ButtonView> self(this);
    // The handler holds a Ref and checks it, so a call after the button is gone does nothing.
    ServiceEventHandler handler(this, kTakeAudio, [self] {
        if (auto* b = self.Get()) b->TakeAudioService();
    });
    ServicesManagerEvents::OnServicesInitialized().Add(handler);
    ServicesManagerEvents::OnServicesInitializationFailed().Add(handler);
    if (_image && !_activeSprite) _activeSprite = _image->sprite;
    // An entry left without a target animates the button itself; the runner would otherwise log an
    // error and play nothing.
    for (auto* seq : {&_pointerDownTweenData, &_pointerUpTweenData})
        for (auto& entry : seq->tweenDatas)
            if (!entry.Target) entry.Target = gameObject();
}

void ButtonView::OnDestroy() {
    // The body is empty because only the owner and the name can identify the handler, so both must
    // equal those used in OnCreate.
    ServiceEventHandler handler(this, kTakeAudio, [] {});
    ServicesManagerEvents::OnServicesInitialized().Remove(handler);
    ServicesManagerEvents::OnServicesInitializationFailed().Remove(handler);
}

void ButtonView::TakeAudioService() {
    auto& registry = ServicesManager::Instance();
    if (registry.GetServiceStatus<AudioService>() == ServiceStatus::SUCCESS)
        audioService = registry.GetService<AudioService>();
}

// The answer holds for the whole frame, so a group changed after the first call counts from the
// next frame. _enabled is left out of the cache and acts at once.
bool ButtonView::CheckIfCanBeTouched() {
    const int frame = engine::Time::frameCount();
    if (frame == _lastCanBeTouchedFrame) return _canBeTouchedCachedValue;
    _lastCanBeTouchedFrame = frame;
    bool touchable = true;
    for (engine::Transform* t = transform(); t && touchable; t = t->parent())
        for (auto* group : t->gameObject()->GetComponents<engine::CanvasGroup>())
            if (!group->interactable || group->alpha() < std::numeric_limits<float>::denorm_min()) touchable = false;
    _canBeTouchedCachedValue = touchable;
    return touchable;
}

void ButtonView::OnPointerDown(const engine::PointerEventData&) {
    if (_enabled && CheckIfCanBeTouched()) _pointerDownTweenData.Play();
}

void ButtonView::OnPointerUp(const engine::PointerEventData&) {
    if (_enabled && CheckIfCanBeTouched()) _pointerUpTweenData.Play();
}

void ButtonView::OnPointerClick(const engine::PointerEventData&) { OnClicked(); }

void ButtonView::OnClicked() {
    if (!_enabled || !CheckIfCanBeTouched()) return;
    OnClick.Invoke();
    _onClick.Invoke();
    if (_onClickSound.IsValid() && audioService) audioService->PlaySfx(_onClickSound);
}

void ButtonView::SetEnabled(bool value) {
    _enabled = value;
    if (!_image) return;
    // The look of the enabled state is taken at the first change.
    if (!_activeSprite && !_captured) {
        _activeSprite = _image->sprite;
        _activeColor = _image->color;
        _captured = true;
    }
    // With a disabled sprite the colour is left alone; without one the sprite stays and the colour
    // turns half grey.
    if (_disabledSprite) {
        _image->sprite = value ? _activeSprite : _disabledSprite;
    } else {
        _image->color = value ? _activeColor : engine::Color{0.5f, 0.5f, 0.5f, 1};
    }
}

}  // namespace Quorim
