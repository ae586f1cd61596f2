/*
 * Checks the coin balance, its saved copy in the store, and the two views that depend on it: a
 * text counter and a retry button. Each test makes its wallet with NewWallet, mostly after
 * StartStore, because a wallet takes over the saved balance when it is created. Coins then move
 * through AddCoins or a purchase, and the tests compare the balance in memory with the one
 * Stored() reads back. Counters waiting for a wallet, and the button's animator, advance with
 * stepped frames, so the frame calls are part of what is tested.
 */
#include <climits>

#include "game/wallet/coin_button_quick_fix.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scriptable_object.h"
#include "game/wallet/currency_counter_behaviour.h"
#include "game_fixture.h"
#include "platform/engine/ui/text.h"

namespace gametests {
namespace {

using Quorim::CoinsController;
using Quorim::CurrencyCounterBehaviour;

class WalletTest : public GameTest {
protected:
    CoinsController& NewWallet() { return *world().CreateGameObject("Wallet")->AddComponent<CoinsController>(); }
    // The fallback -12345 equals no balance expected in these tests, so a key that was never
    // written cannot pass for a saved 0.
    int Stored() { return store_->GetInt(CoinsController::SAVE_CURRENT_COINS_KEY, -12345); }

    struct Counter {
        CurrencyCounterBehaviour* counter;
        engine::Text* text;
    };
    Counter NewCounter() {
        engine::GameObject* g = world().CreateGameObject("Counter");
        auto* text = g->AddComponent<engine::Text>();
        // The object is inactive while the counter is added, so counterText is already set when
        // activation first lets the counter run.
        g->SetActive(false);
        auto* counter = g->AddComponent<CurrencyCounterBehaviour>();
        counter->counterText = text;
        g->SetActive(true);
        return {counter, text};
    }
};

TEST_F(WalletTest, BuyingSpendsThePriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int balance, price;
        bool bought;
        int after;
    };
    // The price may equal the balance: 500 for 500 is bought and leaves 0, while 499 is refused
    // and stays whole. A price of 0 succeeds even with an empty wallet.
    const Case cases[] = {{500, 500, true, 0}, {499, 500, false, 499}, {1200, 500, true, 700}, {0, 0, true, 0}};
    StartStore();
    CoinsController& wallet = NewWallet();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " for " << c.price);
        // One wallet serves all the cases, so the difference brings it to the wanted balance. The
        // second case leaves 499, so the third adds 701 to reach 1200.
        wallet.AddCoins(c.balance - wallet.GetCurrentCoins());
        EXPECT_EQ(wallet.BuyCoins(c.price, "daily try"), c.bought);
        EXPECT_EQ(wallet.GetCurrentCoins(), c.after);
        EXPECT_EQ(Stored(), c.after);
    }
}

TEST_F(WalletTest, DailyTryUsesItsPrice) {
    StartStore();
    CoinsController& wallet = NewWallet();
    EXPECT_EQ(wallet.GetDailyPrice(), 500);
    wallet.AddCoins(499);
    EXPECT_FALSE(wallet.IsEnoughToBuyDailyTry());
    // One coin short of 500: the refused purchase must leave the 499 untouched rather than take
    // what is there.
    wallet.BuyDailyTry();
    EXPECT_EQ(wallet.GetCurrentCoins(), 499);
    wallet.AddCoins(1);
    EXPECT_TRUE(wallet.IsEnoughToBuyDailyTry());
    wallet.BuyDailyTry();
    EXPECT_EQ(wallet.GetCurrentCoins(), 0);
}

TEST_F(WalletTest, AddingIsSignedUncheckedAndSaturatesInsteadOfWrapping) {
    StartStore();
    CoinsController& wallet = NewWallet();
    wallet.AddCoins(200);
    // 200 - 300 gives -100: a negative amount is neither refused nor stopped at zero, and the debt
    // is saved too.
    wallet.AddCoins(-300);
    EXPECT_EQ(wallet.GetCurrentCoins(), -100);
    EXPECT_EQ(Stored(), -100);
    // Starting from -100 this lands 100 below INT_MAX, and the debug grant then pushes past the
    // limit.
    wallet.AddCoins(INT_MAX);
    wallet.DebugAddLotOfCoins();
    EXPECT_EQ(wallet.GetCurrentCoins(), INT_MAX);
    // The first addition gives INT_MAX + INT_MIN = -1; the second would fall below the int range
    // and has to stop at INT_MIN.
    wallet.AddCoins(INT_MIN);
    wallet.AddCoins(INT_MIN);
    EXPECT_EQ(wallet.GetCurrentCoins(), INT_MIN);
    EXPECT_EQ(Stored(), INT_MIN);
}

TEST_F(WalletTest, BalanceSurvivesARestartAndInitReadsItAgain) {
    StartStore();
    NewWallet().AddCoins(750);
    RestartStore();
    CoinsController& wallet = NewWallet();
    EXPECT_EQ(CoinsController::Instance(), &wallet);
    EXPECT_EQ(wallet.GetCurrentCoins(), 750);
    // Another writer (the save converter) changed the key: Init re-reads it.
    store_->SetInt(CoinsController::SAVE_CURRENT_COINS_KEY, 42);
    wallet.Init();
    EXPECT_EQ(wallet.GetCurrentCoins(), 42);
}

TEST_F(WalletTest, OnlyTheFirstWalletIsTheInstance) {
    StartStore();
    CoinsController& first = NewWallet();
    first.AddCoins(10);
    // A second wallet that read the store would show 99, so the 0 expected below tells a skipped
    // Init from one that ran.
    store_->SetInt(CoinsController::SAVE_CURRENT_COINS_KEY, 99);
    CoinsController& second = NewWallet();
    EXPECT_EQ(CoinsController::Instance(), &first);
    EXPECT_EQ(second.GetCurrentCoins(), 0);  // it did not run Init
}

TEST_F(WalletTest, WithoutAStoreTheBalanceStaysInMemory) {
    CoinsController& wallet = NewWallet();
    wallet.AddCoins(30);
    EXPECT_TRUE(wallet.BuyCoins(20, "skip daily"));
    EXPECT_EQ(wallet.GetCurrentCoins(), 10);
    // A store registered later is used from the next change on.
    StartStore();
    // The 15 is the whole balance, 10 + 5: the coins gained before the store existed are written
    // along with the new ones.
    wallet.AddCoins(5);
    EXPECT_EQ(Stored(), 15);
}

TEST_F(WalletTest, CounterEnabledBeforeTheWalletShowsTheBalanceWithin100Ms) {
    StartStore();
    store_->SetInt(CoinsController::SAVE_CURRENT_COINS_KEY, 320);
    Counter c = NewCounter();
    Frames(10, 0.05);  // no wallet: the counter keeps checking
    EXPECT_EQ(c.text->text, "");
    CoinsController& wallet = NewWallet();
    // Two steps of 0.05 s make up the 100 ms within which a waiting counter has to find the new
    // wallet.
    Frame(0.05);
    Frame(0.05);
    EXPECT_EQ(c.text->text, "320");
    EXPECT_EQ(wallet.CounterCount(), 1u);
    wallet.AddCoins(-20);
    EXPECT_EQ(c.text->text, "300");
    // A changed text asks for a layout rebuild that is left to the next frame, hence pending now
    // and done after Frame().
    EXPECT_TRUE(c.counter->rebuildLayoutPending());
    Frame();
    EXPECT_FALSE(c.counter->rebuildLayoutPending());
}

TEST_F(WalletTest, CountersRegisterOnceAndLeaveWhenDisabled) {
    StartStore();
    CoinsController& wallet = NewWallet();
    Counter a = NewCounter();
    Counter b = NewCounter();
    EXPECT_EQ(wallet.CounterCount(), 2u);  // the wallet existed: registered at once
    // Adding a counter that is already registered must not list it twice.
    wallet.AddCounter(a.counter);
    EXPECT_EQ(wallet.CounterCount(), 2u);
    b.counter->set_enabled(false);
    EXPECT_EQ(wallet.CounterCount(), 1u);
    wallet.AddCoins(7);
    EXPECT_EQ(a.text->text, "7");
    // The disabled counter keeps the 0 it showed on registering, as the later change no longer
    // reaches it.
    EXPECT_EQ(b.text->text, "0");
}

TEST_F(WalletTest, CounterDisabledWhileWaitingNeverRegisters) {
    StartStore();
    Counter c = NewCounter();
    Frame(0.05);
    c.counter->set_enabled(false);
    CoinsController& wallet = NewWallet();
    // These 0.25 s exceed the 100 ms check, so a wait that outlived the disabling would have
    // registered the counter by now.
    Frames(5, 0.05);
    EXPECT_EQ(wallet.CounterCount(), 0u);
    EXPECT_EQ(c.text->text, "");
}

TEST_F(WalletTest, RetryButtonGreysOutWhenTheDailyTryIsUnaffordable) {
    // States "Normal" and "Disabled", each reached by its trigger.
    auto controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    for (const char* name : {"Start", "Normal", "Disabled"}) {
        engine::AnimatorState state;
        state.name = name;
        controller->states.push_back(state);
        // "Start" gets no trigger and is expected by neither case, so a button that fires nothing
        // fails both.
        if (state.name == "Start") continue;
        engine::AnimatorControllerParameter trigger;
        trigger.name = name;
        trigger.type = engine::AnimatorControllerParameterType::Trigger;
        controller->parameters.push_back(trigger);
        engine::AnimatorStateTransition transition;
        transition.to = name;
        engine::AnimatorCondition condition;
        condition.parameter = name;
        transition.conditions.push_back(condition);
        controller->transitions.push_back(transition);
    }
    StartStore();
    CoinsController& wallet = NewWallet();
    struct Case {
        int balance;
        const char* state;
    };
    const Case cases[] = {{499, "Disabled"}, {500, "Normal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        wallet.AddCoins(c.balance - wallet.GetCurrentCoins());
        engine::GameObject* button = world().CreateGameObject("Retry");
        // Inactive until the controller is assigned, so the button's component finds an animator
        // that can already take its trigger. The balance is set before that too, and each case
        // gets a new button.
        button->SetActive(false);
        auto* animator = button->AddComponent<engine::Animator>();
        animator->set_runtimeAnimatorController(controller.get());
        button->AddComponent<Quorim::CoinButtonQuickFix>();  // finds the animator of its object
        button->SetActive(true);
        Frame();
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(c.state));
    }
}

}  // namespace
}  // namespace gametests
