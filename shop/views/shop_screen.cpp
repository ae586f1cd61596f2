/*
 * Shows and hides the shop screen and builds the category views, while the shop's data stays with
 * the controller, which is looked up through ShopController::Live() at each use and skipped when
 * null. Opening enables the screen's object, and that enabling starts the wait that ends in a
 * refresh. Toggle clicks and a category view's close go back to the controller; the screen's own
 * CloseShop hides the object and raises the close events.
 */
#include "shop/views/shop_screen.h"

#include "analytics/game_events/navigation_events_service.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "services/core/services_manager.h"
#include "shop/controller/shop_controller.h"
#include "shop/shop_routines.h"

namespace Quorim::Tavo::Shop {

// ---------------------------------------------------------------------------------------------
// The screen

void ShopViewCanvasReferencer::OpenShopAnimated() {
    if (animator) animator->SetTrigger("Open");
    gameObject()->SetActive(true);
    if (auto* navigation = ServicesManager::Instance().GetService<Analytics::NavigationEventsService>(true))
        navigation->OpenMenu("Shop");
    if (ShopController* controller = ShopController::Live()) controller->OnOpenShop.Invoke(), controller->OnOpenShopCalls.Invoke();
}

void ShopViewCanvasReferencer::CloseShopAnimated() {
    if (animator) animator->SetTrigger("Close");
    // Without a close animation to end it, the screen closes at once.
    if (!animator || !animator->runtimeAnimatorController()) CloseShop();
}

// The object goes inactive before the events are raised, so their listeners find the screen
// already hidden.
void ShopViewCanvasReferencer::CloseShop() {
    gameObject()->SetActive(false);
    if (ShopController* controller = ShopController::Live()) controller->OnCloseShop.Invoke(), controller->OnCloseShopCalls.Invoke();
}

void ShopViewCanvasReferencer::OnEnable() {
    StartCoroutine(ShopRoutines::PollThen(
        0.1f, [] { ShopController* c = ShopController::Live(); return c && c->IsInitialized(); },
        [] {
            ShopController* c = ShopController::Live();
            if (!c) return;
            c->UpdateRefs();
            c->UpdateShopUI();
            c->SetSelectedPreviewItem(c->GetSelectedItem(c->GetActiveCategory()), true);
        },
        [this] { return gameObject()->activeInHierarchy(); }));
}

// ---------------------------------------------------------------------------------------------
// Category toggles

void ShopCategoryToggleButton::UpdateUI(bool selected) {
    if (BorderImg) BorderImg->material = selected ? BorderSelectedMat : BorderNotSelectedMat;
    if (BGImg) BGImg->material = selected ? BGSelectedMat : BGNotSelectedMat;
    if (LogoImg) LogoImg->color = selected ? LogoSelectedMat : LogoNotSelectedMat;
}

void ShopCategoryToggleButton::OnClick() {
    if (ShopController* controller = ShopController::Live()) controller->ShowCategory(index);
}

// ---------------------------------------------------------------------------------------------
// Category views

void CategoryScrollViewManager::CreateUI() {
    if (!togglesBG) return;
    ShopController* controller = ShopController::Live();
    const bool useCategories = controller && controller->useCategories;
    togglesBG->SetActive(useCategories);
    // Past this line the controller is not null, since a null one counts as not using categories;
    // the loop below relies on that.
    if (!useCategories) return;
    if (moveCategoryScrollViewDownIfCategoriesEnabled) MoveScrollview(dynamic_cast<engine::RectTransform*>(transform()));
    if (!togglesHolder || !toggleButtonTemplate) return;
    // The old toggles go first, so a repeated call does not double the row.
    for (engine::GameObject* child : SceneObjectExtensions::GetChildren(togglesHolder->gameObject())) engine::Object::Destroy(child);
    for (size_t i = 0; i < controller->categories.size(); ++i) {
        engine::GameObject* made = toggleButtonTemplate->Instantiate(togglesHolder);
        auto* toggle = made ? made->GetComponent<ShopCategoryToggleButton>() : nullptr;
        if (!toggle) continue;
        const ShopCategory& c = controller->categories[i];
        if (toggle->LogoImg) toggle->LogoImg->sprite = c.toggleButtonSprite;
        // This is the category's position in the controller's list, not a count of toggles made:
        // if the second of three yields no toggle, the others still hold 0 and 2.
        toggle->index = static_cast<int>(i);
        toggle->UpdateUI(c.name == category);
    }
}

void CategoryScrollViewManager::Update() {
    if (!content) return;
    // Only x is kept. Zero in y holds the bottom and top edges on their anchors every frame, so an
    // offset of (-40, 12) becomes (-40, 0).
    content->set_offsetMin({content->offsetMin().x, 0});
    content->set_offsetMax({content->offsetMax().x, 0});
}

void CategoryScrollViewManager::UpdateShopPageName(int pageIndex) {
    ShopController* controller = ShopController::Live();
    if (!controller) return;
    ShopCategory* active = controller->GetActiveCategory();
    // The title goes to the active category's view, which need not be this one, and pageIndex has
    // no part in choosing it. The page change is reported below even when no title could be
    // written.
    if (CategoryScrollViewManager* view = active ? active->instance.Get() : nullptr; view && view->pageTitleText)
        view->pageTitleText->text = controller->GetCurrentPageName();
    controller->OnShopPageChangeEvent(pageIndex);
}

void CategoryScrollViewManager::CloseShop() {
    if (ShopController* controller = ShopController::Live()) controller->CloseShop();
}

void CategoryScrollViewManager::MoveScrollview(engine::RectTransform* rect) {
    // An inactive object cannot run a routine, so the rect is moved at once; otherwise it moves a
    // frame later. With the default offset of 55 its top edge ends 55 units below the anchor.
    if (!gameObject()->activeInHierarchy()) {
        if (rect) rect->set_offsetMax({rect->offsetMax().x, -categoryScrollviewOffset});
        return;
    }
    // The rect may be destroyed during that frame, so the routine holds a Ref and asks it again.
    engine::Ref<engine::RectTransform> target(rect);
    StartCoroutine(ShopRoutines::AfterFrames(1, [this, target] {
        if (engine::RectTransform* r = target.Get()) r->set_offsetMax({r->offsetMax().x, -categoryScrollviewOffset});
    }));
}

void UICameraRenderer::Awake() {
    if (!rawImage) rawImage = GetComponent<engine::RawImage>();
}

}  // namespace Quorim::Tavo::Shop
