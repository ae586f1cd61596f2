/*
 * Runs the two popups that close a race, plus the button forwarder for the first of them. On
 * waking, each popup puts itself in its neighbour slot and switches its object off, so a later
 * Show call makes it visible. The free-item popup picks a locked rewarded item, renders it and
 * unlocks it in the callback of the rewarded ad. The item held in _rewardedItem links Show, the ad
 * callback and Hide, and both popups ask GameController for the menu when they hide.
 */
#include "meta/popups/end_of_race_popups.h"

#include "analytics/center/analytics_service.h"
#include "foundation/random_choice.h"
#include "game/neighbours/ads_service.h"
#include "game/race/controller/game_controller.h"
#include "meta/meta_services.h"
#include "meta/popups/popup_free_skin.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/image.h"

namespace Quorim {

namespace {

void SetActive(engine::GameObject* object, bool active) { SceneObjectExtensions::SetActiveIfNeeded(object, active); }
void BackToMenu(bool openDaily) {
    if (GameController* game = GameController::Instance()) game->ReturnToMenu(openDaily);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The free item

void SubPopupFreeSkin::Awake() {
    NeighbourSlot<ISubPopupFreeSkin>::Set(this);
    SetActive(gameObject(), false);
}

void SubPopupFreeSkin::OnDestroy() {
    // Clears the slot only while it still holds this popup, so the late destruction of an old
    // instance does not remove a newer one that has registered since.
    if (NeighbourSlot<ISubPopupFreeSkin>::Get() == this) NeighbourSlot<ISubPopupFreeSkin>::Set(nullptr);
}

// A null category accepts items of every category. The list is built afresh on each call, so items
// unlocked since the last one drop out; without a shop it is empty.
std::vector<IShopItem*> SubPopupFreeSkin::RewardedLocked(const std::string* category) const {
    std::vector<IShopItem*> found;
    ISubShopController* shop = SubShop();
    if (!shop) return found;
    for (IShopItem* item : shop->GetAllSubShopItem()) {
        if (!item || item->townType() != TownType::Rewarded || item->IsUnlocked()) continue;
        if (category && item->categoryName() != *category) continue;
        found.push_back(item);
    }
    return found;
}

IShopItem* SubPopupFreeSkin::GetItemByCategory(const std::string& category) {
    std::vector<IShopItem*> items = RewardedLocked(&category);
    // The draw needs at least one element, so an empty list ends here with null.
    if (items.empty()) return nullptr;
    rt::Random random = MetaRandom();
    return ListExtension::RandomElement(items, &random);
}

IShopItem* SubPopupFreeSkin::GetRandomRewardedItem() {
    std::vector<IShopItem*> items = RewardedLocked(nullptr);
    if (items.empty()) return nullptr;
    rt::Random random = MetaRandom();
    return ListExtension::RandomElement(items, &random);
}

void SubPopupFreeSkin::Show() {
    // Cleared before the search, so a Show that finds nothing leaves no earlier offer behind, and
    // an ad callback still pending for that offer fails its item check.
    _rewardedItem = nullptr;
    // The first opening prefers a skin and falls back to any category; later ones draw from all
    // categories at once. Example: with _nbOpenTime 0 and no locked skin, a locked trail can be
    // offered, and the count becomes 1.
    const bool first = _nbOpenTime == 0;
    IShopItem* offer = first ? GetItemByCategory(CATEGORY_SKIN) : nullptr;
    if (!offer) offer = GetRandomRewardedItem();
    if (!offer) {
        // Nothing to offer: the popup stays hidden and the way back goes on.
        engine::Debug::Log("[SubPopupFreeSkin] no locked rewarded item: not shown.");
        BackToMenu(false);
        return;
    }
    // Counted only once an offer exists, so a Show that found nothing does not use up the skin
    // preference of the first opening.
    _nbOpenTime += 1;
    _rewardedItem = offer;
    gameObject()->SetActive(true);
    MetaTrigger(animator, "open");
    OnPopupShow.Invoke();
    if (ISubShopController* shop = SubShop())
        shop->StartRendering(offer, ShopItemStatus::Unlocked, nullptr, image3D, true, nullptr, "", "", false);
    SetActive(_skintextGo, false);
    SetActive(_trailtextGo, false);
    SetActive(_tagtextGo, false);
    const std::string category = offer->categoryName();
    // Trails and tags show their flat preview at 0.75 scale, while a skin keeps the rendered view
    // at 1.5. A category that is neither skin nor trail gets the tag text.
    if (category != CATEGORY_SKIN) {
        if (image3D) {
            // Placed after StartRendering, which is handed the same image3D, so the preview is the
            // last texture set here. An item without a preview leaves the texture as it was.
            if (auto sprite = offer->previewImage()) image3D->texture = sprite->texture;
            image3D->color = engine::Color(1, 1, 1, 1);
            image3D->transform()->set_localScale({0.75f, 0.75f, 0.75f});
        }
        SetActive(category == CATEGORY_TRAIL ? _trailtextGo : _tagtextGo, true);
    } else {
        SetActive(_skintextGo, true);
        if (image3D) image3D->transform()->set_localScale({1.5f, 1.5f, 1.5f});
    }
    if (image2D) image2D->gameObject()->SetActive(false);
    if (image3D) image3D->gameObject()->SetActive(true);
    _rewardedWatched = false;
}

void SubPopupFreeSkin::Hide() {
    BackToMenu(false);
    // Rendering is stopped with the same item, status and image that Show started it with. Without
    // an offer there is nothing to stop or report.
    if (_rewardedItem) {
        if (ISubShopController* shop = SubShop()) shop->StopRendering(_rewardedItem, ShopItemStatus::Unlocked, image3D);
        ReportFreeSkinClosed(_rewardedWatched, _rewardedItem->id());
    }
    MetaTrigger(animator, "close");
    // The popup leaves the screen with its closing.
    gameObject()->SetActive(false);
}

void SubPopupFreeSkin::OnRewardedClicked() {
    IShopItem* item = _rewardedItem;
    if (!item) return;
    IAdsService* ads = FindNeighbourService<IAdsService>();
    if (!ads) {
        engine::Debug::Log("[SubPopupFreeSkin] no ad service: nothing to watch.");
        return;
    }
    // The ad can end after this popup is destroyed, so the callback holds a Ref instead of the
    // bare pointer. The item comparison then drops a reward that belongs to an offer since
    // replaced.
    engine::Ref<SubPopupFreeSkin> self(this);
    ads->ShowRewarded(_rewardedAdData, [self, item] {
        SubPopupFreeSkin* popup = self.Get();
        if (!popup || popup->_rewardedItem != item) return;
        // Set before Hide, which reads it for the closing report.
        popup->_rewardedWatched = true;
        ISubShopController* shop = SubShop();
        if (shop) shop->UnlockItem(item, true);
        popup->OnFreeSkinUnlocked.Invoke(item->id());
        if (GameController* game = GameController::Instance()) game->SetWatchedRewarded(true);
        // Hide comes before the shop opens, because it stops the rendering of the item and asks
        // for the menu.
        popup->Hide();
        if (popup->skinUnlockedAction == UnlockedAction::OpenShop && shop) {
            shop->OpenShopOnItem(item);
            item->Select();
        }
    });
}

// ---------------------------------------------------------------------------------------------
// The daily race

void SubPopupDailyRace::Awake() {
    NeighbourSlot<ISubPopupDailyRace>::Set(this);
    SetActive(gameObject(), false);
}

void SubPopupDailyRace::OnDestroy() {
    if (NeighbourSlot<ISubPopupDailyRace>::Get() == this) NeighbourSlot<ISubPopupDailyRace>::Set(nullptr);
}

void SubPopupDailyRace::Show() {
    gameObject()->SetActive(true);
    MetaTrigger(animator, "open");
    OnPopupShow.Invoke();
}

// The flag goes through to the menu: true from OpenDaily, false from Close. The object is switched
// off last, after the listeners and the game have been told.
void SubPopupDailyRace::Hide(bool openDaily) {
    MetaTrigger(animator, "close");
    OnPopupHide.Invoke();
    BackToMenu(openDaily);
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Bridge

SubPopupFreeSkin* PopupFreeSkinButtonBridge::Target() {
    // The popup is looked up on the bridge's own object and then kept; while none is held, each
    // click searches again.
    if (!target_) target_ = GetComponent<SubPopupFreeSkin>();
    return target_.Get();
}

void PopupFreeSkinButtonBridge::OnRewardedClicked() {
    if (SubPopupFreeSkin* popup = Target()) popup->OnRewardedClicked();
}

void PopupFreeSkinButtonBridge::OnClickHide() {
    if (SubPopupFreeSkin* popup = Target()) popup->Hide();
}

}  // namespace Quorim
