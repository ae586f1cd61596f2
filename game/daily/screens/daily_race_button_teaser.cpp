/*
 * Collects the shop's selected items from up to its first three categories, looking the shop up
 * again on every call.
 */
#include "game/daily/screens/daily_race_button_teaser.h"

#include "game/neighbours/shop.h"

namespace Quorim {

void DailyRaceButtonTeaser::Setup() {
    items.clear();
    ISubShopController* shop = SubShop();
    if (!shop) return;
    const std::vector<IShopCategory*> categories = shop->categories();
    // A null category is skipped, so later items move down an index.
    for (int i = 0; i < 3 && i < static_cast<int>(categories.size()); ++i)
        if (categories[i]) items.push_back(categories[i]->GetSelectedItem());
}

void DailyRaceButtonTeaser::UnSetup() {
    if (SubShop()) items.clear();
}

void DailyRaceButtonTeaser::ReSetup() {
    UnSetup();
    Setup();
}

}  // namespace Quorim
