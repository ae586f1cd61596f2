#pragma once
// Buttons that unlock one random locked item after a short lottery: the highlight hops between the
// candidate cells, faster and faster, then one item is unlocked (never the one highlighted last
// when there are two or more) and selected. The module's button picks among the locked items of
// the current page; the game's variants pick by town type within the shown category and are paid
// with coins (the price rises with each coin item unlocked) or with a rewarded ad.
//
// Coins are taken only when a candidate exists, at the price of the category shown, and given back
// when the lottery ends without an unlock; the rewarded button is offered only while the page it
// rewards has a candidate. The picks draw from a generator seeded by the engine's random state, so
// a seeded run replays.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "game/neighbours/ads_types.h"
#include "game/neighbours/town_type.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Quorim::Tavo::Shop {
class ShopItemUI;
}

namespace Quorim {

class UnlockRandomItemButton : public engine::Behaviour {
public:
    using Cells = std::vector<Tavo::Shop::ShopItemUI*>;

    engine::Button* _button = nullptr;
    float delayChange = 0.03f;
    float startDelay = 0.4f;
    int nbRepeat = 17;
    bool autoSelectItem = true;

    void OnEnable() override;
    void OnDisable() override {}
    virtual void UpdateButtonState();
    virtual void Onclick();
    virtual engine::Routine UnlockRandomAnimation(Cells candidates, std::function<void()> onFinished);
    virtual Cells GetUnlockableItems();
    virtual Tavo::Shop::ShopItemUI* GetNextRandom(const Cells& candidates, Tavo::Shop::ShopItemUI* last);

    // The cell the last lottery unlocked (none when it unlocked nothing).
    Tavo::Shop::ShopItemUI* LastUnlocked() const { return lastUnlocked_.Get(); }
    bool IsRunning() const { return running_; }

protected:
    void SetInteractable(bool on);
    // Starts the lottery as a routine of the button.
    void RunLottery(Cells candidates, std::function<void()> onFinished);
    engine::Ref<Tavo::Shop::ShopItemUI> lastUnlocked_;
    bool running_ = false;
};

class SubUnlockRandomItemButton : public UnlockRandomItemButton {
public:
    // The cells of the game's locked items of that town type in the shown category, every page.
    static Cells GetUnlockableItems(TownType type);
    using UnlockRandomItemButton::GetUnlockableItems;
    // The base lottery with every touch held off while it runs.
    engine::Routine UnlockRandomAnimation(Cells candidates, std::function<void()> onFinished) override;

protected:
    // The shown category's locked items of that type on its current page.
    static Cells PageCandidates(TownType type);
};

class UnlockRandomCoinItemButton : public SubUnlockRandomItemButton {
public:
    std::vector<int> Costs;
    engine::Text* priceText = nullptr;
    int _currentIndex = 0;

    void Start() override { UpdateButtonState(); }
    void UpdateButtonState() override;
    void Onclick() override;
    // The price of the next unlock in the shown category; -1 once every price is used.
    int CurrentPrice();
};

class SubUnlockRandomCoinsItemButton : public UnlockRandomCoinItemButton {
public:
    Cells GetUnlockableItems() override { return PageCandidates(TownType::Coins); }
};

class UnlockRandomRewardedItemButton : public SubUnlockRandomItemButton {
public:
    static constexpr const char* LOCATION = "shop random rewarded item";
    AdData _rewardedAdData{LOCATION, AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false};

    void UpdateButtonState() override;
    void Onclick() override;
    // No event tells of a rewarded ad that finished loading: the state is looked at each frame.
    void Update() override;
};

class SubUnlockRandomRewardedItemButton : public UnlockRandomRewardedItemButton {
public:
    Cells GetUnlockableItems() override { return PageCandidates(TownType::Rewarded); }
};

class UnlockRandomItemButtonBridge : public engine::Behaviour {
public:
    UnlockRandomItemButton* script = nullptr;
    void OnClick();
};

}  // namespace Quorim
