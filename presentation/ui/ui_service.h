#pragma once
// UIService: shows screens as views instantiated from addressable templates, in three channels
// under one UI root: one current page, popups on a stack or in a queue with one shared background
// layer just below the top popup, and any number of HUDs. Reusable views are cached by template
// address and kept hidden; others are released once their hide has ended. Every operation has a
// task form and a callback form (the callback is skipped, and the failure logged, when the task
// fails). A hide completes once the view's hide animation has ended, at once for a view that is
// not shown, and hiding a view whose hide is already pending waits for that same end.
// Main thread only.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/tasks_extensions.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/task_errors.h"
#include "presentation/ui/ui_root.h"
#include "presentation/ui/ui_view.h"
#include "services/core/i_service.h"

namespace Quorim {

struct UI_serviceVersion {
    static constexpr const char* Version = "3.1.0-preview-develop.1";
};

class UIServiceSettings : public engine::ScriptableObject {
public:
    bool createUIRoot = true;
    bool CreateUIRoot() const { return createUIRoot; }
    static UIServiceSettings* Instance();
    static void SetInstance(std::shared_ptr<UIServiceSettings> settings);
};

class Instantiator {
public:
    rt::Task<AUIView*> InstantiateView(std::shared_ptr<AAssetConfig> config, engine::Transform* parent);
    bool TryPreserveView(AUIView* view);
    void UnloadView(AUIView* view);
    size_t CachedCount() const { return cache_.size(); }
    void Clear() { cache_.clear(); }

private:
    void InternalUnload(AUIView* view);
    std::map<std::string, engine::Ref<AUIView>> cache_;
};

// One pending completion per view being hidden.
class HideWaits {
public:
    // The task of the view's pending hide; `started` tells whether this call made it.
    rt::Task<bool> Begin(AUIView* view, bool& started);
    // Hides the view (unless its hide is pending already); `onHidden` runs when the hide ends, at
    // once for a view that is not shown, and must call End.
    rt::Task<bool> Hide(AUIView* view, std::function<void(AUIView*)> onHidden);
    void End(AUIView* view);
    void Clear() { pending_.clear(); }

private:
    std::map<const AUIView*, rt::TaskCompletionSource<bool>> pending_;
};

class PageController {
public:
    PageController(UIRoot* root, Instantiator* instantiator, UIService* service)
        : root_(root), instantiator_(instantiator), service_(service) {}
    AUIView* CurrentPage() const { return current_.Get(); }
    rt::Task<AUIView*> SetPage(std::shared_ptr<AAssetConfig> config);
    rt::Task<bool> HidePage();
    void Forget() { current_ = nullptr; waits_.Clear(); }

private:
    void OnPageHidden(AUIView* page);
    engine::Ref<UIRoot> root_;
    Instantiator* instantiator_;
    UIService* service_;
    engine::Ref<AUIView> current_;
    HideWaits waits_;
};

class PopupController {
public:
    PopupController(UIRoot* root, Instantiator* instantiator, UIService* service);
    rt::Task<AUIView*> PushPopup(std::shared_ptr<AAssetConfig> config);
    rt::Task<AUIView*> EnqueuePopup(std::shared_ptr<AAssetConfig> config);
    void PopPopup();
    void DequeuePopup();
    int PopupCount() const { return static_cast<int>(popupsStack.size() + popupsQueue.size()); }
    int lastChildIndex() const;
    void Forget() {
        popupsStack.clear();
        popupsQueue.clear();
    }

private:
    void EnableBackgroundLayer();
    void DisableBackgroundLayer();
    void OrderBackgroundLayer(int index);
    void EnableAndOrderBackgroundLayer(int index);
    void OrderQueuePopupAndBackground();
    engine::Ref<UIRoot> root_;
    Instantiator* instantiator_;
    UIService* service_;
    std::vector<engine::Ref<AUIView>> popupsStack;
    std::deque<engine::Ref<AUIView>> popupsQueue;
};

class HUDController {
public:
    HUDController(UIRoot* root, Instantiator* instantiator, UIService* service)
        : root_(root), instantiator_(instantiator), service_(service) {}
    rt::Task<AUIView*> ShowHUD(std::shared_ptr<AAssetConfig> config);
    rt::Task<bool> HideHUD(AUIView* hud);
    void Forget() { waits_.Clear(); }

private:
    void OnHUDHidden(AUIView* hud);
    engine::Ref<UIRoot> root_;
    Instantiator* instantiator_;
    UIService* service_;
    HideWaits waits_;
};

class UIService : public IService {
public:
    static constexpr const char* UI_ROOT_ADDRESS = "UIRoot_Template";

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    template <class T> rt::Task<T*> SetPageAsync(std::shared_ptr<AAssetConfig> config) {
        AUIView* view = co_await Controllers().pages->SetPage(config);
        co_return As<T>(view);
    }
    template <class T> void SetPage(std::shared_ptr<AAssetConfig> config, std::function<void(T*)> onLoaded) {
        Background<T>(SetPageAsync<T>(std::move(config)), std::move(onLoaded));
    }
    rt::Task<bool> HidePageAsync() { return Controllers().pages->HidePage(); }
    void HidePage(std::function<void(bool)> onDone) { Background<bool>(HidePageAsync(), std::move(onDone)); }
    AUIView* GetCurrentPage() const { return pageController ? pageController->CurrentPage() : nullptr; }

    template <class T> rt::Task<T*> PushPopupAsync(std::shared_ptr<AAssetConfig> config) {
        AUIView* view = co_await Controllers().popups->PushPopup(config);
        co_return As<T>(view);
    }
    template <class T> void PushPopup(std::shared_ptr<AAssetConfig> config, std::function<void(T*)> onPopupLoaded) {
        Background<T>(PushPopupAsync<T>(std::move(config)), std::move(onPopupLoaded));
    }
    void PopPopup() {
        if (popupController) popupController->PopPopup();
    }
    template <class T> rt::Task<T*> EnqueuePopupAsync(std::shared_ptr<AAssetConfig> config) {
        AUIView* view = co_await Controllers().popups->EnqueuePopup(config);
        co_return As<T>(view);
    }
    template <class T> void EnqueuePopup(std::shared_ptr<AAssetConfig> config, std::function<void(T*)> onPopupLoaded) {
        Background<T>(EnqueuePopupAsync<T>(std::move(config)), std::move(onPopupLoaded));
    }
    void DequeuePopup() {
        if (popupController) popupController->DequeuePopup();
    }
    void UnloadPopup(AUIView* view) {
        if (instantiator) instantiator->UnloadView(view);
    }
    int PopupCount() const { return popupController ? popupController->PopupCount() : 0; }

    template <class T> rt::Task<T*> ShowHUDAsync(std::shared_ptr<AAssetConfig> config) {
        AUIView* view = co_await Controllers().huds->ShowHUD(config);
        co_return As<T>(view);
    }
    template <class T> void ShowHUD(std::shared_ptr<AAssetConfig> config, std::function<void(T*)> onLoaded) {
        Background<T>(ShowHUDAsync<T>(std::move(config)), std::move(onLoaded));
    }
    rt::Task<bool> HideHUDAsync(AUIView* hud) { return Controllers().huds->HideHUD(hud); }
    void HideHUD(AUIView* hud, std::function<void(bool)> onDone) {
        Background<bool>(HideHUDAsync(hud), std::move(onDone));
    }

    UIRoot* Root() const { return root.Get(); }
    Instantiator* GetInstantiator() const { return instantiator.get(); }

private:
    struct ControllerSet {
        PageController* pages;
        PopupController* popups;
        HUDController* huds;
    };
    // Without a root (createUIRoot off, or before start-up) the operations fail.
    ControllerSet Controllers() const {
        if (!pageController || !root)
            throw rt::InvalidOperationException("The UI service has no UI root: it is not started or createUIRoot is off");
        return {pageController.get(), popupController.get(), hudController.get()};
    }
    template <class T> static T* As(AUIView* view) {
        if constexpr (std::is_same_v<T, AUIView>) {
            return view;
        } else {
            T* typed = dynamic_cast<T*>(view);
            if (!typed) throw rt::InvalidCastException("Specified cast is not valid");
            return typed;
        }
    }
    template <class R, class Task, class Callback> static void Background(Task task, Callback callback) {
        TasksExtensions::HandleBackgroundException(Bridge<R>(std::move(task), std::move(callback)));
    }
    template <class R, class Task, class Callback> static rt::Task<void> Bridge(Task task, Callback callback) {
        auto value = co_await task;
        if (callback) callback(value);
    }
    rt::Task<UIRoot*> CreateUIRoot();

    engine::Ref<UIRoot> root;
    std::unique_ptr<Instantiator> instantiator;
    std::unique_ptr<PageController> pageController;
    std::unique_ptr<PopupController> popupController;
    std::unique_ptr<HUDController> hudController;
};

}  // namespace Quorim
