/*
 * Pairs the shop's preview start and stop for one item, both doing nothing without a shop or an
 * item.
 */
#include "game/daily/screens/shop_item_displayer.h"

#include "game/neighbours/shop.h"

namespace Quorim {

void ShopItemDisplayer::StartRender() {
    ISubShopController* shop = SubShop();
    if (shop && item)
        shop->StartRendering(item, ShopItemStatus::Unlocked, img, rawImg, false, nullptr, "", "", false);
}

void ShopItemDisplayer::StopRender() {
    ISubShopController* shop = SubShop();
    if (shop && item) shop->StopRendering(item, ShopItemStatus::Unlocked, rawImg);
}

void ShopItemDisplayer::SetItem(IShopItem* newItem) {
    // Must precede the assignment, because StopRender reads the old item.
    if (item) StopRender();
    item = newItem;
    // An inactive object only stores the item; OnEnable starts it.
    if (item && gameObject()->activeInHierarchy()) StartRender();
}

void ShopItemDisplayer::OnEnable() {
    StartRender();
}
void ShopItemDisplayer::OnDisable() {
    StopRender();
}

}  // namespace Quorim
