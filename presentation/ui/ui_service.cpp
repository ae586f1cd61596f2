/*
 * Loads views through one shared Instantiator and shows them as pages, popups or HUDs. The
 * controllers follow a common path: take a view from the cache or load it, initialize it with the
 * new config, place it and show it. Pages and HUDs are hidden through HideWaits, which joins
 * repeated hides of one view, while popups leave through PopPopup and DequeuePopup, which also
 * reorder the background layer. AsyncInit must have built the controllers before any of this
 * works, and ResetService empties them again.
 */
#include "presentation/ui/ui_service.h"

#include "platform/engine/addressables/addressables.h"
#include "platform/engine/world.h"
#include "presentation/addressables/addressable_assets_utility.h"
#include "presentation/audio/audio_service.h"
#include "services/config/kept_settings.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

// Turns a null view into an exception in the awaiting task, so the controllers can use the result
// unchecked.
AUIView* RequireView(AUIView* view) {
    if (!view) throw rt::NullReferenceException("Object reference not set to an instance of an object (the view)");
    return view;
}

}  // namespace

UIServiceSettings* UIServiceSettings::Instance() {
    return KeptSettings<UIServiceSettings>::Get("QuorimServices/UI", "UI service").get();
}
void UIServiceSettings::SetInstance(std::shared_ptr<UIServiceSettings> settings) {
    KeptSettings<UIServiceSettings>::Set(std::move(settings));
}

// --- Instantiator -------------------------------------------------------------------------

rt::Task<AUIView*> Instantiator::InstantiateView(std::shared_ptr<AAssetConfig> config, engine::Transform* parent) {
    const std::string address = config->TemplateAddress();
    // One view is kept per address, and it is returned even while it is on show; SetPage,
    // PushPopup and EnqueuePopup each test for that. An entry whose view has been destroyed yields
    // null and is dropped before a new instance is loaded. The parent applies to new instances
    // only.
    auto it = cache_.find(address);
    if (it != cache_.end()) {
        if (AUIView* kept = it->second.Get()) co_return kept;
        cache_.erase(it);
    }
    co_return co_await AddressableAssetsUtility::InstantiateAssetAsync<AUIView>(address, parent, false);
}

// Returns true if the view is to be kept. It runs both when a view is shown and when it is
// unloaded; storing the same view again merely rewrites its entry.
bool Instantiator::TryPreserveView(AUIView* view) {
    if (!engine::Object::IsAlive(view) || !view->BaseConfig() || !view->BaseConfig()->IsReusable()) return false;
    cache_[view->BaseConfig()->TemplateAddress()] = view;
    return true;
}

void Instantiator::UnloadView(AUIView* view) {
    if (!TryPreserveView(view)) InternalUnload(view);
}

void Instantiator::InternalUnload(AUIView* view) {
    if (!engine::Object::IsAlive(view)) return;
    // ReleaseInstance returns false for an object that Addressables did not create, such as one
    // placed in the scene; that one is destroyed directly.
    if (!engine::Addressables::ReleaseInstance(view->gameObject())) engine::Object::Destroy(view->gameObject());
}

// --- Hide waits -----------------------------------------------------------------------------

rt::Task<bool> HideWaits::Begin(AUIView* view, bool& started) {
    // The first call for a view creates the entry and sets started. A second call before End finds
    // the same source, so both tasks complete together.
    auto it = pending_.find(view);
    started = it == pending_.end();
    if (started) it = pending_.emplace(view, rt::TaskCompletionSource<bool>()).first;
    return it->second.GetTask();
}

rt::Task<bool> HideWaits::Hide(AUIView* view, std::function<void(AUIView*)> onHidden) {
    bool started = false;
    // The task is taken before hiding starts, because onHidden may run inside this call and its
    // End erases the entry.
    auto done = Begin(view, started);
    if (started) {
        if (!view->IsShown) {
            // Not shown: no hide animation will report an end.
            onHidden(view);
        } else {
            // Set before Hide, in case the hide ends within the call.
            view->OnHidden = std::move(onHidden);
            view->Hide();
        }
    }
    return done;
}

void HideWaits::End(AUIView* view) {
    auto it = pending_.find(view);
    if (it == pending_.end()) return;
    // The entry is erased before the result is set: code resumed by it may hide the same view
    // again and must then get a new entry.
    auto source = it->second;
    pending_.erase(it);
    source.TrySetResult(true);
}

// --- Pages ----------------------------------------------------------------------------------

rt::Task<AUIView*> PageController::SetPage(std::shared_ptr<AAssetConfig> config) {
    AUIView* view = RequireView(co_await instantiator_->InstantiateView(config, root_->PageContainer()));
    // The view could be destroyed while the old page hides, so it is held by Ref and checked again
    // after the wait.
    engine::Ref<AUIView> ref(view);
    view->InternalInitialize(config, service_);
    // The current page came back from the cache: it has taken the new config and stays on show,
    // with no hide or second Show.
    if (view == current_.Get()) co_return view;
    co_await HidePage();
    view = ref.Get();
    RequireView(view);
    current_ = view;
    instantiator_->TryPreserveView(view);
    view->Show();
    co_return view;
}

rt::Task<bool> PageController::HidePage() {
    AUIView* page = current_.Get();
    if (!page) co_return true;
    // Cleared before the wait, so CurrentPage returns null while the old page is still hiding.
    current_ = nullptr;
    co_return co_await waits_.Hide(page, [this](AUIView* v) { OnPageHidden(v); });
}

void PageController::OnPageHidden(AUIView* page) {
    // Unloading comes first, because End resumes SetPage, which should find the old page already
    // cached or released.
    instantiator_->UnloadView(page);
    waits_.End(page);
}

// --- Popups ---------------------------------------------------------------------------------

PopupController::PopupController(UIRoot* root, Instantiator* instantiator, UIService* service)
    : root_(root), instantiator_(instantiator), service_(service) {
    // No popup is open yet, so the layer is switched off whatever state the root came in.
    DisableBackgroundLayer();
}

int PopupController::lastChildIndex() const {
    // Gives -1 when the root or its container is missing, and also when the container is empty.
    UIRoot* r = root_.Get();
    return r && r->PopupContainer() ? r->PopupContainer()->childCount() - 1 : -1;
}

void PopupController::EnableBackgroundLayer() {
    UIRoot* r = root_.Get();
    if (r && r->BackgroundLayer() && !r->BackgroundLayer()->gameObject()->activeSelf())
        r->BackgroundLayer()->gameObject()->SetActive(true);
}
void PopupController::DisableBackgroundLayer() {
    UIRoot* r = root_.Get();
    if (r && r->BackgroundLayer() && r->BackgroundLayer()->gameObject()->activeSelf())
        r->BackgroundLayer()->gameObject()->SetActive(false);
}
void PopupController::OrderBackgroundLayer(int index) {
    UIRoot* r = root_.Get();
    if (r && r->BackgroundLayer()) r->BackgroundLayer()->SetSiblingIndex(index);
}
void PopupController::EnableAndOrderBackgroundLayer(int index) {
    EnableBackgroundLayer();
    OrderBackgroundLayer(index);
}

rt::Task<AUIView*> PopupController::PushPopup(std::shared_ptr<AAssetConfig> config) {
    AUIView* view = RequireView(co_await instantiator_->InstantiateView(config, root_->PopupContainer()));
    view->InternalInitialize(config, service_);
    // A reusable view still on show only takes the new config; going on would put it on the stack
    // twice.
    if (view->IsShown) co_return view;
    // Order matters: with children [layer, A, new] the layer moves to index 2, giving [A, new,
    // layer], and moving the view last then gives [A, layer, new].
    EnableAndOrderBackgroundLayer(lastChildIndex());
    view->transform()->SetAsLastSibling();
    instantiator_->TryPreserveView(view);
    popupsStack.push_back(view);
    view->Show();
    co_return view;
}

rt::Task<AUIView*> PopupController::EnqueuePopup(std::shared_ptr<AAssetConfig> config) {
    AUIView* view = RequireView(co_await instantiator_->InstantiateView(config, root_->PopupContainer()));
    view->InternalInitialize(config, service_);
    // A cached view may still be in the queue; it keeps its place and only takes the new config.
    for (auto& queued : popupsQueue)
        if (queued.Get() == view) co_return view;
    instantiator_->TryPreserveView(view);
    // A waiting popup goes behind the background layer until its turn comes.
    if (!popupsQueue.empty()) view->transform()->SetAsFirstSibling();
    popupsQueue.push_back(view);
    // A size of 1 means nothing was ahead of it, so it is shown now; otherwise DequeuePopup shows
    // it later.
    if (popupsQueue.size() == 1) {
        EnableAndOrderBackgroundLayer(lastChildIndex());
        view->transform()->SetAsLastSibling();
        view->Show();
    }
    co_return view;
}

void PopupController::PopPopup() {
    if (!popupsStack.empty()) {
        AUIView* top = popupsStack.back().Get();
        popupsStack.pop_back();
        // Popping B from [A, layer, B] gives [B, A, layer]; the layer then goes to index 2 - 1 =
        // 1, giving [B, layer, A], with A on top again.
        if (top) top->transform()->SetAsFirstSibling();
    }
    // The count covers stack and queue, so the layer stays on while either holds a popup.
    if (PopupCount() == 0)
        DisableBackgroundLayer();
    else
        EnableAndOrderBackgroundLayer(lastChildIndex() - 1);
}

void PopupController::OrderQueuePopupAndBackground() {
    // The queue must not be empty here; DequeuePopup checks that before calling.
    AUIView* next = popupsQueue.front().Get();
    if (next) {
        next->transform()->SetAsLastSibling();
        next->Show();
    }
    EnableAndOrderBackgroundLayer(lastChildIndex() - 1);
}

void PopupController::DequeuePopup() {
    if (!popupsQueue.empty()) {
        AUIView* head = popupsQueue.front().Get();
        popupsQueue.pop_front();
        if (head) head->transform()->SetAsFirstSibling();
    }
    // With the queue empty but popups still stacked, the last branch puts the layer back just
    // below the topmost child.
    if (PopupCount() == 0)
        DisableBackgroundLayer();
    else if (!popupsQueue.empty())
        OrderQueuePopupAndBackground();
    else
        EnableAndOrderBackgroundLayer(lastChildIndex() - 1);
}

// --- HUDs -----------------------------------------------------------------------------------

rt::Task<AUIView*> HUDController::ShowHUD(std::shared_ptr<AAssetConfig> config) {
    // No list of HUDs is kept, so the caller holds on to the returned pointer and passes it to
    // HideHUD.
    AUIView* view = RequireView(co_await instantiator_->InstantiateView(config, root_->HUDContainer()));
    view->InternalInitialize(config, service_);
    view->Show();
    instantiator_->TryPreserveView(view);
    co_return view;
}

rt::Task<bool> HUDController::HideHUD(AUIView* hud) {
    // A HUD that is already destroyed counts as hidden.
    if (!engine::Object::IsAlive(hud)) co_return true;
    co_return co_await waits_.Hide(hud, [this](AUIView* v) { OnHUDHidden(v); });
}

void HUDController::OnHUDHidden(AUIView* hud) {
    instantiator_->UnloadView(hud);
    waits_.End(hud);
}

// --- Service --------------------------------------------------------------------------------

rt::Task<UIRoot*> UIService::CreateUIRoot() {
    // A root found in the scene is used as it is; the template is loaded only if there is none.
    if (auto* w = engine::World::Current())
        if (auto* found = w->FindObjectOfType<UIRoot>()) co_return found;
    UIRoot* made = co_await AddressableAssetsUtility::InstantiateAssetAsync<UIRoot>(UI_ROOT_ADDRESS, nullptr, false);
    co_return made;
}

rt::Task<ServiceInitializationResponse::Ptr> UIService::AsyncInit() {
    UIServiceSettings* settings = UIServiceSettings::Instance();
    if (!settings) throw rt::NullReferenceException("Object reference not set to an instance of an object (UIServiceSettings)");
    // With root creation off the service still starts successfully, but without controllers, so
    // page, popup and HUD requests throw in Controllers().
    if (!settings->CreateUIRoot()) co_return ServiceInitializationResponse::Success();
    UIRoot* made = co_await CreateUIRoot();
    if (!made) throw rt::NullReferenceException("Object reference not set to an instance of an object (UIRoot)");
    root = made;
    // Made before the controllers, which keep a raw pointer to it.
    instantiator = std::make_unique<Instantiator>();
    popupController = std::make_unique<PopupController>(made, instantiator.get(), this);
    pageController = std::make_unique<PageController>(made, instantiator.get(), this);
    hudController = std::make_unique<HUDController>(made, instantiator.get(), this);
    co_return ServiceInitializationResponse::Success();
}

void UIService::ResetService() {
    if (auto* r = root.Get()) {
        if (!engine::Addressables::ReleaseInstance(r->gameObject())) engine::Object::Destroy(r->gameObject());
    }
    // Controllers() tests this, so new requests throw until AsyncInit has run again.
    root = nullptr;
    // The controllers keep pointing at it until the next start replaces them.
    if (instantiator) instantiator->Clear();
    if (popupController) popupController->Forget();
    if (pageController) pageController->Forget();
    if (hudController) hudController->Forget();
}

// --- Popup hooks of the views -----------------------------------------------------------------

namespace detail {
AudioService* PopupAudio(AudioService* own) {
    // A service supplied by the caller takes precedence over the registered one.
    return own ? own : ServicesManager::Instance().GetService<AudioService>();
}
void PlayPopupSound(AudioService* audio, const ClipId& id) { audio->PlaySfx(id); }
// Without a service, this hook and the two after it do nothing.
void UnloadPopup(UIService* service, AUIView* view) {
    if (service) service->UnloadPopup(view);
}
void PopPopup(UIService* service) {
    if (service) service->PopPopup();
}
void DequeuePopup(UIService* service) {
    if (service) service->DequeuePopup();
}
}  // namespace detail

}  // namespace Quorim
