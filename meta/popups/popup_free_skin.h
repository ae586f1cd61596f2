#pragma once
// The popups module's free item: a locked shop item that a rewarded ad unlocks. It can be shown
// while a rewarded ad is ready and a locked rewarded-type item is left to offer; what follows a
// granted reward (nothing, a new popup, the shop on the item's page) is scene data.
// Main thread only.
#include <string>

#include "foundation/serialized_events.h"
#include "game/neighbours/ads_types.h"
#include "meta/popups/end_of_race_popups.h"
#include "meta/popups/popups_controller.h"

namespace engine {
class Image;
class RawImage;
}  // namespace engine

namespace Quorim {
class SubShopItem;
// The "popup free skin closed" report of both free-item popups.
void ReportFreeSkinClosed(bool rewardedWatched, const std::string& itemId);
}  // namespace Quorim

namespace Quorim::Tavo::PopupsManager {

class PopupFreeSkin : public Popup {
public:
    using UnlockedAction = Quorim::UnlockedAction;

    bool CanBeShown() override;
    // Without an item to offer (a forced request) nothing is shown.
    void Show() override;
    void Hide() override;
    virtual void OnRewardedClicked();
    // A random locked item of the rewarded type; none when there is none.
    virtual SubShopItem* GetRandomRewardedItem();
    SubShopItem* offeredItem() const { return _rewardedItem; }

    AdData _rewardedAdData{"FreeSkin", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false};
    engine::Image* image2D = nullptr;
    engine::RawImage* image3D = nullptr;
    UnlockedAction skinUnlockedAction = UnlockedAction::None;
    StringEvent OnFreeSkinUnlocked;
    SubShopItem* _rewardedItem = nullptr;
    bool _rewardedWatched = false;
};

}  // namespace Quorim::Tavo::PopupsManager
