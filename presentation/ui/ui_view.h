#pragma once
// The views the UI service shows: a component at the top of an object template with a typed
// configuration and a fixed show/hide protocol. Show marks the view shown at once and plays its
// show animation; Hide marks it hidden at once, and its end (OnHideEnded) comes when the hide
// animation reports its end, which hands the view back to the service. Popups add sounds and the
// stack or queue bookkeeping; the default animated views play the tween sequences of their
// ViewAnimationInfo and switch a canvas group.
// Main thread only.
#include <functional>
#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/runtime/value.h"
#include "presentation/audio/audio_data.h"
#include "presentation/tween/drav_tween.h"
#include "presentation/ui/asset_config.h"

namespace Quorim {

class UIService;
class AudioService;

class IView {
public:
    virtual ~IView() = default;
};
class IPage {};
class IHUD {};
class IPopupStack {};
class IPopupQueue {};

class AUIView : public engine::Behaviour, public IView {
public:
    // Set by the page and HUD controllers before they hide the view.
    std::function<void(AUIView*)> OnHidden;
    bool IsShown = false;

    virtual void InternalInitialize(std::shared_ptr<AAssetConfig> config, UIService* service) {
        uiService = service;
        baseConfig = std::move(config);
    }
    virtual void Show() = 0;
    virtual void Hide() = 0;
    const std::shared_ptr<AAssetConfig>& BaseConfig() const { return baseConfig; }
    UIService* Service() const { return uiService; }

protected:
    UIService* uiService = nullptr;
    std::shared_ptr<AAssetConfig> baseConfig;
};

template <class TConfig> class AUIView_ : public AUIView {
public:
    void InternalInitialize(std::shared_ptr<AAssetConfig> cfg, UIService* service) override {
        AUIView::InternalInitialize(cfg, service);
        auto typed = std::dynamic_pointer_cast<TConfig>(cfg);
        if (!typed) throw rt::InvalidCastException("Specified cast is not valid: the config is not of the view's type");
        config = std::move(typed);
        Initialize();
    }
    void Show() override {
        if (IsShown) return;
        IsShown = true;
        Activate();
        if (config) config->OnShowStarted.Invoke();
        DoShowAnimation([this] { OnShowEnded(); });
    }
    void Hide() override {
        if (!IsShown) return;
        IsShown = false;
        if (config) config->OnHideStarted.Invoke();
        DoHideAnimation([this] { OnHideEnded(); });
    }
    void Awake() override { OnCreate(); }
    const std::shared_ptr<TConfig>& Config() const { return config; }

protected:
    virtual void OnCreate() { Deactivate(); }
    virtual void Initialize() {}
    virtual void OnShowEnded() {
        if (config) config->OnShowEnded.Invoke();
    }
    virtual void OnHideEnded() {
        if (OnHidden) OnHidden(this);
        Deactivate();
        if (config) config->OnHideEnded.Invoke();
    }
    virtual void DoShowAnimation(std::function<void()> onFinish) = 0;
    virtual void DoHideAnimation(std::function<void()> onFinish) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

    std::shared_ptr<TConfig> config;
};

template <class TConfig> class APageView : public AUIView_<TConfig>, public IPage {};
template <class TConfig> class AHUDView : public AUIView_<TConfig>, public IHUD {};

// The popup hooks that need the service's definition live in ui_view.cpp.
namespace detail {
AudioService* PopupAudio(AudioService* own);
void PlayPopupSound(AudioService* audio, const ClipId& id);
void UnloadPopup(UIService* service, AUIView* view);
void PopPopup(UIService* service);
void DequeuePopup(UIService* service);
}  // namespace detail

template <class TConfig> class APopupView : public AUIView_<TConfig> {
public:
    ClipId _onAppearSound;
    ClipId _onHideSound;

    // The view's own reference when set, else the registry's audio service, looked up each time.
    AudioService* Audio() const { return detail::PopupAudio(audioService_); }
    void SetAudioService(AudioService* a) { audioService_ = a; }
    void Show() override {
        AUIView_<TConfig>::Show();
        if (_onAppearSound.IsValid())
            if (auto* a = Audio()) detail::PlayPopupSound(a, _onAppearSound);
    }
    void Hide() override {
        AUIView_<TConfig>::Hide();
        if (_onHideSound.IsValid())
            if (auto* a = Audio()) detail::PlayPopupSound(a, _onHideSound);
    }
    // Registers the callback once on the config's hide end, then hides.
    void Close(const MulticastAction::Handler& callback) {
        if (this->config) {
            this->config->OnHideEnded.Remove(callback);
            this->config->OnHideEnded.Add(callback);
        }
        Hide();
    }
    void Close() { Hide(); }

protected:
    void OnHideEnded() override {
        detail::UnloadPopup(this->uiService, this);
        AUIView_<TConfig>::OnHideEnded();
    }

private:
    AudioService* audioService_ = nullptr;
};

template <class TConfig> class APopupStackView : public APopupView<TConfig>, public IPopupStack {
protected:
    void OnHideEnded() override {
        detail::PopPopup(this->uiService);
        APopupView<TConfig>::OnHideEnded();
    }
};

template <class TConfig> class APopupQueueView : public APopupView<TConfig>, public IPopupQueue {
protected:
    void OnHideEnded() override {
        detail::DequeuePopup(this->uiService);
        APopupView<TConfig>::OnHideEnded();
    }
};

// The show and hide sequences of a default animated view.
class ViewAnimationInfo : public engine::Behaviour {
public:
    DravTweenSequence ShowSequence;
    DravTweenSequence HideSequence;
    DravTweenRunner Tweener;
};

// The four default animated views: Base is one of the view bases above.
template <class Base> class DefaultAnimatedView : public Base {
public:
    ViewAnimationInfo* animationInfo = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

protected:
    void OnCreate() override {
        if (!animationInfo) animationInfo = this->template GetComponent<ViewAnimationInfo>();
        if (!canvasGroup) canvasGroup = this->template GetComponent<engine::CanvasGroup>();
        Base::OnCreate();
    }
    void DoShowAnimation(std::function<void()> onFinish) override { PlaySequence(&ViewAnimationInfo::ShowSequence, onFinish); }
    void DoHideAnimation(std::function<void()> onFinish) override { PlaySequence(&ViewAnimationInfo::HideSequence, onFinish); }
    void Activate() override { SetGroup(1, true); }
    void Deactivate() override { SetGroup(0, false); }

private:
    void SetGroup(float alpha, bool on) {
        if (!canvasGroup) return;
        canvasGroup->set_alpha(alpha);
        canvasGroup->blocksRaycasts = on;
        canvasGroup->interactable = on;
    }
    void PlaySequence(DravTweenSequence ViewAnimationInfo::*which, std::function<void()> onFinish) {
        if (!animationInfo) {
            // Nothing to play: the animation is over at once.
            if (onFinish) onFinish();
            return;
        }
        DravTweenSequence& seq = animationInfo->*which;
        for (auto& entry : seq.tweenDatas)
            if (!entry.Target) entry.Target = this->gameObject();
        if (onFinish) {
            seq.OnFinishedCallback.RemoveAllListeners();
            seq.OnFinishedCallback.AddListener(std::move(onFinish));
        }
        seq.Play();
    }
};

template <class TConfig> using DefaultAnimatedPageView = DefaultAnimatedView<APageView<TConfig>>;
template <class TConfig> using DefaultAnimatedHUDView = DefaultAnimatedView<AHUDView<TConfig>>;
template <class TConfig> using DefaultAnimatedPopupStackView = DefaultAnimatedView<APopupStackView<TConfig>>;
template <class TConfig> using DefaultAnimatedPopupQueueView = DefaultAnimatedView<APopupQueueView<TConfig>>;

}  // namespace Quorim
