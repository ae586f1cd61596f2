/*
 * Builds the chest list of an opening and steers, click by click, which chest holds the best
 * reward. Show makes the list and, when weights are set, rolls the first key set; a rewarded
 * refill then rolls the next one. A click on an undiscovered chest with a key left goes through
 * the room view, which may swap items between chests before the base class handles the click.
 * Controller and view share WeightMode, KeySetHasBestReward and ChestsInKeySet.
 */
#include "meta/chest_room/sub_chest_room.h"

#include <algorithm>

#include "meta/meta_services.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/ui/text.h"

namespace Quorim {

// ---------------------------------------------------------------------------------------------
// The controller

std::vector<ChestRoomItemPtr> SubChestRoomController::SubGenerateItemsList(std::vector<ChestRoomItemPtr> bestRewards,
                                                                           std::vector<int> amounts) {
    if (amounts.empty()) amounts = coinAmounts;
    std::sort(amounts.begin(), amounts.end());
    std::vector<ChestRoomItemPtr> items;
    int i = static_cast<int>(amounts.size()) - 1;
    for (ChestRoomItemPtr& best : bestRewards) {
        if (!best) continue;
        items.push_back(std::move(best));
        // Each best reward displaces the largest amount still left, so the list stays as long as
        // the amounts: with 9 amounts and one reward, i is 9 - 1 - 1 = 7, and amounts 7 down to 0
        // follow. With as many rewards as amounts, or more, i is negative and no coins are added.
        i = static_cast<int>(amounts.size()) - 1 - static_cast<int>(items.size());
    }
    for (; i >= 0; --i)
        items.push_back(std::make_shared<ChestRoomItem>("money_" + std::to_string(i), coinImg,
                                                        amounts[static_cast<size_t>(i)]));
    return items;
}

void SubChestRoomController::Show(std::vector<ChestRoomItemPtr> items) {
    std::vector<ChestRoomItemPtr> list = SubGenerateItemsList(std::move(items), {});
    // Counted before the list is moved away, because UpdateKeySet divides this total: 9 chests
    // with 3 keys make 3 per set.
    _totalChests = static_cast<int>(list.size());
    WeightMode = !weightsByKeySet.empty();
    if (WeightMode) UpdateKeySet(true);
    ChestRoomController::Show(std::move(list));
}

void SubChestRoomController::UpdateKeySet(bool reset) {
    _keySet = reset ? 0 : _keySet + 1;
    ChestsInKeySet = nbKeys >= 1 ? _totalChests / nbKeys : _totalChests;
    // The roll is 0 to 99, so a weight of 0 cannot win and a weight of 100 cannot lose.
    KeySetHasBestReward = MetaRoll100() < GetCurrentKeySetWeight();
}

int SubChestRoomController::GetCurrentKeySetWeight() const {
    if (_keySet >= 0 && _keySet < static_cast<int>(weightsByKeySet.size()))
        return weightsByKeySet[static_cast<size_t>(_keySet)];
    // Sets beyond the list get an even share: with three weights, the fourth set gets 100 / 3 =
    // 33.
    return weightsByKeySet.empty() ? 100 : 100 / static_cast<int>(weightsByKeySet.size());
}

void SubChestRoomController::WatchRewardedForKeys() {
    if (WeightMode) UpdateKeySet(false);
    ChestRoomController::WatchRewardedForKeys();
}

// ---------------------------------------------------------------------------------------------
// The views

void SubChestRoomItemUI::OnClick() {
    Tavo::ChestRoom::ChestRoomController* controller = chestRoomUI ? chestRoomUI->controller : nullptr;
    // The swap has to come before the base click, while the chest is still undiscovered.
    if (item && !item->hasBeenDiscovered && controller && controller->state() &&
        controller->state()->remainingKeys > 0) {
        if (auto* room = dynamic_cast<SubChestRoomUI*>(chestRoomUI)) room->OpenWeightedRandomChest(this);
    }
    ChestRoomItemUI::OnClick();
}

ChestRoomItemPtr SubChestRoomItemUI::ChangeItem(ChestRoomItemPtr reward) {
    StopRendering();
    ChestRoomItemPtr old = std::move(item);
    SetItem(std::move(reward));
    UpdateUI();
    return old;
}

void SubChestRoomUI::SwitchChests(Tavo::ChestRoom::ChestRoomItemUI* first, Tavo::ChestRoom::ChestRoomItemUI* second) {
    if (!first || !second || first == second) return;
    first->StopRendering();
    second->StopRendering();
    ChestRoomItemPtr a = first->item;
    first->SetItem(second->item);
    second->SetItem(std::move(a));
    first->UpdateUI();
    second->UpdateUI();
}

void SubChestRoomUI::OpenWeightedRandomChest(Tavo::ChestRoom::ChestRoomItemUI* clicked) {
    SubChestRoomController* controller = dynamic_cast<SubChestRoomController*>(this->controller);
    if (!controller || !clicked) return;
    if (!bestRewardDiscovered && controller->WeightMode) {
        const int chestsLeft = controller->ChestsInKeySet;
        // In a winning set of three chests the chance goes 33, 50, 100, so the third click finds
        // the reward at the latest.
        const int chance = chestsLeft <= 0 ? 100 : 100 / chestsLeft;
        const bool holdsBest = clicked->item && clicked->item->isBestReward;
        if (controller->KeySetHasBestReward && MetaRoll100() < chance) {
            if (!holdsBest) {
                Tavo::ChestRoom::ChestRoomItemUI* bestChest = nullptr;
                for (auto* chest : chests)
                    if (engine::Object::IsAlive(chest) && chest->item && chest->item->isBestReward) bestChest = chest;
                if (bestChest)
                    SwitchChests(clicked, bestChest);
                else
                    engine::Debug::LogError("BestReward Chest shouldn't be null here");
            }
        } else if (holdsBest) {
            // The set lost or the roll missed: the first other undiscovered chest takes the
            // reward. If there is none, it stays here.
            for (auto* chest : chests) {
                if (!engine::Object::IsAlive(chest) || chest == clicked || !chest->item) continue;
                if (chest->item->isBestReward || chest->item->hasBeenDiscovered) continue;
                SwitchChests(clicked, chest);
                break;
            }
        }
    }
    // Counts down outside weight mode too; zero or less reads as a chance of 100 above.
    controller->ChestsInKeySet -= 1;
}

void SubChestRoomUI::AnimateNoMoreKeysUI(bool showRewardedButton) {
    if (showRewardedButton && moreKeysText && controller) moreKeysText->text = "x" + std::to_string(controller->nbKeys);
    ChestRoomUI::AnimateNoMoreKeysUI(showRewardedButton);
}

}  // namespace Quorim
