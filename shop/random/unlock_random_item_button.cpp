/*
 * Runs the random unlock from click to result. A click collects the locked cells, RunLottery
 * starts UnlockRandomAnimation as a coroutine, and that coroutine moves the highlight, unlocks one
 * cell, clears running_, refreshes the button and calls the completion callback last. The coin
 * button pays before the lottery and settles a run without a win in that callback; the rewarded
 * button starts the same lottery from the ad's reward callback. running_ and lastUnlocked_ carry
 * the state between these steps, so the order in which they are set matters.
 */
#include "shop/random/unlock_random_item_button.h"

#include <algorithm>
#include <climits>

#include "foundation/random_choice.h"
#include "game/neighbours/ads_service.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/random.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/paged_scroll_snap.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "shop/game/sub_shop_controller.h"

namespace Quorim {

using Tavo::Shop::ShopItemUI;

namespace {

int CurrentPageIndex(Tavo::Shop::ShopController& controller) {
    engine::PagedScrollSnap* view = controller.GetCurrentScrollView();
    return view ? view->CurrentPage() : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The module's button

void UnlockRandomItemButton::OnEnable() {
    if (!_button) _button = GetComponent<engine::Button>();
    UpdateButtonState();
}

void UnlockRandomItemButton::SetInteractable(bool on) {
    if (_button) _button->interactable = on;
}

void UnlockRandomItemButton::UpdateButtonState() { SetInteractable(!GetUnlockableItems().empty()); }

// An item whose view is gone contributes nothing, and without a live shop controller the list is
// empty. Page 0 is assumed when there is no scroll view.
UnlockRandomItemButton::Cells UnlockRandomItemButton::GetUnlockableItems() {
    Cells out;
    auto* controller = Tavo::Shop::ShopController::Live();
    if (!controller) return out;
    const int page = CurrentPageIndex(*controller);
    for (const auto& item : controller->items)
        if (item && !item->IsUnlocked() && item->pageIndex == page)
            if (ShopItemUI* cell = item->shopItemUi.Get()) out.push_back(cell);
    return out;
}

void UnlockRandomItemButton::Onclick() {
    Cells candidates = GetUnlockableItems();
    if (candidates.empty()) return;
    SetInteractable(false);
    RunLottery(std::move(candidates), nullptr);
}

// Clearing lastUnlocked_ before the start keeps an earlier win from being read as this run's
// result. On an inactive object nothing starts and both fields keep their values.
void UnlockRandomItemButton::RunLottery(Cells candidates, std::function<void()> onFinished) {
    if (!gameObject()->activeInHierarchy()) return;
    running_ = true;
    lastUnlocked_ = nullptr;
    StartCoroutine(UnlockRandomAnimation(std::move(candidates), std::move(onFinished)));
}

// Removes last from a copy, shuffles the rest and takes the front: from {A, B, C} with last B, the
// pick comes from {A, C}. A list of one returns its cell even when that is last, so after the
// erase at least one cell remains and front() is valid. A null last removes nothing.
ShopItemUI* UnlockRandomItemButton::GetNextRandom(const Cells& candidates, ShopItemUI* last) {
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates.front();
    Cells copy = candidates;
    if (auto it = std::find(copy.begin(), copy.end(), last); it != copy.end()) copy.erase(it);
    // A fresh generator for each pick, seeded from the engine's state so a seeded run replays.
    rt::Random generator(engine::Random::Range(0, INT_MAX));
    ListExtension::Shuffle(copy, &generator);
    return copy.front();
}

engine::Routine UnlockRandomItemButton::UnlockRandomAnimation(Cells candidates, std::function<void()> onFinished) {
    // Cells may go while the lottery runs (the shop rebuilt its views): they are held weakly.
    std::vector<engine::Ref<ShopItemUI>> held(candidates.begin(), candidates.end());
    // Resolves the weak references again at each call, so a cell destroyed during a wait drops out
    // before the next pick.
    auto alive = [&held] {
        Cells out;
        for (const auto& r : held)
            if (ShopItemUI* c = r.Get()) out.push_back(c);
        return out;
    };
    // A win is recorded only when the item was locked before the call and is unlocked after it; a
    // cell unlocked meanwhile by other means does not count.
    auto unlock = [this](ShopItemUI* cell, bool select) {
        if (!cell) return;
        const bool wasLocked = cell->item() && !cell->item()->IsUnlocked();
        cell->UnlockItem(false);
        if (wasLocked && cell->item() && cell->item()->IsUnlocked()) lastUnlocked_ = cell;
        if (select) cell->SelectItem();
    };
    if (candidates.size() == 1) {
        ShopItemUI* only = candidates.front();
        only->EnableRandomAnimationIndicator(true);
        co_await engine::WaitForSeconds{startDelay};
        if (ShopItemUI* cell = held.front().Get()) {
            cell->EnableRandomAnimationIndicator(false);
            unlock(cell, true);
        }
    } else {
        co_await engine::WaitForSeconds{startDelay};
        float t = startDelay;
        engine::Ref<ShopItemUI> last;
        for (int i = 0; i < nbRepeat; ++i) {
            if (ShopItemUI* previous = last.Get()) previous->EnableRandomAnimationIndicator(false);
            ShopItemUI* next = GetNextRandom(alive(), last.Get());
            // No live cell is left, or none was passed in: the hops end early.
            if (!next) break;
            next->EnableRandomAnimationIndicator(true);
            last = next;
            // Each hop waits delayChange less than the one before. With the defaults 0.4 and 0.03
            // the waits run from 0.37 down to 0.01 over 13 hops, about 2.47 seconds, and the last
            // 4 of the 17 hops take one frame each because t has fallen below zero.
            t -= delayChange;
            if (t > 0) {
                co_await engine::WaitForSeconds{t};
            } else {
                co_await engine::NextFrame{};
            }
        }
        if (ShopItemUI* previous = last.Get()) previous->EnableRandomAnimationIndicator(false);
        // Only a cell still locked can be won.
        Cells stillLocked;
        for (ShopItemUI* c : alive())
            if (c->item() && !c->item()->IsUnlocked()) stillLocked.push_back(c);
        // Passing the last highlighted cell excludes it unless it is the only one still locked.
        // With none left the pick is null and lastUnlocked_ stays empty.
        unlock(GetNextRandom(stillLocked, last.Get()), autoSelectItem);
    }
    // running_ is cleared first because overrides of UpdateButtonState read it and would otherwise
    // keep the button off. The callback comes last, when LastUnlocked() already holds the result.
    running_ = false;
    UpdateButtonState();
    if (onFinished) onFinished();
}

// The script is looked up on the same object when first needed and then kept. The call is virtual,
// so the variant's own Onclick runs.
void UnlockRandomItemButtonBridge::OnClick() {
    if (!script) script = GetComponent<UnlockRandomItemButton>();
    if (script) script->Onclick();
}

// ---------------------------------------------------------------------------------------------
// The game's buttons

UnlockRandomItemButton::Cells SubUnlockRandomItemButton::GetUnlockableItems(TownType type) {
    Cells out;
    SubShopController* shop = SubShopController::Instance();
    Tavo::Shop::ShopCategory* active = shop ? shop->GetActiveCategory() : nullptr;
    if (!active) return out;
    for (SubShopItem* item : shop->GetAllSubShopItems())
        if (!item->IsUnlocked() && item->townType_ == type && item->Tavo::Shop::ShopItem::categoryName == active->name)
            if (ShopItemUI* cell = item->shopItemUi.Get()) out.push_back(cell);
    return out;
}

UnlockRandomItemButton::Cells SubUnlockRandomItemButton::PageCandidates(TownType type) {
    Cells out;
    SubShopController* shop = SubShopController::Instance();
    if (!shop) return out;
    const int page = CurrentPageIndex(*shop);
    for (ShopItemUI* cell : GetUnlockableItems(type))
        if (cell->item() && cell->item()->pageIndex == page) out.push_back(cell);
    return out;
}

engine::Routine SubUnlockRandomItemButton::UnlockRandomAnimation(Cells candidates, std::function<void()> onFinished) {
    engine::EventSystem* input = engine::EventSystem::current();
    // A weak reference remembers the very system that is disabled here, since current() may return
    // another one later and this one may be destroyed during the run.
    engine::Ref<engine::EventSystem> held(input);
    if (input) input->set_enabled(false);
    if (SubShopController* shop = SubShopController::Instance())
        if (auto* active = shop->GetActiveCategory()) shop->ShowCategory(active->name);
    // Named locals: closures built inside a co_await expression are mishandled by g++ 12.
    std::function<void()> finish = [held, onFinished] {
        if (engine::EventSystem* system = held.Get()) system->set_enabled(true);
        if (onFinished) onFinished();
    };
    // With finish as the base's callback, input comes back after the button is refreshed and
    // before the caller's own callback. The base is named explicitly because a plain call would be
    // virtual and enter this override again.
    engine::Routine lottery = UnlockRandomItemButton::UnlockRandomAnimation(std::move(candidates), std::move(finish));
    co_await lottery;
}

// The number of coin items already unlocked in the shown category is the index into Costs, so each
// category climbs the price list on its own. With Costs {100, 200, 300}, none unlocked gives 100,
// two give 300 and three give -1.
int UnlockRandomCoinItemButton::CurrentPrice() {
    SubShopController* shop = SubShopController::Instance();
    Tavo::Shop::ShopCategory* active = shop ? shop->GetActiveCategory() : nullptr;
    int unlocked = 0;
    if (active)
        for (SubShopItem* item : shop->GetAllSubShopItems())
            if (item->townType_ == TownType::Coins && item->Tavo::Shop::ShopItem::categoryName == active->name &&
                item->IsUnlocked())
                ++unlocked;
    _currentIndex = unlocked;
    return _currentIndex < static_cast<int>(Costs.size()) ? Costs[static_cast<size_t>(_currentIndex)] : -1;
}

void UnlockRandomCoinItemButton::UpdateButtonState() {
    SetInteractable(!running_);
    const int price = CurrentPrice();
    // The qualified call looks at the whole category, even where a subclass narrows
    // GetUnlockableItems() to one page, so the parent stays visible while another page has
    // something to win.
    if (engine::Transform* parent = transform()->parent())
        parent->gameObject()->SetActive(!SubUnlockRandomItemButton::GetUnlockableItems(TownType::Coins).empty());
    if (price >= 0 && priceText) priceText->text = std::to_string(price);
}

void UnlockRandomCoinItemButton::Onclick() {
    if (running_) return;
    // The price of the category shown now, and nothing taken without an item to win.
    const int price = CurrentPrice();
    if (price < 0) return;
    Cells candidates = SubUnlockRandomItemButton::GetUnlockableItems(TownType::Coins);
    if (candidates.empty()) return;
    CoinsController* wallet = CoinsController::Instance();
    // Payment is the last check, so a click that stops earlier costs nothing.
    if (!wallet || !wallet->BuyCoins(price, "unlock coins")) return;
    SetInteractable(false);
    engine::Ref<UnlockRandomCoinItemButton> self(this);
    // The callback captures the price paid, because CurrentPrice() follows the category shown and
    // could differ by the end of the run.
    RunLottery(std::move(candidates), [self, price] {
        UnlockRandomCoinItemButton* button = self.Get();
        if (button && !button->LastUnlocked())
            if (CoinsController* w = CoinsController::Instance()) w->AddCoins(price);  // nothing was won: refunded
    });
}

void UnlockRandomRewardedItemButton::UpdateButtonState() {
    IAdsService* ads = FindNeighbourService<IAdsService>();
    const bool ready = ads && ads->IsAdReady(AD_TYPE::REWARDED);
    // Offered only while the page the reward goes to has something to win.
    SetInteractable(!running_ && ready && !GetUnlockableItems().empty());
}

void UnlockRandomRewardedItemButton::Update() {
    if (!running_) UpdateButtonState();
}

void UnlockRandomRewardedItemButton::Onclick() {
    if (running_) return;
    IAdsService* ads = FindNeighbourService<IAdsService>();
    if (!ads || !ads->IsAdReady(AD_TYPE::REWARDED) || GetUnlockableItems().empty()) return;
    SetInteractable(false);
    engine::Ref<UnlockRandomRewardedItemButton> self(this);
    // The reward runs the lottery over the current page; without a reward nothing is unlocked.
    ads->ShowRewarded(_rewardedAdData, [self] {
        // The qualified call runs the base Onclick, which collects candidates again, so the page
        // shown when the reward arrives decides. An unqualified call would reach this class's
        // override and ask for another ad.
        if (UnlockRandomRewardedItemButton* button = self.Get()) button->SubUnlockRandomItemButton::Onclick();
    });
}

}  // namespace Quorim
