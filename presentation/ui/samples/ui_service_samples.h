#pragma once
// The UI service's sample scene: two reusable pages, two stack popups and two queue popups,
// opened from six buttons, with every step written to the engine's log as "[frame] message".
// Main thread only.
#include <string>

#include "platform/engine/ui/selectable.h"
#include "presentation/ui/button_view.h"
#include "presentation/ui/ui_service.h"

namespace Quorim {

// A reusable config whose template address is the view's class name.
template <class View> class SampleConfig : public AAssetConfig {
public:
    std::string TemplateAddress() const override { return View::kName; }
    bool IsReusable() const override { return true; }
};

// The sample pages: a 0.5 s fade in and out of their canvas group; the close button hides the
// page and logs "<name> hidden".
template <class Self> class SamplePage : public APageView<SampleConfig<Self>> {
public:
    ButtonView* _closeButton = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

protected:
    void OnCreate() override;
    void DoShowAnimation(std::function<void()> onFinish) override { Fade(1, std::move(onFinish)); }
    void DoHideAnimation(std::function<void()> onFinish) override { Fade(0, std::move(onFinish)); }
    void Activate() override { Set(true); }
    void Deactivate() override { Set(false); }

private:
    void Fade(float to, std::function<void()> onFinish);
    void Set(bool on);
};

class TestMenuPage : public SamplePage<TestMenuPage> {
public:
    static constexpr const char* kName = "TestMenuPage";
};
class TestGamePage : public SamplePage<TestGamePage> {
public:
    static constexpr const char* kName = "TestGamePage";
};

// The sample popups: OK and close both hide.
template <class Base> class SamplePopup : public Base {
public:
    ButtonView* _okButton = nullptr;
    ButtonView* _closeButton = nullptr;

protected:
    void OnCreate() override {
        Base::OnCreate();
        engine::Ref<SamplePopup> self(this);
        for (ButtonView* b : {_okButton, _closeButton})
            if (b) b->OnClick.AddListener([self] {
                    if (auto* v = self.Get()) v->Hide();
                });
    }
};

class TestPopupStack : public SamplePopup<DefaultAnimatedPopupStackView<SampleConfig<TestPopupStack>>> {
public:
    static constexpr const char* kName = "TestPopupStack";
};
class TestPopupStack2 : public SamplePopup<DefaultAnimatedPopupStackView<SampleConfig<TestPopupStack2>>> {
public:
    static constexpr const char* kName = "TestPopupStack2";
};
class TestPopupQueue : public SamplePopup<DefaultAnimatedPopupQueueView<SampleConfig<TestPopupQueue>>> {
public:
    static constexpr const char* kName = "TestPopupQueue";
};
class TestPopupQueue2 : public SamplePopup<DefaultAnimatedPopupQueueView<SampleConfig<TestPopupQueue2>>> {
public:
    static constexpr const char* kName = "TestPopupQueue2";
};

class UIServiceTestScript : public engine::Behaviour {
public:
    engine::Button* _openPopup1 = nullptr;
    engine::Button* _openPopup2 = nullptr;
    engine::Button* _openPopup3 = nullptr;
    engine::Button* _openPopup4 = nullptr;
    engine::Button* _setGamePage = nullptr;
    engine::Button* _setMenuPage = nullptr;

    static void Log(const std::string& message);
    void Awake() override;
    void OnDestroy() override;
    void OnServicesInitialized();
    UIService* Service() const { return uiService; }

    rt::Task<void> SetMenuPage();
    void SetGamePage();
    template <class View> void OpenPopup(bool stack);

private:
    UIService* uiService = nullptr;
};

}  // namespace Quorim
