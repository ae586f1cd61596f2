/*
 * Plays a shop visit as a state machine that advances by one Step per menu frame. The phases run
 * from Idle through Opening, Buying and Closing to Returning, and Finish brings the driver back to
 * Idle. A tap takes two frames: one phase presses the widget and a later Step releases it. The
 * frame counter restarts at each change of phase and bounds the waits. Selections are collected by
 * a listener while the visit runs and printed only at fixed points, so that they follow the
 * purchase line.
 */
#include "app/shop_driver.h"

#include "game/race/controller/game_controller.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/world.h"
#include "shop/game/sub_shop_controller.h"
#include "shop/random/unlock_random_item_button.h"

namespace Quorim {

namespace {

// Frames a step may take before the visit is given up (the menu goes on to the race).
constexpr int kStepFrames = 600;

SubUnlockRandomCoinsItemButton* CoinButton() {
    return engine::World::Require().FindObjectOfType<SubUnlockRandomCoinsItemButton>(true);
}

// Finds the root object by name, then walks the path below it. Gives null when the root, the path
// or the button component is missing, so callers test one pointer.
engine::Button* ButtonAt(const std::string& root, const std::string& path) {
    engine::GameObject* top = engine::World::Require().FindByName(root);
    engine::Transform* t = top ? top->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

engine::GameObject* Screen(SubShopController* shop) { return shop ? shop->shopViewCanvas() : nullptr; }

// The price of the next coin unlock in a category, when the wallet holds it and an item is left.
int AffordablePrice(SubShopController& shop, const UnlockRandomCoinItemButton& button, const std::string& category,
                    int coins) {
    // Unlocked items are counted because their number is the index of the next price. With Costs
    // 100, 200, 300, one item unlocked and 250 coins, the price is 200 and it is affordable; with
    // 150 coins the result is -1.
    int unlocked = 0, locked = 0;
    for (SubShopItem* item : shop.GetAllSubShopItems()) {
        if (item->townType() != TownType::Coins || item->categoryName() != category) continue;
        if (item->IsUnlocked())
            ++unlocked;
        else if (item->shopItemUi.Get())
            ++locked;
    }
    // Nothing left to win, or more unlocks than listed prices: -1 here also keeps the index below
    // in range.
    if (locked == 0 || unlocked >= static_cast<int>(button.Costs.size())) return -1;
    const int price = button.Costs[static_cast<size_t>(unlocked)];
    return price <= coins ? price : -1;
}

}  // namespace

bool ShopVisitDriver::Start() {
    SubShopController* shop = SubShopController::Instance();
    SubUnlockRandomCoinsItemButton* button = CoinButton();
    CoinsController* wallet = CoinsController::Instance();
    engine::Button* open = ButtonAt("Canvas", "Menu/Shop/ShopButton");
    // All parts are checked before anything is pressed, so a false result leaves no tap, listener
    // or phase behind.
    if (!shop || !button || !wallet || !open || !Screen(shop) || !WidgetTap::PointOn(open)) return false;
    std::string category;
    // The first category with an affordable unlock wins, in the shop's own order.
    for (const auto& c : shop->Tavo::Shop::ShopController::categories)
        if (AffordablePrice(*shop, *button, c.name, wallet->GetCurrentCoins()) >= 0) {
            category = c.name;
            break;
        }
    if (category.empty()) return false;
    if (!tap_.Down(open)) return false;
    // Set only once the press has worked; a Start that failed earlier can be tried again on the
    // next menu frame. It stays set until RaceEnded, which limits a menu stay to one purchase
    // visit.
    visited_ = true;
    // Taken before the purchase, as the amount paid is worked out later from the difference.
    coinsBefore_ = wallet->GetCurrentCoins();
    // Selections are told after the purchase they follow.
    listener_ = shop->OnItemSelected.AddListener([this](const std::string& id) { selected_.push_back(id); });
    category_ = category;
    phase_ = Phase::Opening;
    frames_ = 0;
    return true;
}

void ShopVisitDriver::TellSelections() {
    for (const std::string& id : selected_) out_ << "shop: selected " << id << "\n";
    selected_.clear();
    out_.flush();
}

void ShopVisitDriver::Finish() {
    // Pending selections are printed before the listener goes, so none is lost when a visit is cut
    // short.
    TellSelections();
    tap_.Up();
    // The listener handle is 0 when the visit only closed a shop opened elsewhere, and then there
    // is nothing to remove.
    if (SubShopController* shop = SubShopController::Instance(); shop && listener_) shop->OnItemSelected.RemoveListener(listener_);
    listener_ = 0;
    phase_ = Phase::Idle;
}

bool ShopVisitDriver::Step() {
    SubShopController* shop = SubShopController::Instance();
    GameController* game = GameController::Instance();
    // Both objects are looked up anew on each frame; if either is gone, the visit ends here and
    // the menu is released.
    if (!shop || !game) {
        Finish();
        return false;
    }
    ++frames_;
    switch (phase_) {
        case Phase::Idle: {
            // A shop another screen opened (the chest room shows what it gave): closed again.
            engine::GameObject* screen = Screen(shop);
            if (screen && screen->activeInHierarchy()) {
                engine::Button* close = ButtonAt("Canvas", "ShopScreen/CloseButton");
                // The button is tried first and CloseShop is the fallback. Closing releases the
                // press on the next frame.
                if (!close || !tap_.Down(close)) shop->CloseShop();
                phase_ = Phase::Closing;
                frames_ = 0;
                return true;
            }
            return !visited_ && Start();
        }
        case Phase::Opening: {
            tap_.Up();
            engine::GameObject* screen = Screen(shop);
            // The screen must be active and more than 30 frames must have passed since the press
            // before the category is shown.
            if (screen && screen->activeInHierarchy() && frames_ > 30) {
                shop->ShowCategory(category_);
                phase_ = Phase::Buying;
                frames_ = 0;
                clicked_ = false;
                sawLottery_ = false;
            } else if (frames_ > kStepFrames) {
                Finish();
                return false;
            }
            return true;
        }
        case Phase::Buying: {
            SubUnlockRandomCoinsItemButton* button = CoinButton();
            // Leaves the switch for the Finish at the end of the method. A shop still open is then
            // picked up by the Idle branch of a later Step.
            if (!button) break;
            if (!clicked_) {
                // The first frame presses and the next one releases. Only the release sets
                // clicked_, and from then on this block is skipped.
                if (tap_.IsDown()) {
                    tap_.Up();
                    clicked_ = true;
                } else if (!tap_.Down(button)) {
                    frames_ = kStepFrames;  // the button cannot be reached: close the shop
                }
                // A press that failed has put the counter at its limit, so control falls through
                // both waits below and reaches the closing code in this same frame.
                if (frames_ < kStepFrames) return true;
            }
            sawLottery_ = sawLottery_ || button->IsRunning();
            if (button->IsRunning() && frames_ < kStepFrames) return true;
            // The lottery may start some frames after the click. If none has been seen by frame 30
            // of this phase, the visit goes on to close the shop.
            if (!sawLottery_ && frames_ < 30) return true;
            CoinsController* wallet = CoinsController::Instance();
            // With 500 coins before and 300 now, 200 were paid. Without a wallet the difference is
            // 0.
            const int paid = coinsBefore_ - (wallet ? wallet->GetCurrentCoins() : coinsBefore_);
            // LastUnlocked alone does not prove a purchase in this visit, so a lottery must have
            // been seen as well.
            if (Tavo::Shop::ShopItemUI* won = button->LastUnlocked(); won && sawLottery_) {
                out_ << "shop: bought " << won->linkedItemId << " for " << paid << "\n";
                out_.flush();
                ++purchases_;
            }
            TellSelections();
            engine::Button* close = ButtonAt("Canvas", "ShopScreen/CloseButton");
            if (!close || !tap_.Down(close)) shop->CloseShop();
            phase_ = Phase::Closing;
            frames_ = 0;
            return true;
        }
        case Phase::Closing: {
            tap_.Up();
            engine::GameObject* screen = Screen(shop);
            if (!screen || !screen->activeInHierarchy()) {
                phase_ = Phase::Returning;
                frames_ = 0;
            } else if (frames_ > kStepFrames) {
                // The phase does not end on a timeout: CloseShop is repeated on each frame until
                // the screen is inactive.
                shop->CloseShop();
            }
            return true;
        }
        case Phase::Returning:
            // The menu must be settled for more than 10 frames before it is handed back, unless
            // the limit of 600 frames runs out first.
            if ((game->IsInMenu() && !game->IsReturningToMenu() && frames_ > 10) || frames_ > kStepFrames) {
                Finish();
                return false;
            }
            return true;
    }
    Finish();
    return false;
}

void CloseShopOverMenu(const std::function<void()>& stepFrame) {
    SubShopController* shop = SubShopController::Instance();
    engine::GameObject* screen = Screen(shop);
    // Screen gives null for a missing shop, so this return also protects the use of shop below.
    if (!screen || !screen->activeInHierarchy()) return;
    engine::Button* close = ButtonAt("Canvas", "ShopScreen/CloseButton");
    if (!close || !WidgetTap::Tap(close, stepFrame)) shop->CloseShop();
    // A frame may destroy the screen, so it is tested for life before its state is read.
    for (int i = 0; i < kStepFrames && engine::Object::IsAlive(screen) && screen->activeInHierarchy(); ++i) stepFrame();
}

}  // namespace Quorim
