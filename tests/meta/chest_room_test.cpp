// The chest room: keys won and kept, the rewards of an opening, the key sets' weighted placement
// of the best reward with a seeded draw, rewarded keys, and the payouts.
#include <gtest/gtest.h>

#include "chest_fixture.h"
#include "platform/engine/ui/toggle.h"

namespace metatests {
namespace {

using Quorim::ChestRoomItemPtr;

class ChestRoomTest : public MetaTest {};

TEST_F(ChestRoomTest, ClassicWinsEarnKeysThatAreSavedAndUnlockTheRoom) {
    BuildRoom();
    // Two keys are one short of the three the wrapper asks for, so the room must still be locked.
    for (int i = 0; i < 2; ++i) wrapper_->WinKey();
    EXPECT_EQ(store_->GetInt("ChestRoomKeys"), 2);
    EXPECT_FALSE(wrapper_->ChestRoomUnlocked());
    wrapper_->WinKey();
    EXPECT_EQ(wrapper_->KeysCount(), 3);
    EXPECT_TRUE(wrapper_->ChestRoomUnlocked());
    // Opening the room spends the keys.
    wrapper_->OpenChestRoom();
    EXPECT_EQ(store_->GetInt("ChestRoomKeys"), 0);
    EXPECT_EQ(store_->GetInt("NbChestRoomOpened"), 1);
    EXPECT_FALSE(wrapper_->ChestRoomUnlocked());
    // The count is already 0 here; one more removal must not save -1.
    controller_->Removekey();
    EXPECT_EQ(store_->GetInt("ChestRoomKeys"), 0);
}

TEST_F(ChestRoomTest, TheSavedKeyCountIsReadAtStartSoAWinAddsToIt) {
    // Saved before BuildRoom creates the wrapper, which reads the count as it starts. Without that
    // read the win below would save 1 instead of 3.
    store_->SetInt("ChestRoomKeys", 2);
    BuildRoom();
    // Nothing in the scene called Init before this win.
    wrapper_->WinKey();
    EXPECT_EQ(store_->GetInt("ChestRoomKeys"), 3);
    EXPECT_TRUE(wrapper_->ChestRoomUnlocked());
}

TEST_F(ChestRoomTest, RewardListsKeepTheBestItemAndDropTheLargestAmounts) {
    BuildRoom({50, 10, 30});
    // Reduces items to id and amount so that content and order are compared together.
    auto ids = [](const std::vector<ChestRoomItemPtr>& items) {
        std::vector<std::pair<std::string, int>> out;
        for (auto& i : items) out.emplace_back(i->id, i->numberOfUnits);
        return out;
    };
    auto best = std::make_shared<Quorim::SubChestRoomItem>(AddItem("skin", "Skins"), Quorim::ShopItemStatus::Unlocked);
    using Rows = std::vector<std::pair<std::string, int>>;
    // Amounts are numbered in ascending order, so 10, 30 and 50 become money_0, money_1 and
    // money_2, and are listed from the largest down. The list keeps as many entries as there are
    // amounts: the skin takes one of the three places and pushes out 50. An empty second argument
    // falls back on the controller's own amounts.
    EXPECT_EQ(ids(controller_->GenerateItemsList(best, {})), (Rows{{"skin", 0}, {"money_1", 30}, {"money_0", 10}}));
    EXPECT_EQ(ids(controller_->GenerateItemsList(nullptr, {})), (Rows{{"money_2", 50}, {"money_1", 30}, {"money_0", 10}}));
    // A single amount leaves a single place, which the best item takes, so the 5 disappears.
    EXPECT_EQ(ids(controller_->GenerateItemsList(best, {5})), (Rows{{"skin", 0}}));
    auto second = std::make_shared<Quorim::SubChestRoomItem>(AddItem("tag", "Tags"), Quorim::ShopItemStatus::Unlocked);
    // Two shop items take two of the three places, so both 50 and 30 go and the smallest amount
    // stays.
    EXPECT_EQ(ids(controller_->SubGenerateItemsList({best, second}, {})), (Rows{{"skin", 0}, {"tag", 0}, {"money_0", 10}}));
}

TEST_F(ChestRoomTest, OpeningTheLastChestRaisesAllUnlockedThenAllKeysUsed) {
    BuildRoom({10, 20});
    std::vector<std::string> events;
    controller_->OnChestRoomAllChestsUnlocked.AddListener([&] { events.push_back("all chests"); });
    controller_->OnChestRoomAllKeysUsed.AddListener([&] { events.push_back("all keys"); });
    // An empty list makes the controller fill the room from its coin amounts. Two amounts give two
    // chests for three keys, so the chests run out before the keys do.
    controller_->Show(std::vector<ChestRoomItemPtr>{});
    ASSERT_EQ(room_->chests.size(), 2u);
    room_->chests[0]->OnClick();
    EXPECT_TRUE(events.empty());
    room_->chests[1]->OnClick();
    // Both events come from the same click, and their order counts: listeners hear about the
    // chests before the keys.
    EXPECT_EQ(events, (std::vector<std::string>{"all chests", "all keys"}));
    // BuildRoom sets no rewarded button, so the view has just gone through this ending without
    // one.
    EXPECT_FALSE(room_->rewardedButton);
    // Opened chests pay their coins to nobody here, and a second click does nothing.
    const int keys = controller_->state()->remainingKeys;
    room_->chests[1]->OnClick();
    EXPECT_EQ(controller_->state()->remainingKeys, keys);
}

TEST_F(ChestRoomTest, KeyIconsShowTheRemainingKeysAndExtraIconsGo) {
    BuildRoom();
    controller_->Show(std::vector<ChestRoomItemPtr>{});
    Frame();
    ASSERT_EQ(room_->KeysHolder->childCount(), 3);
    ClosedChests().front()->OnClick();
    std::vector<bool> on;
    for (int i = 0; i < 3; ++i) on.push_back(room_->KeysHolder->GetChild(i)->gameObject()->GetComponent<engine::Toggle>()->isOn());
    // Used keys are switched off from the front: after one opening icon 0 is off and the two keys
    // left are shown last.
    EXPECT_EQ(on, (std::vector<bool>{false, true, true}));
}

// Opens chests one after the other (the first closed one each time) until the keys run out;
// returns the 1-based click that revealed the best reward, 0 when none did.
int ClickUntilKeysRunOut(MetaTest& test, Quorim::SubChestRoomController* controller,
                         const std::function<std::vector<Quorim::Tavo::ChestRoom::ChestRoomItemUI*>()>& closed) {
    (void)test;
    int click = 0;
    int found = 0;
    // The closed chests are asked for again on each turn because every click changes them. The
    // emptiness check protects front() when there are fewer chests than keys.
    while (controller->state()->remainingKeys > 0 && !closed().empty()) {
        auto* chest = closed().front();
        ++click;
        chest->OnClick();
        // Keeps the first hit but goes on clicking, so the key set is used up on return whether or
        // not the best reward turned up.
        if (chest->item->isBestReward && !found) found = click;
    }
    return found;
}

// The weights handed to the configuration, one per key set, and whether the first set's clicks
// must then reveal the best reward.
struct WeightCase {
    std::vector<int> weights;
    bool firstSetReveals;
};

class ChestWeightsTest : public ChestRoomTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(ChestWeightsTest, TheFirstKeySetFollowsItsWeightOverManySeeds) {
    BuildRoom();
    AddItem("skin", "Skins");
    // Weights of 0 and 100 leave no room for chance, so each seed must give the same answer and no
    // statistics are needed.
    for (int seed = 1; seed <= 40; ++seed) {
        Quorim::SeedMetaRandom(seed);
        // Where the weight is 100 the previous round unlocked the skin. An unlocked item is not
        // offered, and a coin chest would become the best reward instead.
        shop_.owned.front()->unlocked = false;
        // The number of openings grows through the loop, but the last configuration repeats, so
        // this single entry applies to all rounds.
        wrapper_->_instancesConfig = {Quorim::ChestRoomConfig{"", GetParam().weights}};
        // No key was won beforehand: opening the room does not itself check that it is unlocked.
        wrapper_->OpenChestRoom();
        ASSERT_EQ(room_->chests.size(), 9u);
        const int found = ClickUntilKeysRunOut(*this, controller_, [&] { return ClosedChests(); });
        EXPECT_EQ(found != 0, GetParam().firstSetReveals) << "seed " << seed;
        room_->DeactivateSceneObject();
    }
}

// The last case places the reward in the second key set, so the first set has to miss it just as
// with a lone 0.
INSTANTIATE_TEST_SUITE_P(Weights, ChestWeightsTest,
                         ::testing::Values(WeightCase{{100}, true}, WeightCase{{0}, false}, WeightCase{{0, 100}, false}));

TEST_F(ChestRoomTest, ARewardedRefillStartsTheNextKeySetWhichRevealsTheBestReward) {
    gamefakes::FakeAdsService ads;
    ads.answer = Quorim::AD_STATUS::SUCCESS_REWARD;
    // Declared after the ads object, so it is destroyed first and the slot never outlives the
    // service it points to.
    gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot(&ads);
    BuildRoom();
    AddItem("skin", "Skins");
    wrapper_->_instancesConfig = {Quorim::ChestRoomConfig{"", {0, 100}}};
    for (int seed = 1; seed <= 20; ++seed) {
        Quorim::SeedMetaRandom(seed);
        shop_.owned.front()->unlocked = false;
        wrapper_->_nbChestRoomOpened = 0;
        wrapper_->OpenChestRoom();
        // Weight 0 for the first set: its three keys must be spent without finding the skin before
        // the refill can be tested.
        EXPECT_EQ(ClickUntilKeysRunOut(*this, controller_, [&] { return ClosedChests(); }), 0);
        int watched = 0;
        controller_->OnChestRoomRewardedWatched.AddListener([&] { ++watched; });
        room_->WatchRewarded();
        EXPECT_EQ(watched, 1);
        EXPECT_EQ(controller_->state()->remainingKeys, 3);
        EXPECT_EQ(controller_->ChestsInKeySet, 3);
        // The second set's weight is 100, so one of the three new keys must reveal the reward
        // among the six chests still closed.
        EXPECT_NE(ClickUntilKeysRunOut(*this, controller_, [&] { return ClosedChests(); }), 0) << "seed " << seed;
        // The listener holds a reference to this round's watched, which ends with the round; left
        // in place it would be called on a dead variable next time.
        controller_->OnChestRoomRewardedWatched.RemoveAllListeners();
        room_->DeactivateSceneObject();
    }
    EXPECT_EQ(ads.calls.front(), "ShowRewarded:ChestRoomMoreKeys");
}

TEST_F(ChestRoomTest, AFailedRewardedAdChangesNothing) {
    gamefakes::FakeAdsService ads;
    ads.answer = Quorim::AD_STATUS::FAILURE_DEFINITE;
    gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot(&ads);
    BuildRoom();
    controller_->Show(std::vector<ChestRoomItemPtr>{});
    // The keys have to be at 0 before the ad, so that any refill would show in the count checked
    // below.
    ClickUntilKeysRunOut(*this, controller_, [&] { return ClosedChests(); });
    room_->WatchRewarded();
    EXPECT_EQ(controller_->state()->remainingKeys, 0);
}

TEST_F(ChestRoomTest, ASecondRefreshKeepsTheBestRewardAndTheOpenedChests) {
    BuildRoom();
    AddItem("skin", "Skins");
    wrapper_->OpenChestRoom();
    const ChestRoomItemPtr best = room_->bestRewardUI->item;
    ASSERT_TRUE(best && best->isBestReward);
    ClosedChests().front()->OnClick();
    controller_->UpdateUI();
    int flagged = 0;
    for (auto& item : controller_->state()->currentItems) flagged += item->isBestReward ? 1 : 0;
    EXPECT_EQ(flagged, 1);
    // Compares the item itself, so a refresh that flagged a different item as best would fail even
    // with the count still at one.
    EXPECT_EQ(room_->bestRewardUI->item, best);
    EXPECT_EQ(ClosedChests().size(), 8u);
}

TEST_F(ChestRoomTest, RewardsComeFromLockedDefaultItemsAndPayOut) {
    BuildRoom();
    auto* owned = AddItem("owned-skin", "Skins");
    owned->unlocked = true;  // selected or not, an owned item is not offered again
    // Locked, yet it belongs to another town than Default, so it is passed over and the trail is
    // the one item left to offer.
    AddItem("rewarded-skin", "Skins", Quorim::TownType::Rewarded);
    AddItem("trail", "Trails");
    wrapper_->OpenChestRoom();
    ASSERT_EQ(room_->bestRewardUI->item->id, "trail");
    for (auto* chest : room_->chests) EXPECT_NE(chest->item->id, "owned-skin");
    // Opening the trail's chest unlocks it in the shop.
    for (auto* chest : room_->chests)
        if (chest->item->id == "trail") chest->OnClick();
    EXPECT_EQ(shop_.Count("Unlock:trail"), 1);
    // Closing after winning the best reward opens the shop on it.
    room_->Close();
    EXPECT_EQ(shop_.Count("Open:trail"), 1);
}

TEST_F(ChestRoomTest, WithNothingLockedTheLargestCoinChestIsTheBestReward) {
    BuildRoom();
    wrapper_->OpenChestRoom();
    // No shop item takes a place here, so the 90 that would otherwise be dropped stays and is
    // promoted.
    EXPECT_EQ(room_->bestRewardUI->item->numberOfUnits, 90);
    EXPECT_FALSE(controller_->WeightMode);
}

TEST_F(ChestRoomTest, TheConfigurationFollowsTheOpeningsAndTheLastRepeats) {
    BuildRoom();
    wrapper_->_instancesConfig = {Quorim::ChestRoomConfig{"a", {}}, Quorim::ChestRoomConfig{"b", {}},
                                  Quorim::ChestRoomConfig{"c", {}}};
    wrapper_->_nbChestRoomOpened = 7;
    // Seven openings run past the three entries and stop at the last one. Wrapping around would
    // give 7 % 3 = 1, which is "b".
    EXPECT_EQ(wrapper_->GetCurrentConfig()->bestItem, "c");
    wrapper_->_instancesConfig.clear();
    // An empty list yields null, so callers have to check the result before reading it.
    EXPECT_EQ(wrapper_->GetCurrentConfig(), nullptr);
}

}  // namespace
}  // namespace metatests
