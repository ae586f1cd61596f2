/*
 * Builds and refreshes the dressed runner model shown in the shop. Awake gets the renderer,
 * OnEnable starts rendering the template, finds the SkinPreview at the model's root and dresses
 * it, and OnDisable stops that rendering. While the screen is active, OnItemSelected passes a new
 * selection to the matching update method. Those updates take no item: they read the current
 * selection from SubShopController, so a selection must be stored before they run. A new skin
 * means a new model, so its trail and tag are put on again.
 */
#include "shop/game/shop_preview_manager.h"

#include "game/race/runner/skin_references.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "shop/game/sub_shop_controller.h"
#include "shop/renderer/shop_renderer_controller.h"
#include "shop/shop_routines.h"

namespace Quorim {

using Tools::UI::Renderer3DController;

namespace {

// Gives -1 when no SubShopController is live.
int ShopLayer() {
    SubShopController* shop = SubShopController::Instance();
    return shop ? shop->renderer3D()->rendererLayer() : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The dressed model

void SkinPreview::UpdateSkin() {
    SubShopController* shop = SubShopController::Instance();
    Tavo::Shop::ShopItem* skin = shop ? shop->GetSelectedItemOf(ISubShopController::SKINS) : nullptr;
    // With no selected skin, or one without a prefab, the model already worn stays as it is.
    if (skin) EquipSkin(skin->template_);
}

void SkinPreview::EquipSkin(const std::shared_ptr<engine::Prefab>& skin) {
    if (!skin) return;
    if (engine::GameObject* old = _currentPlayerSkin.Get()) engine::Object::Destroy(old);
    engine::GameObject* made = skin->Instantiate(transform());
    if (!made) return;
    _currentPlayerSkin = made;
    _currentAnimator = made->GetComponent<engine::Animator>();
    _currentSkinReferences = made->GetComponent<SkinReferences>();
    // Must follow the assignments above: both updates work on _currentSkinReferences, and would
    // dress the previous model if they ran earlier.
    UpdateTrail();
    UpdateTag();
    Renderer3DController::SetLayerToAll(made, ShopLayer());
}

void SkinPreview::UpdateTrail() {
    SkinReferences* refs = _currentSkinReferences.Get();
    SubShopController* shop = SubShopController::Instance();
    if (!refs || !shop) return;
    Tavo::Shop::ShopItem* trail = shop->GetSelectedItemOf(ISubShopController::TRAILS);
    // The selection comes back as a plain ShopItem, but trail_ belongs to SubShopItem, hence the
    // second lookup by id.
    SubShopItem* item = trail ? shop->GetSubShopItemOf(trail->id) : nullptr;
    if (!item) return;
    refs->EquipTrail(item->trail_);
    const int layer = ShopLayer();
    // Set here as well as in EquipSkin, because a trail picked on its own gets here from
    // OnItemSelected without passing through EquipSkin.
    Renderer3DController::SetLayerToAll(refs->GetCurrentLeftBracelet(), layer);
    Renderer3DController::SetLayerToAll(refs->GetCurrentRightBracelet(), layer);
}

void SkinPreview::UpdateTag() {
    SkinReferences* refs = _currentSkinReferences.Get();
    SubShopController* shop = SubShopController::Instance();
    if (!refs || !shop) return;
    if (Tavo::Shop::ShopItem* tag = shop->GetSelectedItemOf(ISubShopController::TAGS)) refs->EquipTag(tag->previewImage);
}

void SkinPreview::ChangeAnimationPerCategory(const std::string& category) {
    // The trigger name is built from the category: "Abc" sets "AbcTrigger". These are other names
    // than the "Preview..." triggers the manager sets.
    if (engine::Animator* animator = _currentAnimator.Get()) animator->SetTrigger(category + "Trigger");
}

// ---------------------------------------------------------------------------------------------
// The large preview

std::shared_ptr<Tools::UI::CameraSettings> ShopPreviewManager::Settings() {
    // A record of its own (the renderer outlives the screen), with the field's values.
    if (!settings_) settings_ = std::make_shared<Tools::UI::CameraSettings>();
    *settings_ = previewCameraSettings;
    // The same record is handed out on each call, so a holder from an earlier OnEnable sees the
    // new values too.
    return settings_;
}

void ShopPreviewManager::Awake() {
    _previewRenderer = Renderer3DController::GetOrCreate3DRenderer(RENDERER_ID, true, false, false);
}

void ShopPreviewManager::OnEnable() {
    Renderer3DController* renderer = _previewRenderer.Get();
    if (!renderer || !rawImg || !previewTemplate) return;
    engine::Vector2 size{0, 0};
    if (engine::RectTransform* rect = rawImg->rectTransform()) size = {rect->rect().width, rect->rect().height};
    renderer->StartRendering(PREVIEW_ID, previewTemplate, size, rawImg, false, Settings());
    // Found under the id just given to StartRendering, so the order of these two calls matters.
    auto preview = renderer->GetRenderer(PREVIEW_ID);
    engine::GameObject* root = preview ? preview->rootObject() : nullptr;
    _previewInstance = root ? root->GetComponent<SkinPreview>() : nullptr;
    // Catches up with selections made while the screen was inactive, which OnItemSelected ignores.
    if (SkinPreview* instance = _previewInstance.Get()) instance->UpdateSkin();
    // The active category is read when the frame has passed, so a change of category within that
    // frame is still picked up.
    StartCoroutine(ShopRoutines::AfterFrames(1, [this] {
        SubShopController* shop = SubShopController::Instance();
        Tavo::Shop::ShopCategory* active = shop ? shop->GetActiveCategory() : nullptr;
        if (active) SetAnimatorTriggerForCategory(active->name);
    }));
}

void ShopPreviewManager::OnDisable() {
    if (Renderer3DController* renderer = _previewRenderer.Get(); renderer && rawImg) renderer->StopRendering(PREVIEW_ID, rawImg);
}

void ShopPreviewManager::OnItemSelected(const std::string& id) {
    if (!gameObject()->activeInHierarchy() || !_previewRenderer.Get()) return;
    SkinPreview* instance = _previewInstance.Get();
    SubShopController* shop = SubShopController::Instance();
    Tavo::Shop::ShopItem* item = shop ? shop->GetItem(id) : nullptr;
    if (!instance || !item) return;
    if (item->categoryName == ISubShopController::SKINS) {
        instance->UpdateSkin();
        // Fetched after UpdateSkin, since equipping a skin replaces the animator along with the
        // model; one read earlier would belong to the destroyed skin.
        if (engine::Animator* animator = instance->GetAnimator()) animator->SetTrigger("PreviewSkin");
    } else if (item->categoryName == ISubShopController::TRAILS) {
        // Trails and tags go on the current model, so its animator stays and no trigger is set.
        instance->UpdateTrail();
    } else if (item->categoryName == ISubShopController::TAGS) {
        instance->UpdateTag();
    }
}

// A category other than these three leaves the animation as it is.
void ShopPreviewManager::SetAnimatorTriggerForCategory(const std::string& category) {
    SkinPreview* instance = _previewInstance.Get();
    engine::Animator* animator = instance ? instance->GetAnimator() : nullptr;
    if (!animator) return;
    if (category == ISubShopController::SKINS) animator->SetTrigger("PreviewSkin");
    if (category == ISubShopController::TRAILS) animator->SetTrigger("PreviewTrail");
    if (category == ISubShopController::TAGS) animator->SetTrigger("PreviewTag");
}

}  // namespace Quorim
