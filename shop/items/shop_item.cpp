/*
 * Derives an item's state, changes it and picks what is shown for it. The state is not kept in the
 * item: status() works it out from the live controller's selection and a flag in the local store,
 * so changing either one changes the answer everywhere. A tap enters at OnClick, which selects an
 * item that is not locked or sends a locked one to ClickedLocked, where an ad callback or a
 * delayed step later calls Unlock. Unlock and Lock write the store first and then refresh the
 * views, which read the state back. GetRendererFor finds, shares or makes the 3D preview of a
 * state. Controller, store and services are looked up on each use and may be absent.
 */
#include "shop/items/shop_item.h"

#include "analytics/center/analytics_service.h"
#include "data/local/data_cache_local.h"
#include "foundation/member_reflection.h"
#include "game/neighbours/ads_service.h"
#include "platform/engine/application.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"
#include "services/sequence/sequence.h"
#include "services/shell_log/shell_log.h"
#include "shop/controller/shop_controller.h"
#include "shop/renderer/shop_renderer_controller.h"
#include "shop/shop_routines.h"
#include "shop/views/shop_item_ui.h"

namespace Quorim::Tavo::Shop {

namespace {

Analytics::AnalyticsService* Hub() { return ServicesManager::Instance().GetService<Analytics::AnalyticsService>(true); }

}  // namespace

// These words also end the preview ids made by GetSpecific3DRendererIdFor, so two states must not
// share a word.
const char* StatusName(ShopItemStatus status) {
    switch (status) {
        case ShopItemStatus::Locked: return "Locked";
        case ShopItemStatus::Unlocked: return "Unlocked";
        case ShopItemStatus::Selected: return "Selected";
    }
    // Reached only by a value outside the enum, which then reads as locked.
    return "Locked";
}

DataCacheLocalNS::DataCacheLocal* GenericShopItem::Store() {
    // Looked up each time: the registry may be reset (a new run in tests) while items live on.
    return ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>(true);
}

void GenericShopItem::ResetForTests() {}

// ---------------------------------------------------------------------------------------------
// State

ShopCategory* GenericShopItem::GetCategory() const {
    // Null when no controller is live, as when the shop's views do not exist; callers must check.
    ShopController* controller = ShopController::Live();
    return controller ? controller->GetCategory(categoryName) : nullptr;
}

// Reads the stored flag alone and ignores the selection. An item can therefore be Selected in
// status() while this returns false. Without a store it is false.
bool GenericShopItem::IsUnlocked() const {
    auto* store = Store();
    return store && store->GetBool(Key(ItemUnlockedKey), false);
}

// The selection wins over the stored flag. Items are compared by id, not by address, so another
// object with the same id counts as the selected one. Without a live controller the result can
// only be Unlocked or Locked.
ShopItemStatus GenericShopItem::status() const {
    if (ShopController* controller = ShopController::Live()) {
        const ShopItem* selected = controller->GetSelectedItem(controller->CategoryOf(categoryName));
        if (selected && selected->id == id) return ShopItemStatus::Selected;
    }
    return IsUnlocked() ? ShopItemStatus::Unlocked : ShopItemStatus::Locked;
}

// Writes only the unlocked flag: Selected is stored just like Unlocked and does not change the
// category's selection, which belongs to the controller.
void GenericShopItem::set_status(ShopItemStatus value) {
    if (value == ShopItemStatus::Locked) return;  // locking goes through Lock
    if (auto* store = Store()) store->SetBool(Key(ItemUnlockedKey), true);
}

void GenericShopItem::UpdateUI() {
    if (ShopItemUI* cell = shopItemUi.Get()) cell->UpdateUI();
}

// The count of ads still to watch. A Rewarded item needs one until it is unlocked. A MultiRewarded
// item starts from nbRewarded, used as the default until a first count is stored. Normal and
// Social items give 0 even while locked, so 0 does not mean unlocked.
int GenericShopItem::GetRemainingRewardedToUnlock() const {
    switch (type) {
        case ShopItemType::Rewarded: return IsUnlocked() ? 0 : 1;
        case ShopItemType::MultiRewarded: {
            auto* store = Store();
            return store ? store->GetInt(Key(ItemRemainingrewardedKey), nbRewarded) : nbRewarded;
        }
        default: return 0;
    }
}

// Stores the count and, when a cell with a count label is bound, shows it there at once. Reaching
// 0 unlocks nothing here; the ad callback in ClickedLocked does that.
void GenericShopItem::SetRemainingRewardedToUnlock(int value) {
    if (auto* store = Store()) store->SetInt(Key(ItemRemainingrewardedKey), value);
    if (ShopItemUI* cell = shopItemUi.Get(); cell && cell->multiRewardedCountText)
        cell->multiRewardedCountText->text = std::to_string(value);
}

// ---------------------------------------------------------------------------------------------
// Unlock, lock, taps

bool GenericShopItem::Unlock(bool displayNotificationUI) {
    // Asking again for an unlocked item succeeds without a second event or a second call to the
    // listeners.
    const ShopItemStatus now = status();
    if (now == ShopItemStatus::Unlocked || now == ShopItemStatus::Selected) {
        ShellLog::Log(LogSource::Shop, "Item already unlocked" + id);
        return true;
    }
    if (!CanUnlock()) {
        ShellLog::Log(LogSource::Shop, "Item not unlockable: Can not unlock " + id);
        return false;
    }
    auto* store = Store();
    // The flag must be stored before the refreshes below, since they may ask status(), and before
    // the count for analytics, which is meant to include this item.
    if (store) store->SetBool(Key(ItemUnlockedKey), true);
    if (ShopItemUI* cell = shopItemUi.Get()) {
        cell->EnableNewItemNotificationUI(displayNotificationUI);
        // A cell the player can see right now needs no badge, so its image is hidden again.
        if (cell->gameObject()->activeInHierarchy() && cell->notificationUIImage) cell->notificationUIImage->SetActive(false);
    } else if (store) {
        // Without a cell the badge wish is kept all the same, for the cell made later.
        store->SetBool(Key(ShowUnlockNotificationUIKey), displayNotificationUI);
    }
    set_status(ShopItemStatus::Unlocked);
    ShopController* controller = ShopController::Live();
    if (controller) controller->UpdateShopUI(false);
    UpdateUI();
    ShellLog::Log(LogSource::Shop, "Item Unlocked: " + id);
    if (Analytics::AnalyticsService* hub = Hub()) {
        Analytics::ParamDict parameters;
        parameters.insert_or_assign("item", rt::Value(id));
        hub->SendEvent("shop unlocked item", 1, &parameters);
        if (controller) {
            int unlocked = 0;
            // Empty entries are skipped. IsUnlocked reads only the flag, so a selected item
            // without a stored flag is not counted.
            for (const auto& item : controller->items) unlocked += item && item->IsUnlocked() ? 1 : 0;
            hub->SetUserProperty("nb items unlocked", rt::Value(unlocked));
        }
    }
    // Comes last, so listeners such as a count of unlocked items find the flag stored and the
    // views refreshed.
    if (controller) controller->RaiseItemUnlocked(id);
    return true;
}

bool GenericShopItem::Lock() {
    const ShopItemStatus now = status();
    if (now == ShopItemStatus::Locked) {
        ShellLog::Log(LogSource::Shop, "Item already locked" + id);
        return true;
    }
    ShopController* controller = ShopController::Live();
    // The selection moves away before the flag is deleted: as long as this item is its category's
    // selection, status() reports Selected whatever the store holds.
    if (now == ShopItemStatus::Selected && controller) controller->SelectDefaultItem(controller->CategoryOf(categoryName));
    if (auto* store = Store()) {
        // Deleting the keys is enough, because both flags read as false when missing.
        store->DeleteKey(Key(ItemUnlockedKey));
        store->DeleteKey(Key(ShowUnlockNotificationUIKey));
    }
    if (controller) controller->UpdateShopUI(false);
    UpdateUI();
    if (ShopItemUI* cell = shopItemUi.Get(); cell && cell->notificationUIImage) cell->notificationUIImage->SetActive(false);
    return true;
}

// Goes by status() rather than the stored flag, so a selected item never takes the locked path,
// even without a flag.
void GenericShopItem::OnClick() {
    ShellLog::Log(LogSource::Shop, "Item cell clicked: " + id);
    if (status() != ShopItemStatus::Locked)
        Select();
    else
        ClickedLocked();
}

// The id is still empty at this point, so the location is only the prefix; WatchRewarded completes
// it before each request.
ShopItem::ShopItem() : rewardedAdData("shop_", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false) {}

// Gives the type's name without its namespace, then each public field on its own tabbed line
// between braces. A full name "A.B.Item" becomes "Item"; a name without a dot stays whole.
std::string ShopItem::ToString() const {
    std::string name = GetType().FullName();
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    std::string text = name + "\n{\n";
    const auto flags = rt::BindingFlags::Public | rt::BindingFlags::Instance | rt::BindingFlags::Static;
    for (const ClassFieldsData& field : IntrospectionExtensions::GetPublicFields(this, flags, {}))
        text += "\t" + field.ToString() + "\n";
    return text + "}";
}

// Must run before the state changes, because the preview to leave is found through the present
// status(). When both states share one model, their roots are equal and the cell's image stays
// attached. When the target state has no preview yet, its root counts as null and the image is
// detached from the current one.
void ShopItem::DetachCellFromCurrentPreview(ShopItemStatus target) {
    ShopItemUI* cell = shopItemUi.Get();
    if (!cell || !cell->rawImageToDrawTexture) return;
    const ShopItemStatus now = status();
    auto current = renderers.find(now);
    if (current == renderers.end() || !current->second) return;
    auto next = renderers.find(target);
    engine::GameObject* nextRoot = next != renderers.end() && next->second ? next->second->rootObject() : nullptr;
    if (current->second->rootObject() != nextRoot) current->second->RemoveRenderDisplay(cell->rawImageToDrawTexture->rectTransform());
}

// The detaching comes first: once the base class has stored the flag, status() would lead to the
// new state's preview instead of the old one.
bool ShopItem::Unlock(bool displayNotificationUI) {
    DetachCellFromCurrentPreview(ShopItemStatus::Unlocked);
    return GenericShopItem::Unlock(displayNotificationUI);
}

rt::Task<bool> GenericShopItem::WatchRewarded(std::string) { return rt::FromResult(IsUnlocked()); }

bool ShopItem::Lock() {
    DetachCellFromCurrentPreview(ShopItemStatus::Locked);
    GenericShopItem::Lock();
    return true;
}

// False when no controller is live; otherwise the controller decides, and its answer is passed on.
bool ShopItem::Select() {
    ShopController* controller = ShopController::Live();
    return controller && controller->SelectItem(this);
}

void ShopItem::ClickedLocked() {
    // The callbacks below may run after the item is gone. They hold this reference instead of the
    // bare pointer and do nothing when it gives null.
    engine::Ref<ShopItem> self(this);
    switch (type) {
        case ShopItemType::Normal:
            if (ShopController* controller = ShopController::Live()) controller->ClickedLocked(this);
            break;
        case ShopItemType::Rewarded:
            WatchRewarded([self] {
                if (ShopItem* item = self.Get()) item->Unlock(false);
            });
            break;
        case ShopItemType::MultiRewarded:
            WatchRewarded([self] {
                ShopItem* item = self.Get();
                if (!item) return;
                // The count is read again for each earned ad, so progress survives between
                // sessions. With nbRewarded at 2 and nothing stored, the first ad stores 1 and the
                // second stores 0, which unlocks the item.
                const int remaining = item->GetRemainingRewardedToUnlock() - 1;
                item->SetRemainingRewardedToUnlock(remaining);
                if (remaining <= 0) item->Unlock(false);
            });
            break;
        case ShopItemType::Social:
            OpenSocial();
            // On the executor's routine, so that a shop closed meanwhile does not lose the unlock.
            Legacy::Sequence::Run(
                [self] {
                    // Passes true, so the new-item badge is asked for, unlike the ad kinds, which
                    // pass false.
                    if (ShopItem* item = self.Get()) item->Unlock(true);
                },
                0.5f);
            break;
    }
}

// The reward is handled by onSuccess, not by the result, which only tells whether the ad was
// shown. Without an ad service it ends with false and onSuccess is never called.
rt::Task<bool> ShopItem::WatchRewarded(std::function<void()> onSuccess) {
    IAdsService* ads = FindNeighbourService<IAdsService>();
    if (!ads) co_return false;
    // For an id "hat" the location becomes "shop_hat".
    rewardedAdData.location = "shop_" + id;
    // The item may be gone when the ad ends: nothing of it is read after the wait.
    const AD_STATUS status = co_await ads->ShowRewarded(rewardedAdData, std::move(onSuccess));
    co_return status == AD_STATUS::SUCCESS || status == AD_STATUS::SUCCESS_REWARD;
}

std::function<void(const std::string&)> ShopItem::openUrl = [](const std::string& url) { engine::Application::OpenURL(url); };

std::string ShopItem::SocialPageUrl(ShopItemSocialNetwork network) {
    switch (network) {
        case ShopItemSocialNetwork::Facebook: return "https://www.facebook.com/quorimgames";
        case ShopItemSocialNetwork::Twitter: return "https://twitter.com/quorimgames";
        case ShopItemSocialNetwork::Instagram: return "https://www.instagram.com/quorimgames";
        case ShopItemSocialNetwork::Quorim:
        case ShopItemSocialNetwork::Youtube: return "https://www.quorim.com";
    }
    // For a value outside the enum, which an int read from data could hold.
    return "https://www.quorim.com";
}

void ShopItem::OpenSocial() {
    // An empty openUrl turns this into a no-op; the delayed unlock in ClickedLocked does not
    // depend on it.
    if (openUrl) openUrl(SocialPageUrl(socialNetwork));
}

// Fields are matched by name, private ones included. Those that only the target type declares keep
// the values its construction gave them. Pointer fields are copied as pointers, so sprites and
// prefabs are shared with this item.
std::shared_ptr<ShopItem> ShopItem::ToType(const rt::TypeInfo& target) const {
    if (!rt::TypeOf<ShopItem>().IsAssignableFrom(target))
        throw rt::InvalidCastException("Conversion from " + GetType().FullName() + " to " + target.FullName() +
                                       " is not supported");
    auto made = std::dynamic_pointer_cast<ShopItem>(engine::ScriptableObject::CreateInstance(target));
    if (!made) throw rt::InvalidCastException("Conversion from " + GetType().FullName() + " to " + target.FullName() +
                                              " is not supported");
    const auto all = rt::BindingFlags::Public | rt::BindingFlags::NonPublic | rt::BindingFlags::Instance;
    for (const ClassFieldsData& field : IntrospectionExtensions::GetAllFields(this, all, {}))
        IntrospectionExtensions::SetFieldValueOf(made.get(), field.name, field.GetValue(), all);
    return made;
}

bool ShopItem::IsNewlyUnlocked() const {
    auto* store = Store();
    return store && store->GetBool(Key(ShowUnlockNotificationUIKey), false);
}

// ---------------------------------------------------------------------------------------------
// Per-state choices

std::shared_ptr<engine::Sprite> ShopItem::GetSpriteFor(ShopItemStatus s) const {
    // The flag decides, not the sprite: with useLockedSprite set and no lockedSprite, the result
    // is null and previewImage is not used instead.
    if (s == ShopItemStatus::Locked && useLockedSprite) return lockedSprite;
    if (s == ShopItemStatus::Selected && useSelectedSprite) return selectedSprite;
    return previewImage;
}

// The colours follow the same flags as the sprites, so spriteLockedColor has no effect unless
// useLockedSprite is set.
engine::Color ShopItem::GetSpriteColorFor(ShopItemStatus s) const {
    if (s == ShopItemStatus::Locked && useLockedSprite) return spriteLockedColor;
    if (s == ShopItemStatus::Selected && useSelectedSprite) return SpriteSelectedColor;
    return spriteColor;
}

std::shared_ptr<engine::Prefab> ShopItem::Get3DTemplateFor(ShopItemStatus s) const {
    if (s == ShopItemStatus::Locked && useLockedTemplate) return lockedTemplate;
    if (s == ShopItemStatus::Selected && useSelectedTemplate) return selectedTemplate;
    return template_;
}

// Unlike the model, a container has no fallback: a state without its own gets none, even if
// another state has one.
std::shared_ptr<engine::Prefab> ShopItem::Get3DContainerTemplateFor(ShopItemStatus s) const {
    switch (s) {
        case ShopItemStatus::Locked: return locked3DItemContainer;
        case ShopItemStatus::Selected: return selected3DItemContainer;
        case ShopItemStatus::Unlocked: return unlocked3DItemContainer;
    }
    return nullptr;
}

// An animator can drive the image without a sprite, so either one is enough. Cells and the
// selected view have separate animators, chosen by isCellView.
bool ShopItem::ShouldEnable2DImageFor(ShopItemStatus s, bool isCellView) const {
    if (GetSpriteFor(s)) return true;
    return (isCellView ? cellAnimatorController : selectedAnimatorController) != nullptr;
}

// An id "hat" gives "hat_Locked", "hat_Unlocked" and "hat_Selected", so each state has its own
// entry in the renderer.
std::string ShopItem::GetSpecific3DRendererIdFor(ShopItemStatus s) const { return id + "_" + StatusName(s); }

std::shared_ptr<Tools::UI::CameraSettings> ShopItem3D::CameraSettingsPtr() {
    // One record per item, so that the renderer finds the item's previews by it; it holds a copy of
    // the field (a preview never keeps its item alive: the item holds its previews).
    if (!cameraSettingsShared_) cameraSettingsShared_ = std::make_shared<Tools::UI::CameraSettings>();
    *cameraSettingsShared_ = cameraSettings;
    return cameraSettingsShared_;
}

// Both prefabs must be the very same objects. A state with the same model but another container
// does not match, since the container is part of the shared scene object.
std::shared_ptr<ShopSpecificRenderItem> ShopItem::GetSimilarRenderer(const std::shared_ptr<engine::Prefab>& model,
                                                                     const std::shared_ptr<engine::Prefab>& container) const {
    for (const auto& [state, preview] : renderers)
        if (preview && preview->object3DTemplate == model && preview->containerTemplate == container) return preview;
    return nullptr;
}

// Looks in three places in turn: the item's own map, the renderer's list by id, then another
// state's preview with the same model and container. Only when these fail, or forceCreate rules
// out sharing, is a new one requested. forceCreate plays no part in the first two steps, so a
// preview found there is returned as it is.
std::shared_ptr<ShopSpecificRenderItem> ShopItem::GetRendererFor(ShopItemStatus s, engine::Vector2 size, bool forceCreate) {
    const std::string rendererId = GetSpecific3DRendererIdFor(s);
    const auto model = Get3DTemplateFor(s);
    const auto container = Get3DContainerTemplateFor(s);
    if (!model && !container) return nullptr;
    // Only a size of zero in both directions counts as not given; 0 by 50 is used as it stands.
    if (size.x == 0 && size.y == 0) {
        // No cell (the views were not built): the preview keeps the size it has.
        ShopItemUI* cell = shopItemUi.Get();
        if (cell && cell->rawImageToDrawTexture)
            if (engine::RectTransform* rect = cell->rawImageToDrawTexture->rectTransform())
                size = {rect->rect().width, rect->rect().height};
    }
    ShopController* controller = ShopController::Live();
    ShopRendererController* renderer = controller ? controller->renderer3D() : nullptr;
    if (!renderer) return nullptr;
    if (auto entry = renderers.find(s); entry != renderers.end()) {
        // An entry holding null falls through to the making of a preview, without asking the
        // renderer by id first.
        if (entry->second) {
            entry->second->CreateRenderTextureIfNeeded(size);
            return entry->second;
        }
    } else if (auto existing = std::dynamic_pointer_cast<ShopSpecificRenderItem>(renderer->GetRenderer(rendererId))) {
        existing->CreateRenderTextureIfNeeded(size);
        renderers[s] = existing;
        return existing;
    }
    std::shared_ptr<ShopSpecificRenderItem> preview;
    // For example, with useSelectedTemplate off and the same container for both states, Selected
    // finds the Unlocked preview and reuses its model.
    auto similar = GetSimilarRenderer(model, container);
    if (!similar || forceCreate) {
        preview = renderer->GetOrCreateRendererFor(rendererId, model, container, size, forceCreate, CameraSettingsPtr());
    } else {
        // One model instance (and its texture) serves both states.
        preview = std::make_shared<ShopSpecificRenderItem>(rendererId, renderer);
        preview->object3D = similar->object3D;
        preview->object3DTemplate = similar->object3DTemplate;
        preview->container = similar->container;
        preview->containerTemplate = similar->containerTemplate;
        preview->ShareRenderTexture(*similar);
        preview->status = s;
        preview->enabled = true;
        preview->cameraSettings = CameraSettingsPtr();
        // The shared preview was built here by hand, so it must be registered for a later
        // GetRenderer with its id to find it.
        renderer->AddRenderer(preview);
    }
    // A failure is not kept in the map, so the next call tries again.
    if (!preview) return nullptr;
    preview->status = s;
    preview->CreateRenderTextureIfNeeded(size);
    renderers[s] = preview;
    return preview;
}

}  // namespace Quorim::Tavo::Shop
