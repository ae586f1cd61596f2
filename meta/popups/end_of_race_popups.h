#pragma once
// The race's two end-of-race popups (the race's ISubPopupFreeSkin and ISubPopupDailyRace): the
// free item offered for a rewarded ad, and the daily-race invitation. Each sets itself into the
// race's neighbour slot while it lives and hands the game back to the menu when it closes.
// Main thread only.
#include <string>

#include "foundation/serialized_events.h"
#include "game/neighbours/ads_types.h"
#include "game/neighbours/popups.h"
#include "game/neighbours/shop.h"
#include "meta/meta_event.h"
#include "platform/engine/behaviour.h"

namespace engine {
class Animator;
class Image;
class RawImage;
}  // namespace engine

namespace Quorim {

// What follows a granted free item.
enum class UnlockedAction : int { None = 0, ShowNewSkinPopup = 1, OpenShop = 2 };

class SubPopupFreeSkin : public engine::Behaviour, public ISubPopupFreeSkin {
public:
    static constexpr const char* CATEGORY_SKIN = "Skins";
    static constexpr const char* CATEGORY_TAG = "Tags";
    static constexpr const char* CATEGORY_TRAIL = "Trails";

    // The popup's object is loaded active so that the race finds it in its slot; it hides itself
    // at once and shows when the race asks (an object loaded inactive would never wake, and the
    // slot would stay empty).
    void Awake() override;
    void OnDestroy() override;

    // A random locked item of the rewarded town in that category; none when there is none.
    IShopItem* GetItemByCategory(const std::string& category);
    IShopItem* GetRandomRewardedItem();
    // Without an item to offer nothing is shown and the game goes back to the menu.
    void Show() override;
    void Hide();
    void OnRewardedClicked();
    IShopItem* offeredItem() const { return _rewardedItem; }

    AdData _rewardedAdData{"FreeSkin", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false};
    engine::GameObject* _skintextGo = nullptr;
    engine::GameObject* _trailtextGo = nullptr;
    engine::GameObject* _tagtextGo = nullptr;
    engine::Animator* animator = nullptr;
    engine::Image* image2D = nullptr;
    engine::RawImage* image3D = nullptr;
    UnlockedAction skinUnlockedAction = UnlockedAction::None;
    StringEvent OnFreeSkinUnlocked;
    ActionEvent OnPopupShow, OnPopupHide;
    IShopItem* _rewardedItem = nullptr;
    bool _rewardedWatched = false;
    int _nbOpenTime = 0;

private:
    std::vector<IShopItem*> RewardedLocked(const std::string* category) const;
};

class SubPopupDailyRace : public engine::Behaviour, public ISubPopupDailyRace {
public:
    void Awake() override;  // as the free-item popup
    void OnDestroy() override;

    void Show() override;
    void Hide(bool openDaily) override;
    // The buttons: the daily race, or back to the menu.
    void OpenDaily() { Hide(true); }
    void Close() { Hide(false); }

    engine::Animator* animator = nullptr;
    ActionEvent OnPopupShow, OnPopupHide;
};

// A button on the free-item popup's object reaches the popup.
class PopupFreeSkinButtonBridge : public engine::Behaviour {
public:
    void OnRewardedClicked();
    void OnClickHide();

private:
    SubPopupFreeSkin* Target();
    engine::Ref<SubPopupFreeSkin> target_;
};

}  // namespace Quorim
