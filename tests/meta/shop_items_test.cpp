// The shop's items and controller: unlock routes, stored states across runs, the selection the race
// equips, and what the shop reports (notifications, analytics events and user properties).
#include "shop_fixture.h"

namespace shoptests {
namespace {

using Quorim::Services::DevTools::Event::EventDispatcher;
using Quorim::Services::DevTools::Event::ListenerRef;
using Quorim::Tavo::Shop::ShopController;
using Quorim::Tavo::Shop::ShopItem;

// The data folder is empty here, so there is no stored choice to restore and the first item of
// each category in catalogue order is taken, marked Selected and written to the store.
TEST_F(ShopTest, FirstStartSelectsAndStoresEachCategorysFirstItem) {
    SubShopController& shop = StartShop();
    for (const auto& [category, id] : std::vector<std::pair<std::string, std::string>>{
             {"Skins", "SkinDefault"}, {"Trails", "TrailDefault"}, {"Tags", "TagDefault"}}) {
        ASSERT_NE(shop.GetSelectedItem(category), nullptr) << category;
        EXPECT_EQ(shop.GetSelectedItem(category)->id(), id);
        EXPECT_EQ(shop.GetSelectedItem(category)->status(), ShopItemStatus::Selected);
        // The key ends in the category's SaveKey, not its name: "Skins" is stored under
        // "QuorimShopSelectedItem-skins".
        EXPECT_EQ(store().GetString("QuorimShopSelectedItem-" + Quorim::Tavo::Shop::ShopCategory(category).SaveKey()), id);
    }
    EXPECT_TRUE(shop.IsInitialized());
    // A selected item counts as unlocked in the counter but not for IsItemUnlocked.
    EXPECT_FALSE(shop.IsItemUnlocked("SkinDefault"));
    // Two questions with different answers: IsUnlocked on the item holds for Selected as well,
    // while the controller's IsItemUnlocked does not.
    EXPECT_TRUE(Item("SkinDefault").IsUnlocked());
    // The three selected defaults out of nine items.
    EXPECT_EQ(screen_->NbItemsUnlockedText->text, "3/9");
    // Lower case, with the space turned into an underscore. Stored selections are found by this
    // form, so changing it would lose them.
    EXPECT_EQ(Quorim::Tavo::Shop::ShopCategory("Daily Skins").SaveKey(), "daily_skins");
    EXPECT_EQ(Quorim::Tavo::Shop::ShopCategory("Main").SaveKey(), "main");
}

// Unlock flags and the selection are stored separately, and both have to come back from the folder
// after a new registry and world.
TEST_F(ShopTest, UnlocksAndTheSelectionSurviveARestart) {
    StartShop();
    ASSERT_TRUE(shop_->UnlockItem(static_cast<ShopItem*>(&Item("SkinCoins2")), false));
    ASSERT_TRUE(Item("SkinCoins2").Select());
    // Selecting another item moves the former selection back to Unlocked, not to Locked.
    EXPECT_EQ(Item("SkinDefault").status(), ShopItemStatus::Unlocked);
    Restart();
    // Restart leaves no shop, so items are looked up again through the new one; references from
    // the first run are gone.
    SubShopController& shop = StartShop();
    EXPECT_EQ(shop.GetSelectedItem("Skins")->id(), "SkinCoins2");
    EXPECT_EQ(Item("SkinDefault").status(), ShopItemStatus::Unlocked);
    // Was never unlocked, which shows that the restored state is per item.
    EXPECT_EQ(Item("SkinCoins1").status(), ShopItemStatus::Locked);
    // The race equips what the shop's neighbour answers.
    ASSERT_EQ(Quorim::SubShop(), &shop);
    // Models are separate prefabs for each item, so the same pointer proves the neighbour answers
    // with the skin restored from the store.
    EXPECT_EQ(Quorim::SubShop()->GetSelectedItem(Quorim::ISubShopController::SKINS)->model(), Item("SkinCoins2").template_);
}

// The selection is only honoured when its item is unlocked as well, so the two stored values are
// made to disagree here.
TEST_F(ShopTest, AStoredSelectionNoLongerUnlockedFallsBackToTheDefaultItem) {
    StartShop();
    shop_->UnlockItem(static_cast<ShopItem*>(&Item("TrailCoins1")), false);
    Item("TrailCoins1").Select();
    Restart();
    // The unlocked flag went (a restored store, say) while the selection stayed.
    store().DeleteKey("QuorimShopItemUnlocked-TrailCoins1");
    // The key has to be deleted between Restart and this call: Restart brings the store back from
    // the folder, and starting the shop reads the item states from it.
    SubShopController& shop = StartShop();
    ASSERT_NE(shop.GetSelectedItem("Trails"), nullptr);
    EXPECT_EQ(shop.GetSelectedItem("Trails")->id(), "TrailDefault");
    // The fallback is also written back, so the outdated selection is not met again on the next
    // run.
    EXPECT_EQ(store().GetString("QuorimShopSelectedItem-trails"), "TrailDefault");
}

// Both refusals must leave the category's selection as it was, and selecting the current item
// again counts as success.
TEST_F(ShopTest, SelectingALockedOrMissingItemFailsAndChangesNothing) {
    SubShopController& shop = StartShop();
    EXPECT_FALSE(shop.SelectItem(static_cast<ShopItem*>(&Item("SkinCoins1"))));
    EXPECT_FALSE(shop.SelectItem(std::string("NoSuchItem")));
    EXPECT_TRUE(shop.SelectItem(std::string("SkinDefault")));  // already the selection
    EXPECT_EQ(shop.GetSelectedItem("Skins")->id(), "SkinDefault");
}

TEST_F(ShopTest, LockingTheSelectionMovesItToTheDefaultAndKeepsTheAdCount) {
    StartShop({{"SkinDefault"}, {"SkinMulti", "Skins", ShopItemType::MultiRewarded, TownType::Rewarded, 3},
               {"TrailDefault", "Trails"}, {"TagDefault", "Tags"}});
    FakeAds& ads = Ads();
    // Three ads are needed and this tap watches one, leaving 2.
    Item("SkinMulti").ClickedLocked();
    EXPECT_EQ(Item("SkinMulti").GetRemainingRewardedToUnlock(), 2);
    // Unlocked directly with the badge asked for, so that Lock has both stored keys to remove.
    shop_->UnlockItem(static_cast<ShopItem*>(&Item("SkinMulti")), true);
    Item("SkinMulti").Select();
    ASSERT_TRUE(Item("SkinMulti").Lock());
    // A category is not left without a selection when its selected item is locked.
    EXPECT_EQ(shop_->GetSelectedItem("Skins")->id(), "SkinDefault");
    EXPECT_FALSE(store().HasDataKey("QuorimShopItemUnlocked-SkinMulti"));
    EXPECT_FALSE(store().HasDataKey("QuorimShopShowUnlockNotificationUI-SkinMulti"));
    // Still 3 - 1 = 2: the ads already watched are kept through the unlock and the lock.
    EXPECT_EQ(Item("SkinMulti").GetRemainingRewardedToUnlock(), 2);
    // Only the tap showed an ad; unlocking by call and locking show none.
    EXPECT_EQ(ads.shown.size(), 1u);
}

// Each unlock rule, and what a rewarded ad without its reward leaves.
TEST_F(ShopTest, LockedTapsUnlockByTheirRule) {
    // One row per rule. The last field is compared only where the check in the loop allows it, so
    // -1 marks a row where it is not looked at.
    struct Case {
        const char* name;
        ShopItemType type;
        int nbRewarded;
        bool reward;
        int taps;
        bool unlocked;
        int remaining;
    };
    // A Rewarded item needs one ad whatever its nbRewarded: with 2 set and no reward it still has
    // 1 remaining. A MultiRewarded item counts down by earned rewards: 3 with two watched leaves
    // 1, 3 with two unrewarded stays at 3. With 0 needed, a tap still shows one ad and unlocks.
    const Case cases[] = {
        {"rewarded, reward earned", ShopItemType::Rewarded, 2, true, 1, true, 0},
        {"rewarded, no reward", ShopItemType::Rewarded, 2, false, 1, false, 1},
        {"three ads, two watched", ShopItemType::MultiRewarded, 3, true, 2, false, 1},
        {"three ads, three watched", ShopItemType::MultiRewarded, 3, true, 3, true, 0},
        {"one ad", ShopItemType::MultiRewarded, 1, true, 1, true, 0},
        {"none needed", ShopItemType::MultiRewarded, 0, true, 1, true, -1},
        {"several ads, no reward", ShopItemType::MultiRewarded, 3, false, 2, false, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts in a new run, the first included, so no shop or ad slot is left from the
        // row before.
        Restart();
        // Runs share the data folder: each case has an item of its own.
        const std::string id = "SkinAd" + std::to_string(++n);
        StartShop({{"SkinDefault"}, {id, "Skins", c.type, TownType::Rewarded, c.nbRewarded},
                   {"SkinOther", "Skins", ShopItemType::MultiRewarded, TownType::Rewarded, 3},
                   {"TrailDefault", "Trails"}, {"TagDefault", "Tags"}});
        // Restart emptied the slot, so the fake is put back for each row.
        FakeAds& ads = Ads();
        ads.reward = c.reward;
        // The fake itself outlives the restart, along with its list of ads from the earlier rows.
        ads.shown.clear();
        for (int i = 0; i < c.taps; ++i) Item(id).OnClick();
        EXPECT_EQ(Item(id).IsUnlocked(), c.unlocked);
        // An unlocked MultiRewarded item is left out; only its unlocked state is checked.
        if ((c.type == ShopItemType::MultiRewarded && !c.unlocked) || c.type == ShopItemType::Rewarded) {
            EXPECT_EQ(Item(id).GetRemainingRewardedToUnlock(), c.remaining);
        }
        // Each tap shows exactly one ad, including the taps that earn nothing.
        EXPECT_EQ(ads.shown.size(), static_cast<size_t>(c.taps));
        EXPECT_EQ(ads.shown.front(), "shop_" + id);
        // Each item counts its own ads.
        EXPECT_EQ(Item("SkinOther").GetRemainingRewardedToUnlock(), 3);
        // Unlocked by an ad: no new-item badge.
        EXPECT_FALSE(Item(id).IsNewlyUnlocked());
    }
}

// The page is opened at once and the unlock follows on a timer. Nothing checks that the player
// really followed the page.
TEST_F(ShopTest, ASocialItemOpensItsPageAndUnlocksHalfASecondLaterWithTheBadge) {
    std::vector<std::string> opened;
    // openUrl is static and shared by all items, so the previous function is kept and put back at
    // the end. The replacement captures a local list and must not outlive the test.
    auto keep = ShopItem::openUrl;
    ShopItem::openUrl = [&](const std::string& url) { opened.push_back(url); };
    StartShop({{"SkinDefault"}, {"TrailDefault", "Trails"}, {"TagDefault", "Tags"},
               {"TagFollow", "Tags", ShopItemType::Social}});
    // ItemEntry has no field for the network, so it is set on the item before the tap.
    Item("TagFollow").socialNetwork = Quorim::Tavo::Shop::ShopItemSocialNetwork::Twitter;
    Item("TagFollow").OnClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], ShopItem::SocialPageUrl(Quorim::Tavo::Shop::ShopItemSocialNetwork::Twitter));
    // 18 frames, 0.3 s, is short of the half second. The next 18 bring it to 0.6 s, past it.
    Seconds(0.3);
    EXPECT_FALSE(Item("TagFollow").IsUnlocked());
    Seconds(0.3);
    EXPECT_TRUE(Item("TagFollow").IsUnlocked());
    EXPECT_TRUE(Item("TagFollow").IsNewlyUnlocked());
    ShopItem::openUrl = keep;
}

// A shop closed before the half second is over keeps the social unlock.
TEST_F(ShopTest, ASocialUnlockIsNotLostWhenTheShopCloses) {
    auto keep = ShopItem::openUrl;
    ShopItem::openUrl = [](const std::string&) {};
    StartShop({{"SkinDefault"}, {"TrailDefault", "Trails"}, {"TagDefault", "Tags"},
               {"TagFollow", "Tags", ShopItemType::Social}});
    Item("TagFollow").OnClick();
    // Switching off the shop's object would stop anything timed on it. The delay runs on the
    // executor's own object, so the unlock still arrives.
    shop_->gameObject()->SetActive(false);
    // 36 frames, 0.1 s more than the delay needs.
    Seconds(0.6);
    EXPECT_TRUE(Item("TagFollow").IsUnlocked());
    EXPECT_TRUE(Item("TagFollow").IsNewlyUnlocked());
    ShopItem::openUrl = keep;
}

// Watching an ad for an item ends with whether the ad was shown; the form without an action
// shows none and tells whether the item is unlocked.
TEST_F(ShopTest, WatchingARewardedAdEndsWithTheAdsStatus) {
    StartShop({{"SkinDefault"}, {"SkinAd", "Skins", ShopItemType::Rewarded, TownType::Rewarded, 1},
               {"TrailDefault", "Trails"}, {"TagDefault", "Tags"}});
    FakeAds& ads = Ads();
    // Taken as the module's item, which the WatchRewarded and UnlockItem calls below work with.
    auto& item = static_cast<ShopItem&>(Item("SkinAd"));
    // What counts is that the ad was shown, not that it paid: SUCCESS without a reward is true,
    // and both kinds of failure are false.
    const struct {
        Quorim::AD_STATUS status;
        bool shown;
    } cases[] = {{Quorim::AD_STATUS::SUCCESS, true},
                 {Quorim::AD_STATUS::SUCCESS_REWARD, true},
                 {Quorim::AD_STATUS::FAILURE_DEFINITE, false},
                 {Quorim::AD_STATUS::FAILURE_RETRYABLE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        ads.status = c.status;
        // The action given does nothing, so the four ads leave the item locked; the check on the
        // "menu" form further down relies on that.
        auto watched = item.WatchRewarded([] {});
        // The fake answers without waiting, so the task is complete at once and no pump is needed.
        ASSERT_TRUE(watched.IsCompleted());
        EXPECT_EQ(watched.Result(), c.shown);
    }
    const size_t adsShown = ads.shown.size();
    auto told = item.WatchRewarded(std::string("menu"));
    ASSERT_TRUE(told.IsCompleted());
    EXPECT_FALSE(told.Result());
    // The count is the same as before the call, so the form that takes a string did not reach the
    // ad service.
    EXPECT_EQ(ads.shown.size(), adsShown);
    shop_->UnlockItem(&item, false);
    EXPECT_TRUE(item.WatchRewarded(std::string("menu")).Result());
    // With no ad service in the slot the task must still complete, with false, and not wait for an
    // answer.
    Quorim::NeighbourSlot<Quorim::IAdsService>::Set(nullptr);
    auto none = item.WatchRewarded([] {});
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_FALSE(none.Result());
}

// A coin item is not bought by the tap. The controller passes the id to its listeners once and
// leaves the item locked; unlocking is up to whoever listens.
TEST_F(ShopTest, ANormalLockedTapIsReportedToTheController) {
    StartShop();
    std::vector<std::string> clicked;
    shop_->OnLockedItemClicked.AddListener([&](const std::string& id) { clicked.push_back(id); });
    Item("SkinCoins1").OnClick();
    EXPECT_EQ(clicked, std::vector<std::string>{"SkinCoins1"});
    EXPECT_FALSE(Item("SkinCoins1").IsUnlocked());
}

// The badge belongs to the item's state, not to its cell, so it can be set and counted while there
// is no cell to draw it.
TEST_F(ShopTest, AnUnlockBeforeTheCellsExistKeepsItsBadge) {
    StartShop(Catalogue(), /*withViews=*/false);
    ASSERT_EQ(Item("SkinCoins1").shopItemUi.Get(), nullptr);
    ASSERT_TRUE(shop_->UnlockItem(static_cast<ShopItem*>(&Item("SkinCoins1")), true));
    // The second argument of UnlockItem asked for the badge; unlocks made with false do not set
    // it.
    EXPECT_TRUE(Item("SkinCoins1").IsNewlyUnlocked());
    EXPECT_EQ(shop_->GetNbNewItems(), 1);
    // A preview asked at size zero without a cell is made at the smallest size, not from the cell.
    auto preview = Item("SkinCoins1").GetRenderer({0, 0}, false);
    ASSERT_NE(preview, nullptr);
    // A requested size of zero becomes 1, as a texture needs at least one pixel.
    EXPECT_EQ(preview->renderTexture->width, 1);
    shop_->ResetNewItems();
    EXPECT_EQ(shop_->GetNbNewItems(), 0);
}

TEST_F(ShopTest, TheShopReportsUnlocksAndSelections) {
    StartShop();
    std::vector<std::string> notified;
    auto listener = std::make_shared<ListenerRef>();
    // One listener takes both notifications. The name is captured by value, so each recorded line
    // keeps the name it was subscribed under, while the list is shared by reference.
    for (const char* name : {ShopController::SHOP_ITEM_SELECTED_NOTIFICATION, ShopController::SHOP_ITEM_UNLOCKED_NOTIFICATION})
        EventDispatcher::Listen<std::string>(listener, name, [&notified, name](std::string id) {
            notified.push_back(std::string(name) + " " + id);
        });
    std::vector<std::string> unlockedEvents;
    shop_->OnItemUnlocked.AddListener([&](const std::string& id) { unlockedEvents.push_back(id); });
    // Drops what was recorded while the shop started, so the list checked below holds only the
    // calls that follow.
    events_.clear();

    ASSERT_TRUE(shop_->UnlockItem(std::string("SkinCoins1"), false));
    ASSERT_TRUE(shop_->SelectItem(std::string("SkinCoins1")));
    // The order is part of the check: the unlock is announced before the selection.
    EXPECT_EQ(notified, (std::vector<std::string>{"Tavo-ShopItemUnlockedNotification SkinCoins1",
                                                  "Tavo-ShopItemSelectedNotification SkinCoins1"}));
    EXPECT_EQ(unlockedEvents, std::vector<std::string>{"SkinCoins1"});
    // Only the unlock is an analytics event. The selection shows up as the "shop_item" property
    // instead.
    EXPECT_EQ(Events(), std::vector<std::string>{"shop_unlocked_item:SkinCoins1"});
    // Three selected defaults plus the new unlock; the text on the screen shows the same 4 of 9.
    EXPECT_EQ(Property("nb_items_unlocked"), "4");
    EXPECT_EQ(Property("shop_item"), "SkinCoins1");
    EXPECT_EQ(screen_->NbItemsUnlockedText->text, "4/9");

    // Unlocking it again reports success and nothing else.
    events_.clear();
    EXPECT_TRUE(shop_->UnlockItem(std::string("SkinCoins1"), false));
    // An item already unlocked sends no second event, so repeated calls do not inflate the
    // figures.
    EXPECT_TRUE(Events().empty());
}

// Both queries answer with the first match in catalogue order, so one unlock moves an item from
// one answer to the other.
TEST_F(ShopTest, TheGameShopAnswersByTownAndCategory) {
    SubShopController& shop = StartShop();
    EXPECT_EQ(shop.GetLockedShopItemByTownAndCategory(TownType::Coins, "Skins"), &Item("SkinCoins1"));
    // Null when nothing matches: the only unlocked skin is the default, whose town type is not
    // Coins.
    EXPECT_EQ(shop.GetAvailableShopItemByTownAndCategory(TownType::Coins, "Skins"), nullptr);
    shop.UnlockItem(static_cast<ShopItem*>(&Item("SkinCoins1")), false);
    EXPECT_EQ(shop.GetAvailableShopItemByTownAndCategory(TownType::Coins, "Skins"), &Item("SkinCoins1"));
    // With SkinCoins1 unlocked, the next coin skin in the catalogue becomes the first locked one.
    EXPECT_EQ(shop.GetLockedShopItemByTownAndCategory(TownType::Coins, "Skins"), &Item("SkinCoins2"));
    EXPECT_EQ(shop.GetAllSubShopItem().size(), 9u);
    // The neighbour's unlock, as the daily race calls it.
    EXPECT_TRUE(Quorim::SubShop()->UnlockItem(&Item("TagCoins1"), false));
    EXPECT_TRUE(Item("TagCoins1").IsUnlocked());
    // A null item is refused with false, so a caller can pass on the result of a query that found
    // nothing.
    EXPECT_FALSE(Quorim::SubShop()->UnlockItem(nullptr, false));
}

}  // namespace
}  // namespace shoptests
