// The random-unlock buttons: the lottery over a seeded generator, the coin button's price and
// payment, and the rewarded button.
#include "shop_fixture.h"

#include "platform/engine/ui/selectable.h"
#include "shop/random/unlock_random_item_button.h"

namespace shoptests {
namespace {

using Quorim::SubUnlockRandomCoinsItemButton;
using Quorim::SubUnlockRandomRewardedItemButton;
using Quorim::Tavo::Shop::ShopItemUI;
using Quorim::UnlockRandomItemButton;

class RandomUnlockTest : public ShopTest {
protected:
    template <class T>
    T& NewButton(const std::string& name) {
        // The button gets a parent of its own because it hides its whole row, through the parent,
        // when nothing is left to win. Placed directly under the screen, it would hide the screen.
        engine::GameObject* parent = world().CreateGameObject(name, screen_->transform());
        engine::GameObject* g = world().CreateGameObject(name + "Button", parent->transform());
        // The components are added while the object is inactive, so that whatever T does on
        // activation finds its Image and Button already there.
        g->SetActive(false);
        g->AddComponent<engine::Image>();
        g->AddComponent<engine::Button>();
        T* button = g->AddComponent<T>();
        g->SetActive(true);
        return *button;
    }
    SubUnlockRandomCoinsItemButton& CoinButton() {
        auto& button = NewButton<SubUnlockRandomCoinsItemButton>("Coins");
        // The price is picked by how many coin items of the shown category are unlocked: none
        // gives 100, one gives 200. Costs and priceText are set after activation, so
        // UpdateButtonState has to run again to show the price.
        button.Costs = {100, 200, 300};
        engine::GameObject* price = world().CreateGameObject("Price", button.transform());
        button.priceText = price->AddComponent<engine::Text>();
        button.UpdateButtonState();
        return button;
    }
    int UnlockedOf(const std::vector<std::string>& ids) {
        int n = 0;
        for (const auto& id : ids) n += Item(id).IsUnlocked() ? 1 : 0;
        return n;
    }
    // The ids highlighted, each time the highlight moves, while the lottery runs.
    std::vector<std::string> RunLottery(UnlockRandomItemButton& button) {
        std::vector<std::string> hops;
        // The limit of 400 frames ends a lottery that never stops. Reaching it is not reported
        // here, so callers check LastUnlocked or the items afterwards.
        for (int f = 0; f < 400; ++f) {
            Frame();
            // A highlight that stays on one cell for several frames gives one entry, since an id
            // equal to the last one is skipped. The cells are read before IsRunning, so a
            // highlight set in the final frame is still recorded.
            for (const auto& item : items_)
                if (ShopItemUI* cell = item->shopItemUi.Get();
                    cell && cell->randomUnlockAnimationIndicator && cell->randomUnlockAnimationIndicator->activeSelf() &&
                    (hops.empty() || hops.back() != cell->linkedItemId))
                    hops.push_back(cell->linkedItemId);
            if (!button.IsRunning()) break;
        }
        return hops;
    }
    const std::vector<std::string> coinSkins_{"SkinCoins1", "SkinCoins2", "SkinCoins3"};
};

TEST_F(RandomUnlockTest, TheCoinButtonTakesThePriceAndUnlocksAndSelectsACoinItem) {
    engine::Random::InitState(7);
    StartShop();
    Quorim::CoinsController& wallet = Wallet(250);
    OpenShop();
    auto& button = CoinButton();
    EXPECT_EQ(button.priceText->text, "100");
    // The price leaves the wallet on the tap, before the lottery has a winner: 250 - 100 = 150.
    // The button is locked meanwhile, so a second tap cannot pay again during the run.
    button.Onclick();
    EXPECT_EQ(wallet.GetCurrentCoins(), 150);
    EXPECT_FALSE(button._button->interactable);
    RunLottery(button);
    // Any of the three skins may win, so the test counts the unlocked ones and asks the button
    // which it was.
    ASSERT_EQ(UnlockedOf(coinSkins_), 1);
    ASSERT_NE(button.LastUnlocked(), nullptr);
    EXPECT_EQ(shop_->GetSelectedItem("Skins")->id(), button.LastUnlocked()->linkedItemId);
    // The next unlock costs the next price.
    EXPECT_EQ(button.priceText->text, "200");
    EXPECT_TRUE(button._button->interactable);
}

TEST_F(RandomUnlockTest, WithoutEnoughCoinsNothingIsTakenOrUnlocked) {
    StartShop();
    // One coin below the first price of 100, the closest amount that must still be refused.
    Quorim::CoinsController& wallet = Wallet(99);
    OpenShop();
    auto& button = CoinButton();
    button.Onclick();
    // This is long enough for a wrongly started lottery to show itself by unlocking something.
    Seconds(4);
    EXPECT_EQ(wallet.GetCurrentCoins(), 99);
    EXPECT_EQ(UnlockedOf(coinSkins_), 0);
}

TEST_F(RandomUnlockTest, CoinsAreTakenOnlyWhenAnItemCanBeWonAtTheShownCategorysPrice) {
    StartShop();
    Quorim::CoinsController& wallet = Wallet(1000);
    OpenShop();
    // The skins are unlocked before the button exists, so its first state update already finds no
    // candidate.
    for (const auto& id : coinSkins_) shop_->UnlockItem(static_cast<Quorim::Tavo::Shop::ShopItem*>(&Item(id)), false);
    auto& button = CoinButton();
    // Every coin skin owned: the button's row is hidden and a tap takes nothing.
    EXPECT_FALSE(button.transform()->parent()->gameObject()->activeSelf());
    // Onclick is called directly, past the hidden row, so the refusal has to come from Onclick
    // itself.
    button.Onclick();
    Seconds(4);
    EXPECT_EQ(wallet.GetCurrentCoins(), 1000);
    // The trails have their own count: the first price again.
    shop_->ShowCategory("Trails");
    button.transform()->parent()->gameObject()->SetActive(true);
    button.Onclick();
    // 1000 - 100 = 900: the three owned skins do not count for the trails. If they did, the price
    // index would be 3, past the end of the three Costs.
    EXPECT_EQ(wallet.GetCurrentCoins(), 900);
    RunLottery(button);
    EXPECT_TRUE(Item("TrailCoins1").IsUnlocked());
}

TEST_F(RandomUnlockTest, TheLotteryNeverUnlocksTheLastHighlightAndReplaysWithTheSameSeed) {
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> won;
    for (int run = 0; run < 2; ++run) {
        Restart();
        // The seed is set after Restart and before the shop starts, so both runs draw from the
        // same point of the sequence.
        engine::Random::InitState(42);
        StartShop({{"SkinDefault"}, {"SkinCoins1", "Skins", ShopItemType::Normal, TownType::Coins},
                   {"SkinCoins2", "Skins", ShopItemType::Normal, TownType::Coins},
                   {"TrailDefault", "Trails"}, {"TagDefault", "Tags"}});
        // Runs share the folder: start each with both coin skins locked.
        for (const char* id : {"SkinCoins1", "SkinCoins2"}) Item(id).Lock();
        Wallet(100);
        OpenShop();
        auto& button = CoinButton();
        button.Onclick();
        const auto hops = RunLottery(button);
        ASSERT_EQ(hops.size(), 17u);  // two candidates: each hop moves to the other one
        for (size_t i = 1; i < hops.size(); ++i) EXPECT_NE(hops[i], hops[i - 1]);
        ASSERT_NE(button.LastUnlocked(), nullptr);
        // The winner is drawn apart from the last highlight. With candidates A and B, 17
        // alternating hops that start on A also end on A, and B is unlocked.
        EXPECT_NE(button.LastUnlocked()->linkedItemId, hops.back());
        runs.push_back(hops);
        won.push_back(button.LastUnlocked()->linkedItemId);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(won[0], won[1]);
}

TEST_F(RandomUnlockTest, OneCandidateOrNoStepsStillUnlock) {
    // The last field is the expected outcome, not a setting: whether the unlocked skin ends up
    // selected. A lone candidate is selected even without auto-select, while with two candidates
    // and no steps autoSelect decides.
    struct Case {
        const char* name;
        int nbRepeat;
        bool autoSelect;
        bool selected;
    };
    const Case cases[] = {{"one candidate, no auto-select", 17, false, true}, {"no steps", 0, true, true},
                          {"no steps, no auto-select", 0, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Saved unlocks outlive Restart, so each case uses new ids. The increment is complete
        // before b is initialised, so the first case gets SkinA1 and SkinB1.
        const std::string a = "SkinA" + std::to_string(++n), b = "SkinB" + std::to_string(n);
        std::vector<ItemEntry> catalogue{{"SkinDefault"}, {a, "Skins", ShopItemType::Normal, TownType::Coins},
                                        {"TrailDefault", "Trails"}, {"TagDefault", "Tags"}};
        // The cases without steps get a second candidate, which keeps them apart from the
        // lone-candidate case.
        if (c.nbRepeat == 0) catalogue.push_back({b, "Skins", ShopItemType::Normal, TownType::Coins});
        StartShop(catalogue);
        Wallet(100);
        OpenShop();
        auto& button = CoinButton();
        button.nbRepeat = c.nbRepeat;
        button.autoSelectItem = c.autoSelect;
        button.Onclick();
        Seconds(0.3);
        EXPECT_EQ(button.LastUnlocked(), nullptr);  // the first wait is startDelay
        RunLottery(button);
        ASSERT_NE(button.LastUnlocked(), nullptr);
        // Both sides are yes-or-no values: whether the winner is the selected skin has to match
        // the expectation of the case.
        EXPECT_EQ(shop_->GetSelectedItem("Skins")->id() == button.LastUnlocked()->linkedItemId, c.selected);
    }
}

TEST_F(RandomUnlockTest, TheRewardedButtonUnlocksOnlyWithARewardAndOnlyWhenThePageHasACandidate) {
    StartShop({{"SkinDefault"}, {"SkinRewarded1", "Skins", ShopItemType::Rewarded, TownType::Rewarded},
               {"SkinRewarded2", "Skins", ShopItemType::Rewarded, TownType::Rewarded, 2, /*page=*/1},
               {"TrailDefault", "Trails"}, {"TagDefault", "Tags"}});
    FakeAds& ads = Ads();
    OpenShop();
    auto& button = NewButton<SubUnlockRandomRewardedItemButton>("Rewarded");
    // The button follows the readiness of the ads frame by frame, so each change of ads.ready
    // needs a frame before interactable is read.
    Frame();
    EXPECT_TRUE(button._button->interactable);
    ads.ready = false;
    Frame();
    EXPECT_FALSE(button._button->interactable);
    ads.ready = true;

    // The ad is shown but ends without a reward, so the list of shown ads grows while the skin
    // stays locked.
    ads.reward = false;
    button.Onclick();
    Seconds(4);
    EXPECT_EQ(ads.shown, std::vector<std::string>{"shop random rewarded item"});
    EXPECT_FALSE(Item("SkinRewarded1").IsUnlocked());

    ads.reward = true;
    button.Onclick();
    RunLottery(button);
    EXPECT_TRUE(Item("SkinRewarded1").IsUnlocked());
    // The other rewarded skin is on another page: this page has nothing left to win.
    Frame();
    EXPECT_FALSE(button._button->interactable);
    button.Onclick();
    // Two ads from the two earlier taps: the third tap must not show one, because the player would
    // watch it with nothing to win.
    EXPECT_EQ(ads.shown.size(), 2u);
    EXPECT_FALSE(Item("SkinRewarded2").IsUnlocked());
}

}  // namespace
}  // namespace shoptests
