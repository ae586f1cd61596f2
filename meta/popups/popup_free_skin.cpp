/*
 * Offers a locked rewarded item in the popups module and unlocks it once its ad has been watched;
 * the closing report for analytics is built here too. CanBeShown tests for a ready ad and an
 * available item, Show draws and renders the item, and the ad callback unlocks it, hides the popup
 * and then carries out skinUnlockedAction. _rewardedItem and _rewardedWatched carry the state from
 * Show through the callback to Hide.
 */
#include "meta/popups/popup_free_skin.h"

#include "analytics/center/analytics_service.h"
#include "foundation/random_choice.h"
#include "game/neighbours/ads_service.h"
#include "meta/meta_services.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "shop/game/sub_shop_controller.h"

namespace Quorim {

// Both values go out on every report, so the id names the offered item even when the ad was not
// watched. Without an analytics service the report is dropped.
void ReportFreeSkinClosed(bool rewardedWatched, const std::string& itemId) {
    Analytics::AnalyticsService* hub = MetaAnalytics();
    if (!hub) return;
    Analytics::ParamDict parameters;
    parameters.insert_or_assign("rewarded watched", rewardedWatched);
    parameters.insert_or_assign("skin unlocked", itemId);
    hub->SendEvent("popup free skin closed", 1, &parameters);
}

}  // namespace Quorim

namespace Quorim::Tavo::PopupsManager {

namespace {
// A component that is not alive is passed over, so an image left unset in the scene does no harm.
void SetShown(engine::Component* component, bool shown) {
    if (engine::Object::IsAlive(component)) component->gameObject()->SetActive(shown);
}
}  // namespace

SubShopItem* PopupFreeSkin::GetRandomRewardedItem() {
    SubShopController* shop = SubShopController::Instance();
    if (!shop) return nullptr;
    std::vector<SubShopItem*> candidates;
    for (SubShopItem* item : shop->GetAllSubShopItems())
        if (item && item->type == Shop::ShopItemType::Rewarded && !item->IsUnlocked()) candidates.push_back(item);
    if (candidates.empty()) return nullptr;
    rt::Random random = MetaRandom();
    return ListExtension::RandomElement(candidates, &random);
}

bool PopupFreeSkin::CanBeShown() {
    if (!Popup::CanBeShown()) return false;
    IAdsService* ads = FindNeighbourService<IAdsService>();
    // The draw serves only as a test that some item is left. Show draws again, so the item offered
    // may be a different one.
    return ads && ads->IsAdReady(AD_TYPE::REWARDED) && GetRandomRewardedItem();
}

void PopupFreeSkin::Show() {
    // Drawn before Popup::Show, so that a request without an item neither activates the object nor
    // starts the cooldown.
    SubShopItem* item = GetRandomRewardedItem();
    if (!item) return;
    Popup::Show();
    _rewardedItem = item;
    if (SubShopController* shop = SubShopController::Instance())
        shop->StartRendering(static_cast<Shop::ShopItem*>(item), ShopItemStatus::Unlocked, nullptr, image3D, true,
                             nullptr, nullptr, nullptr, false);
    SetShown(image2D, false);
    SetShown(image3D, true);
    _rewardedWatched = false;
}

void PopupFreeSkin::Hide() {
    Popup::Hide();
    if (!_rewardedItem) return;
    if (SubShopController* shop = SubShopController::Instance())
        shop->StopRendering(static_cast<Shop::ShopItem*>(_rewardedItem), ShopItemStatus::Unlocked, image3D);
    ReportFreeSkinClosed(_rewardedWatched, _rewardedItem->Shop::ShopItem::id);
}

void PopupFreeSkin::OnRewardedClicked() {
    SubShopItem* item = _rewardedItem;
    IAdsService* ads = FindNeighbourService<IAdsService>();
    if (!item || !ads) return;
    engine::Ref<PopupFreeSkin> self(this);
    ads->ShowRewarded(_rewardedAdData, [self, item] {
        PopupFreeSkin* popup = self.Get();
        // Drops the reward when the popup is gone or a later Show has replaced the offer.
        if (!popup || popup->_rewardedItem != item) return;
        popup->_rewardedWatched = true;
        SubShopController* shop = SubShopController::Instance();
        if (shop) shop->UnlockItem(item, true);
        popup->OnFreeSkinUnlocked.Invoke(item->Shop::ShopItem::id);
        // Hiding first stops the rendering and sends the report before another popup or the shop
        // opens.
        popup->Hide();
        switch (popup->skinUnlockedAction) {
            case UnlockedAction::ShowNewSkinPopup:
                // An empty id makes the controller choose among its displayable popups, and it
                // counts as one more request towards every cooldown.
                if (PopupsController* popups = PopupsController::Instance()) popups->ShowPopup("", false);
                break;
            case UnlockedAction::OpenShop:
                if (shop) {
                    shop->SelectItem(static_cast<Shop::ShopItem*>(item));
                    shop->OpenShopOnPage(item->pageIndex);
                }
                break;
            case UnlockedAction::None:
                break;
        }
    });
}

}  // namespace Quorim::Tavo::PopupsManager
