/*
 * Describes the shop's classes, records and enums to the runtime type registry under string names,
 * with their bases, fields and callable methods. One function does it, in a single module: the
 * game and presentation types are registered first, then the shop's own, group by group. A base
 * defined here stands before the classes derived from it, and the enums stand before the types
 * that use them. Where a C++ member's name differs from its registered one, the field is added
 * through a member pointer and an explicit string.
 */
#include "shop/shop_types.h"

#include "game/game_types.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/paged_scroll_snap.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"
#include "presentation/presentation_types.h"
#include "shop/controller/shop_controller.h"
#include "shop/game/shop_preview_manager.h"
#include "shop/game/sub_shop_controller.h"
#include "shop/random/unlock_random_item_button.h"
#include "shop/renderer/shop_renderer_controller.h"
#include "shop/views/shop_color_palette.h"
#include "shop/views/shop_item_ui.h"
#include "shop/views/shop_screen.h"

namespace Quorim {

using namespace Tavo::Shop;
using Tools::UI::CameraProjectionType;
using Tools::UI::CameraSettings;
using Tools::UI::Renderer3DController;

void RegisterShopTypes() {
    // These two go first because shop classes build on types declared in the lower libraries:
    // ShopColorPaletteScriptable, for one, has its base in presentation.
    RegisterGameTypes();
    RegisterPresentationTypes();
    // The definitions below go through this reference, so the shop's types all belong to the one
    // module.
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Shop");

    // The preview renderer.
    RT_ENUM(m, CameraProjectionType, "Quorim.Tools.UI.CameraProjectionType")
        RT_ENUM_VALUE(Perspective) RT_ENUM_VALUE(Orthographic)
    RT_END();
    // RT_FIELD is given just the C++ identifier, capitals included (offset, but Item3DRotation),
    // so a renamed member needs the explicit .Field form to stay registered under its old name.
    RT_RECORD(m, CameraSettings, "Quorim.Tools.UI.CameraSettings")
        RT_FIELD(initialized) RT_FIELD(offset) RT_FIELD(rotation) RT_FIELD(Item3DRotation) RT_FIELD(nearClipPlane)
        RT_FIELD(farClipPlane) RT_FIELD(orthographicSize) RT_FIELD(fieldOfView) RT_FIELD(backgroundColor)
        RT_FIELD(projectionType)
    RT_END();
    RT_CLASS(m, Renderer3DController, "Quorim.Tools.UI.Renderer3DController")
        RT_BASE(engine::Behaviour) RT_FIELD(nbDispatch) RT_FIELD(ready) RT_FIELD(ReuseExistingObjects)
        RT_FIELD(DestroyNonrenderedObjects) RT_FIELD(CheckIfRawImageIsVisibleOnScreen)
    RT_END();
    // DefineSubclass takes the derived type first and its base second, and lists no members. It
    // fits a class with nothing of its own to register; once such a class gains a registered field
    // or method it needs the RT_CLASS form.
    rt::DefineSubclass<ShopRendererController, Renderer3DController>(m, "Quorim.Tavo.Shop.ShopRendererController");

    // Items.
    RT_ENUM(m, ShopItemType, "Quorim.Tavo.Shop.ShopItemType")
        RT_ENUM_VALUE(Normal) RT_ENUM_VALUE(Rewarded) RT_ENUM_VALUE(MultiRewarded) RT_ENUM_VALUE(Social)
    RT_END();
    // Consulted for a locked item of type Social, where it picks which of the cell's network
    // holders is shown. A new value also needs a holder in ShopItemUI and a line in its UpdateUI,
    // or such an item shows no locked holder.
    RT_ENUM(m, ShopItemSocialNetwork, "Quorim.Tavo.Shop.ShopItemSocialNetwork")
        RT_ENUM_VALUE(Quorim) RT_ENUM_VALUE(Facebook) RT_ENUM_VALUE(Twitter) RT_ENUM_VALUE(Instagram) RT_ENUM_VALUE(Youtube)
    RT_END();
    // The id serves the cells twice: ShopController::GetItem finds the item by it, and it ends the
    // store key of the new-item mark, so two items with one id would share that mark. Each sprite
    // flag guards the sprite beside it: with useLockedSprite false, a locked cell shows
    // previewImage even when lockedSprite is set.
    RT_CLASS(m, GenericShopItem, "Quorim.Tavo.Shop.GenericShopItem")
        RT_BASE(engine::ScriptableObject) RT_ABSTRACT() RT_FIELD(id) RT_FIELD(itemName) RT_FIELD(description)
        RT_FIELD(previewImage) RT_FIELD(spriteColor) RT_FIELD(spriteLockedColor) RT_FIELD(SpriteSelectedColor)
        RT_FIELD(useLockedSprite) RT_FIELD(lockedSprite) RT_FIELD(useSelectedSprite) RT_FIELD(selectedSprite)
        RT_FIELD(pageIndex) RT_FIELD(type) RT_FIELD(socialNetwork) RT_FIELD(nbRewarded) RT_FIELD(categoryName)
    RT_END();
    // template is a C++ keyword, so the member is template_ and its registered name is spelled
    // out. ShopItemUI takes no 3D animator for an item whose template_ is empty.
    RT_CLASS(m, ShopItem3D, "Quorim.Tavo.Shop.ShopItem3D")
        RT_BASE(GenericShopItem) RT_ABSTRACT() .Field<&ShopItem3D::template_>("template") RT_FIELD(useLockedTemplate)
        RT_FIELD(lockedTemplate) RT_FIELD(useSelectedTemplate) RT_FIELD(selectedTemplate) RT_FIELD(cameraSettings)
        RT_FIELD(selected3DItemContainer) RT_FIELD(unlocked3DItemContainer) RT_FIELD(locked3DItemContainer)
    RT_END();
    // A cell's animator is given cellAnimatorController, the selected-item view's animator
    // selectedAnimatorController. With animate3DObject false, ShopItemUI::Animate3DObject queues
    // no triggers for the model.
    RT_CLASS(m, ShopItem3DAnimated, "Quorim.Tavo.Shop.ShopItem3DAnimated")
        RT_BASE(ShopItem3D) RT_ABSTRACT() RT_FIELD(selectedAnimatorController) RT_FIELD(cellAnimatorController)
        RT_FIELD(cellUnlockedTrigger) RT_FIELD(cellUnlockingTrigger) RT_FIELD(cellLockedTrigger) RT_FIELD(animate3DObject)
        RT_FIELD(object3DUnlockedTrigger) RT_FIELD(object3DUnlockingTrigger) RT_FIELD(object3DLockedTrigger)
    RT_END();
    // The first class of this chain not marked abstract; its registered fields come from the three
    // entries above.
    rt::DefineSubclass<ShopItem, ShopItem3DAnimated>(m, "Quorim.Tavo.Shop.ShopItem");
    // The trailing underscore of both C++ members is left out of the registered names, and
    // TownType also differs in its first letter.
    RT_CLASS(m, SubShopItem, "Quorim.SubShopItem")
        RT_BASE(ShopItem) .Field<&SubShopItem::trail_>("trail") .Field<&SubShopItem::townType_>("TownType")
    RT_END();
    RT_CLASS(m, Shop3DItemContainer, "Quorim.Tavo.Shop.Shop3DItemContainer") RT_BASE(engine::Behaviour) RT_FIELD(holder) RT_END();

    // The controller.
    RT_RECORD(m, ShopPage, "Quorim.Tavo.Shop.ShopPage")
        RT_FIELD(name) .Field<&ShopPage::templatePath>("template")
    RT_END();
    // As in ShopPage, templatePath is registered under the shorter name template, which C++ would
    // not accept for the member itself.
    RT_RECORD(m, ShopCategory, "Quorim.Tavo.Shop.ShopCategory")
        RT_FIELD(name) RT_FIELD(saveKey) .Field<&ShopCategory::templatePath>("template") RT_FIELD(pages)
    RT_END();
    RT_CLASS(m, ShopPageUIRefs, "Quorim.Tavo.Shop.ShopPageUIRefs") RT_BASE(engine::Behaviour) RT_FIELD(cellsHolder) RT_END();
    // The event lists live in members ending in Calls and are registered without that ending, so
    // OnItemSelectedCalls is OnItemSelected here. Cells read useDifferentViewForSelectedItem,
    // which gives the selected item's cell its unlocked look, and
    // SelectedItemPreviewRenderTexture, on which a disabled cell stops its item's rendering.
    RT_CLASS(m, ShopController, "Quorim.Tavo.Shop.ShopController")
        RT_BASE(engine::Behaviour) RT_FIELD(shopViewCanvas) RT_FIELD(NbItemsUnlockedText) RT_FIELD(SelectedItemNameText)
        RT_FIELD(SelectedItemNameDescription) RT_FIELD(SelectedItemPreviewImage) RT_FIELD(SelectedItemPreviewAnimator)
        RT_FIELD(SelectedItemPreviewRenderTexture) RT_FIELD(shopItemUi) RT_FIELD(items) RT_FIELD(MultiPages)
        RT_FIELD(canPreviewLockedItems) RT_FIELD(useDifferentViewForSelectedItem) RT_FIELD(useCategories)
        RT_FIELD(categories) RT_FIELD(moveCategoryScrollViewDownIfCategoriesEnabled) RT_FIELD(categoryScrollviewOffset)
        .Field<&ShopController::OnOpenShopCalls>("OnOpenShop") .Field<&ShopController::OnCloseShopCalls>("OnCloseShop")
        .Field<&ShopController::OnShopInitializedCalls>("OnShopInitialized")
        .Field<&ShopController::OnItemSelectedCalls>("OnItemSelected")
        .Field<&ShopController::OnItemUnlockedCalls>("OnItemUnlocked")
        // What the scene's buttons call.
        RT_METHOD(OpenShop) RT_METHOD(CloseShop) RT_METHOD(UnlockAllItems) RT_METHOD(LockAllItems)
    RT_END();
    // The one class here that registers an interface beside its base.
    RT_CLASS(m, SubShopController, "Quorim.SubShopController")
        RT_BASE(ShopController) RT_IMPLEMENTS(ISubShopController) RT_FIELD(scrollSpeed) RT_FIELD(previewManager)
    RT_END();

    // Views.
    RT_CLASS(m, ShopItemUI, "Quorim.Tavo.Shop.ShopItemUI")
        RT_BASE(engine::Behaviour) RT_FIELD(nameText) RT_FIELD(descriptionText) RT_FIELD(previewImage)
        RT_FIELD(CellItemPreviewAnimator) RT_FIELD(rawImageToDrawTexture) RT_FIELD(LockedUIHolder)
        RT_FIELD(UnlockedUIHolder) RT_FIELD(SelectedUIHolder) RT_FIELD(RewardedLockedUIHolder)
        RT_FIELD(MultiRewardedLockedUIHolder) RT_FIELD(multiRewardedCountText) RT_FIELD(QuorimLockedUIHolder)
        RT_FIELD(FacebookLockedUIHolder) RT_FIELD(TwitterLockedUIHolder) RT_FIELD(InstagramLockedUIHolder)
        RT_FIELD(YoutubeLockedUIHolder) RT_FIELD(notificationUIImage) RT_FIELD(randomUnlockAnimationIndicator)
        RT_METHOD(OnClick)
    RT_END();
    RT_CLASS(m, SubShopItemUI, "Quorim.SubShopItemUI")
        RT_BASE(ShopItemUI) RT_FIELD(unlocked3DColor) RT_FIELD(locked3DColor)
    RT_END();
    // _shopItemUi may stay unset: the bridge then looks for a ShopItemUI on its own object when
    // clicked and keeps what it finds.
    RT_CLASS(m, ShopItemUIButtonBridge, "Quorim.Tavo.Shop.ShopItemUIButtonBridge")
        RT_BASE(engine::Behaviour) RT_FIELD(_shopItemUi) RT_METHOD(OnClick)
    RT_END();
    // Apart from animator, its fields bear the names of ShopController fields, yet they are
    // separate entries: renaming one side leaves the other as it was.
    RT_CLASS(m, ShopViewCanvasReferencer, "Quorim.Tavo.Shop.ShopViewCanvasReferencer")
        RT_BASE(engine::Behaviour) RT_FIELD(NbItemsUnlockedText) RT_FIELD(SelectedItemNameText)
        RT_FIELD(SelectedItemNameDescription) RT_FIELD(SelectedItemPreviewImage) RT_FIELD(animator)
        RT_FIELD(SelectedItemPreviewAnimator) RT_FIELD(SelectedItemPreviewRenderTexture) RT_FIELD(shopItemUi)
        RT_METHOD(OpenShopAnimated) RT_METHOD(CloseShopAnimated) RT_METHOD(CloseShop)
    RT_END();
    RT_CLASS(m, ShopCategoryToggleButton, "Quorim.Tavo.Shop.ShopCategoryToggleButton")
        RT_BASE(engine::Behaviour) RT_FIELD(index) RT_FIELD(BorderImg) RT_FIELD(BGImg) RT_FIELD(LogoImg)
        RT_FIELD(LogoSelectedMat) RT_FIELD(LogoNotSelectedMat) RT_METHOD(OnClick)
    RT_END();
    RT_CLASS(m, SubShopCategoryToggleButton, "Quorim.SubShopCategoryToggleButton")
        RT_BASE(ShopCategoryToggleButton) RT_FIELD(notSelectedOffset)
    RT_END();
    RT_CLASS(m, CategoryScrollViewManager, "Quorim.Tavo.Shop.CategoryScrollViewManager")
        RT_BASE(engine::Behaviour) RT_FIELD(pageTitleText) RT_FIELD(pagesHolder) RT_FIELD(pagedScrollView)
        RT_FIELD(togglesBG) RT_FIELD(togglesHolder) RT_FIELD(toggleButtonTemplate) RT_FIELD(content)
        RT_METHOD(CloseShop) RT_METHOD(UpdateShopPageName)
    RT_END();
    RT_CLASS(m, UICameraRenderer, "Quorim.Tavo.Shop.UICameraRenderer")
        RT_BASE(engine::Behaviour) RT_FIELD(camera) RT_FIELD(rawImage)
    RT_END();
    // The palette class adds a constant name table and a stricter OnValidate but no fields of its
    // own, so there is nothing more to list.
    rt::DefineSubclass<ShopColorPaletteScriptable, ColorPaletteScriptable>(
        m, "Quorim.Tavo.Shop.ShopColorPaletteScriptable");
    RT_CLASS(m, ShopPageOrganizer, "Quorim.ShopPageOrganizer") RT_BASE(engine::Behaviour) RT_FIELD(contents) RT_END();
    RT_CLASS(m, UnlockedItemsText, "Quorim.UnlockedItemsText")
        RT_BASE(engine::Behaviour) RT_FIELD(category) RT_FIELD(type)
    RT_END();

    // The selected-runner preview.
    rt::DefineSubclass<SkinPreview, engine::Behaviour>(m, "Quorim.SkinPreview");
    // OnItemSelected shares its name with the ShopController event but is a method here, not a
    // call list.
    RT_CLASS(m, ShopPreviewManager, "Quorim.ShopPreviewManager")
        RT_BASE(engine::Behaviour) RT_FIELD(rawImg) RT_FIELD(previewTemplate) RT_FIELD(previewCameraSettings)
        RT_METHOD(OnItemSelected)
    RT_END();

    // Random unlocks.
    RT_CLASS(m, UnlockRandomItemButton, "Quorim.Tavo.Shop.UnlockRandomItemButton")
        RT_BASE(engine::Behaviour) RT_FIELD(_button) RT_FIELD(delayChange) RT_FIELD(startDelay) RT_FIELD(nbRepeat)
        RT_FIELD(autoSelectItem) RT_METHOD(Onclick)
    RT_END();
    // Both the coin and the rewarded buttons derive from this class, so its entry stands ahead of
    // theirs.
    rt::DefineSubclass<SubUnlockRandomItemButton, UnlockRandomItemButton>(m, "Quorim.SubUnlockRandomItemButton");
    // The timing fields and autoSelectItem reach the coin button through two steps of inheritance;
    // just the price members are added here.
    RT_CLASS(m, UnlockRandomCoinItemButton, "Quorim.Tavo.Shop.UnlockRandomCoinItemButton")
        RT_BASE(SubUnlockRandomItemButton) RT_FIELD(Costs) RT_FIELD(priceText)
    RT_END();
    rt::DefineSubclass<SubUnlockRandomCoinsItemButton, UnlockRandomCoinItemButton>(
        m, "Quorim.SubUnlockRandomCoinsItemButton");
    rt::DefineSubclass<UnlockRandomRewardedItemButton, SubUnlockRandomItemButton>(
        m, "Quorim.Tavo.Shop.UnlockRandomRewardedItemButton");
    rt::DefineSubclass<SubUnlockRandomRewardedItemButton, UnlockRandomRewardedItemButton>(
        m, "Quorim.SubUnlockRandomRewardedItemButton");
    // The bridge's method is OnClick while the button's own is Onclick: two distinct names, so a
    // lookup must use the right spelling for each.
    RT_CLASS(m, UnlockRandomItemButtonBridge, "Quorim.Tavo.Shop.UnlockRandomItemButtonBridge")
        RT_BASE(engine::Behaviour) RT_FIELD(script) RT_METHOD(OnClick)
    RT_END();
}

}  // namespace Quorim
