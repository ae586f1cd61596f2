/*
 * Exercises the UI service from a sample scene and logs how each request went. The script keeps
 * its buttons disabled until the services-initialized event arrives; its handler then fetches the
 * service and ties the buttons to page changes, stack pushes and queue entries. The pages fade and
 * block input through a canvas group.
 */
#include "presentation/ui/samples/ui_service_samples.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/time.h"
#include "platform/engine/tween/tween.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"

namespace Quorim {

template <class Self> void SamplePage<Self>::OnCreate() {
    // Resolved before the base runs, because Activate and Deactivate do nothing while canvasGroup
    // is null.
    if (!canvasGroup) canvasGroup = this->template GetComponent<engine::CanvasGroup>();
    APageView<SampleConfig<Self>>::OnCreate();
    if (!_closeButton) return;
    engine::Ref<SamplePage> self(this);
    _closeButton->OnClick.AddListener([self] {
        SamplePage* page = self.Get();
        UIService* ui = page ? ServicesManager::Instance().GetService<UIService>() : nullptr;
        if (!ui) return;
        ui->HidePage([](bool) { UIServiceTestScript::Log(std::string(Self::kName) + " hidden"); });
    });
}

template <class Self> void SamplePage<Self>::Fade(float to, std::function<void()> onFinish) {
    // With no group there is nothing to animate, but onFinish still has to run or the show or hide
    // would not end.
    if (!canvasGroup) {
        if (onFinish) onFinish();
        return;
    }
    engine::Tweens::Fade(canvasGroup, to, 0.5f)->OnComplete(std::move(onFinish));
}

template <class Self> void SamplePage<Self>::Set(bool on) {
    if (!canvasGroup) return;
    // Alpha alone is not enough: a fully transparent group would still catch clicks meant for what
    // lies behind it.
    canvasGroup->blocksRaycasts = on;
    canvasGroup->interactable = on;
    canvasGroup->set_alpha(on ? 1.0f : 0.0f);
}

// The member bodies are in this .cpp, so each page type needs an explicit instantiation here or
// other files fail to link.
template class SamplePage<TestMenuPage>;
template class SamplePage<TestGamePage>;

namespace {
// Together with the object pointer this identifies the handler, so the Add and both Removes must
// use the same text.
const char* kInitialized = "UIServiceTestScript.OnServicesInitialized";
std::string Success(bool ok) { return ok ? "True" : "False"; }
}  // namespace

void UIServiceTestScript::Log(const std::string& message) {
    engine::Debug::Log("[" + std::to_string(engine::Time::frameCount()) + "] " + message);
}

void UIServiceTestScript::Awake() {
    // Clicks are held back until uiService has been fetched.
    for (auto* b : {_openPopup1, _openPopup2, _openPopup3, _openPopup4, _setGamePage, _setMenuPage})
        if (b) b->interactable = false;
    engine::Ref<UIServiceTestScript> self(this);
    ServicesManagerEvents::OnServicesInitialized().Add(ServiceEventHandler(this, kInitialized, [self] {
        if (auto* s = self.Get()) s->OnServicesInitialized();
    }));
}

void UIServiceTestScript::OnDestroy() {
    // Matching goes by object and name, so an empty lambda is enough to find the handler added in
    // Awake.
    ServicesManagerEvents::OnServicesInitialized().Remove(ServiceEventHandler(this, kInitialized, [] {}));
}

void UIServiceTestScript::OnServicesInitialized() {
    // Unsubscribes first, since a second run would add the listeners again and one click would
    // then act twice.
    ServicesManagerEvents::OnServicesInitialized().Remove(ServiceEventHandler(this, kInitialized, [] {}));
    Log("Services Initialized");
    uiService = ServicesManager::Instance().GetService<UIService>();
    engine::Ref<UIServiceTestScript> self(this);
    auto bind = [&](engine::Button* b, std::function<void(UIServiceTestScript&)> action) {
        if (!b) return;
        b->interactable = true;
        // The listener outlives this call, so it copies self and action instead of referring to
        // bind's locals.
        b->onClick.AddListener([self, action] {
            if (auto* s = self.Get()) action(*s);
        });
    };
    bind(_openPopup1, [](UIServiceTestScript& s) { s.OpenPopup<TestPopupStack>(true); });
    bind(_openPopup2, [](UIServiceTestScript& s) { s.OpenPopup<TestPopupQueue>(false); });
    bind(_openPopup3, [](UIServiceTestScript& s) { s.OpenPopup<TestPopupStack2>(true); });
    bind(_openPopup4, [](UIServiceTestScript& s) { s.OpenPopup<TestPopupQueue2>(false); });
    bind(_setGamePage, [](UIServiceTestScript& s) { s.SetGamePage(); });
    // Nobody awaits this task, so its failure is passed on here instead of being lost.
    bind(_setMenuPage, [](UIServiceTestScript& s) { TasksExtensions::HandleBackgroundException(s.SetMenuPage()); });
}

rt::Task<void> UIServiceTestScript::SetMenuPage() {
    Log("Setting Menu Page");
    UIService* ui = uiService;
    if (!ui) co_return;
    TestMenuPage* page = co_await ui->SetPageAsync<TestMenuPage>(std::make_shared<SampleConfig<TestMenuPage>>());
    Log("Test Menu Page loaded! Success? " + Success(page != nullptr));
}

void UIServiceTestScript::SetGamePage() {
    Log("Setting Game Page");
    if (!uiService) return;
    uiService->SetPage<TestGamePage>(std::make_shared<SampleConfig<TestGamePage>>(), [](TestGamePage* page) {
        Log("Test Game Page loaded! Success? " + Success(page != nullptr));
    });
}

template <class View> void UIServiceTestScript::OpenPopup(bool stack) {
    if (!uiService) return;
    // A fresh config for each opening keeps the log handlers below from piling up and logging the
    // same event several times.
    auto config = std::make_shared<SampleConfig<View>>();
    config->OnShowStarted.Add([] { Log("OnShowStarted"); });
    config->OnShowEnded.Add([] { Log("OnShowEnded"); });
    config->OnHideStarted.Add([] { Log("OnHideStarted"); });
    config->OnHideEnded.Add([] { Log("OnHideEnded"); });
    auto loaded = [](View* view) { Log(std::string(View::kName) + " loaded! Success? " + Success(view != nullptr)); };
    if (stack)
        uiService->PushPopup<View>(config, loaded);
    else
        uiService->EnqueuePopup<View>(config, loaded);
}

}  // namespace Quorim
