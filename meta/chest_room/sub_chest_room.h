#pragma once
// The game's chest room: its subclasses of the module decide, key set by key set, whether the
// best reward can be found at all and behind which chest. Each key set of an opening (the first,
// then one per rewarded refill) rolls against its weight; within a set that won, the n-th chest
// opened reveals the best reward with probability 100 / (chests left in the set) percent; within
// a set that lost, the best reward moves away from the chest clicked.
// Main thread only.
#include <vector>

#include "meta/chest_room/chest_room_controller.h"
#include "meta/chest_room/chest_room_ui.h"

namespace engine {
class Text;
}

namespace Quorim {

using Tavo::ChestRoom::ChestRoomItem;
using Tavo::ChestRoom::ChestRoomItemPtr;

class SubChestRoomItem : public ChestRoomItem {
public:
    using ChestRoomItem::ChestRoomItem;
    void Discover() override { ChestRoomItem::Discover(); }
};

class SubChestRoomController : public Tavo::ChestRoom::ChestRoomController {
public:
    static SubChestRoomController* Instance() {
        return dynamic_cast<SubChestRoomController*>(Tavo::ChestRoom::ChestRoomController::Instance());
    }

    using ChestRoomController::Show;
    // The given rewards are the best rewards; coin chests fill the rest. Sets up the key sets.
    void Show(std::vector<ChestRoomItemPtr> items) override;
    void Show(const std::vector<IShopItem*>& items) override { ChestRoomController::Show(items); }
    void WatchRewardedForKeys() override;
    void ResetService() {}

    std::vector<ChestRoomItemPtr> SubGenerateItemsList(std::vector<ChestRoomItemPtr> bestRewards,
                                                       std::vector<int> amounts);
    void UpdateKeySet(bool reset);
    int GetCurrentKeySetWeight() const;

    std::vector<int> weightsByKeySet;
    bool KeySetHasBestReward = false;
    int ChestsInKeySet = 0;
    bool WeightMode = false;
    int _keySet = 0;
    int _totalChests = 0;
};

class SubChestRoomItemUI : public Tavo::ChestRoom::ChestRoomItemUI {
public:
    void OnClick() override;
    // Shows `reward` instead; returns the reward shown before.
    ChestRoomItemPtr ChangeItem(ChestRoomItemPtr reward);
};

class SubChestRoomUI : public Tavo::ChestRoom::ChestRoomUI {
public:
    // Before the clicked chest opens: moves the best reward behind it, or away from it.
    void OpenWeightedRandomChest(Tavo::ChestRoom::ChestRoomItemUI* clicked);
    void SwitchChests(Tavo::ChestRoom::ChestRoomItemUI* first, Tavo::ChestRoom::ChestRoomItemUI* second);
    void AnimateNoMoreKeysUI(bool showRewardedButton) override;

    engine::Text* moreKeysText = nullptr;
};

}  // namespace Quorim
