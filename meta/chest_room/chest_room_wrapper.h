#pragma once
// ChestRoomWrapper: the game's driver of the chest room (the race's IChestRoomWrapper). It counts
// the keys won in classic races, chooses the room's rewards from the shop's locked items, opens
// the room (for free or after a rewarded ad), pays the rewards out (shop unlocks, coins) and
// cleans up when the room closes, then takes the game back to the menu. It sets itself into the
// race's neighbour slot while it lives.
// Main thread only.
#include <string>
#include <vector>

#include "game/neighbours/ads_types.h"
#include "game/neighbours/chest_room.h"
#include "meta/chest_room/sub_chest_room.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace Quorim {

// One room configuration: the reward to feature (a shop item id) and the weights of its key sets.
class ChestRoomConfig {
public:
    std::string bestItem;
    std::vector<int> weightedRandomValues;
};

class ChestRoomWrapper : public engine::Behaviour, public IChestRoomWrapper {
public:
    static constexpr const char* CATEGORY_SKIN = "Skins";
    static constexpr const char* CATEGORY_TRAILS = "Trails";
    static constexpr const char* CATEGORY_TAGS = "Tags";
    static constexpr const char* NB_OPENED_KEY = "NbChestRoomOpened";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // IChestRoomWrapper
    void WinKey() override;
    int KeysCount() const override;
    bool ChestRoomUnlocked() const override { return _chestRoomUnlocked; }
    void SetCoinAmounts(std::vector<int> coinAmounts) override;

    void OpenWithRewarded();
    void OpenChestRoom();
    // The end panel's chest-room buttons: the room, then the way back to the menu while it is open.
    void OpenFromEndPanel();
    // The configuration of the next opening; none without configurations (the last repeats).
    const ChestRoomConfig* GetCurrentConfig() const;
    void ChestOpened(const ChestRoomItemPtr& reward);
    void ChestRoomClosed();
    void Reset();

    AdData _rewardedAdData{"EndgameOpenChestRoom", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false};
    engine::Animator* _currentSkinAnimator = nullptr;
    engine::Button* _buttonGetMyLoot = nullptr;
    int _keysToOpen = 3;
    std::vector<ChestRoomConfig> _instancesConfig;
    std::vector<ChestRoomConfig> _instancesNewConfig;
    int _keysCount = 0;
    ChestRoomItemPtr _chestRoomBestReward;
    int _nbChestRoomOpened = 0;

private:
    SubChestRoomController* Controller() const;
    engine::Routine PreviewSkinRoutine();
    void Subscribe();
    // The end panel's buttons open the room (for free, or after a rewarded ad).
    void HookEndPanel();

    bool _chestRoomUnlocked = false;
    bool _subscribed = false;
};

}  // namespace Quorim
