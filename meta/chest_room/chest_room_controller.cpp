/*
 * Runs a chest opening: it turns shop items or coin amounts into a list of rewards, stores them
 * with a key count in the current state and then opens the UI. Discovering a reward spends a key,
 * and the state decides whether the opening goes on or the end-of-keys events and animation
 * follow. A rewarded ad can refill the keys of the running opening. Apart from that, a saved key
 * count is loaded at start and written back at each change. The UI is optional almost everywhere,
 * so the state advances without it.
 */
#include "meta/chest_room/chest_room_controller.h"

#include <algorithm>
#include <functional>

#include "data/local/data_cache_local.h"
#include "foundation/scene_object_extensions.h"
#include "game/neighbours/ads_service.h"
#include "meta/chest_room/chest_room_ui.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/prefab.h"
#include "platform/engine/ui/text.h"
#include "services/core/services_manager.h"
#include "services/shell_log/shell_log.h"
#include "shop/renderer3d/renderer3d_controller.h"

namespace Quorim::Tavo::ChestRoom {

// ---------------------------------------------------------------------------------------------
// Rewards

namespace {
ChestRoomItem Make2D(std::string id, std::shared_ptr<engine::Sprite> sprite, bool unique) {
    ChestRoomItem item;
    item.id = std::move(id);
    item.image = std::move(sprite);
    item.isUnique = unique;
    return item;
}
ChestRoomItem Make3D(std::string id, std::shared_ptr<engine::Prefab> model, bool unique,
                     ChestRoomItem::CameraSettingsPtr settings) {
    ChestRoomItem item;
    item.id = std::move(id);
    item.template_ = std::move(model);
    item.isUnique = unique;
    // Must be read before the next line moves the pointer away, or it would be false even when
    // settings were given.
    item.overridenCameraSettings = settings != nullptr;
    item.cameraSettings = std::move(settings);
    return item;
}
}  // namespace

// The constructors delegate to the two Make helpers and then set what is left. Those taking a
// number of units make the reward non-unique, and those taking a name without units make it
// unique.
ChestRoomItem::ChestRoomItem(std::string id, std::shared_ptr<engine::Sprite> sprite, bool unique)
    : ChestRoomItem(Make2D(std::move(id), std::move(sprite), unique)) {}
ChestRoomItem::ChestRoomItem(std::string id, std::shared_ptr<engine::Sprite> sprite, int units)
    : ChestRoomItem(Make2D(std::move(id), std::move(sprite), false)) {
    numberOfUnits = units;
}
ChestRoomItem::ChestRoomItem(std::string id, std::shared_ptr<engine::Sprite> sprite, std::string name)
    : ChestRoomItem(Make2D(std::move(id), std::move(sprite), true)) {
    this->name = std::move(name);
}
ChestRoomItem::ChestRoomItem(std::string id, std::shared_ptr<engine::Sprite> sprite, std::string name, int units)
    : ChestRoomItem(Make2D(std::move(id), std::move(sprite), false)) {
    this->name = std::move(name);
    numberOfUnits = units;
}
ChestRoomItem::ChestRoomItem(std::string id, std::shared_ptr<engine::Prefab> model, bool unique,
                             CameraSettingsPtr settings)
    : ChestRoomItem(Make3D(std::move(id), std::move(model), unique, std::move(settings))) {}
ChestRoomItem::ChestRoomItem(std::string id, std::shared_ptr<engine::Prefab> model, int units,
                             CameraSettingsPtr settings)
    : ChestRoomItem(Make3D(std::move(id), std::move(model), false, std::move(settings))) {
    numberOfUnits = units;
}
ChestRoomItem::ChestRoomItem(std::string id, std::shared_ptr<engine::Prefab> model, std::string name,
                             CameraSettingsPtr settings)
    : ChestRoomItem(Make3D(std::move(id), std::move(model), true, std::move(settings))) {
    this->name = std::move(name);
}
ChestRoomItem::ChestRoomItem(std::string id, std::shared_ptr<engine::Prefab> model, std::string name, int units,
                             CameraSettingsPtr settings)
    : ChestRoomItem(Make3D(std::move(id), std::move(model), false, std::move(settings))) {
    this->name = std::move(name);
    numberOfUnits = units;
}
// A null shop item is accepted and leaves the id and name as they were by default.
ChestRoomItem::ChestRoomItem(IShopItem* shopItem, ShopItemStatus status) {
    isUnique = true;
    linkedShopItem = shopItem;
    shopItemStatus = status;
    if (shopItem) {
        id = shopItem->id();
        // The shop item asset's own name; an item that is no asset goes by its id.
        if (const auto* asset = dynamic_cast<const engine::Object*>(shopItem)) name = asset->name();
        if (name.empty()) name = id;
    }
}

void ChestRoomItem::Discover() {
    // Set before the key is spent, because UseKey looks at this flag to see whether closed chests
    // remain.
    hasBeenDiscovered = true;
    ChestRoomController* controller = ChestRoomController::Instance();
    if (!controller) return;
    // Keep this reward alive while the listeners run, whatever they do to the opening.
    ChestRoomItemPtr self;
    if (controller->currentState) {
        for (const ChestRoomItemPtr& item : controller->currentState->currentItems)
            if (item.get() == this) self = item;
        // Spending the key comes first, so the events for all chests unlocked and all keys used
        // fire before the chest-open event.
        controller->currentState->UseKey();
    }
    // Stays null when there is no opening or this reward is not part of it; no chest-open event is
    // raised then.
    if (self) controller->RaiseChestOpen(self);
}

// ---------------------------------------------------------------------------------------------
// The opening

void ChestRoomController::ChestRoomState::RefillKeys() {
    // Sets the count back to the full number instead of adding to it: with nbKeys at 3, one key
    // left becomes 3, not 4.
    remainingKeys = owner_ ? owner_->nbKeys : 0;
    if (ChestRoomUI* ui = owner_ ? owner_->chestRoomUI : nullptr) {
        ui->UpdateKeysCountUI();
        ui->AnimateEarnedKeysUI();
    }
}

// The opening ends when either the keys or the closed chests run out. With 9 chests and 3 keys,
// the first two calls return early; the third leaves 0 keys and 6 closed chests, so only the
// all-keys-used event fires and the UI may offer the rewarded button. Opening the last closed
// chest fires both events, even with keys left, and never offers the button.
void ChestRoomController::ChestRoomState::UseKey() {
    remainingKeys -= 1;
    ChestRoomUI* ui = owner_ ? owner_->chestRoomUI : nullptr;
    if (ui) ui->UpdateKeysCountUI();
    // Null entries are ignored, so they cannot keep an opening going.
    const bool closedLeft = std::any_of(currentItems.begin(), currentItems.end(),
                                        [](const ChestRoomItemPtr& i) { return i && !i->hasBeenDiscovered; });
    if (closedLeft && remainingKeys > 0) return;
    if (!closedLeft && owner_) owner_->OnChestRoomAllChestsUnlocked.Invoke();
    if (owner_) owner_->OnChestRoomAllKeysUsed.Invoke();
    if (ui) ui->AnimateNoMoreKeysUI(closedLeft && showRewardedButton);
}

// ---------------------------------------------------------------------------------------------
// The controller

void ChestRoomController::OnCreated() {
    SceneSingleton<ChestRoomController>::OnCreated();
    OnSceneCreate();
    LoadKeys();
}

void ChestRoomController::OnSceneCreate() {
    SetChestRoomUI();
    std::sort(coinAmounts.begin(), coinAmounts.end(), std::greater<int>());
    DebugDestroyItems();
}

// Does the same setup as scene creation and also hides the UI, which stays hidden until an opening
// shows it.
void ChestRoomController::Init() {
    SetChestRoomUI();
    std::sort(coinAmounts.begin(), coinAmounts.end(), std::greater<int>());
    DebugDestroyItems();
    if (!chestRoomUI) SetChestRoomUI();
    if (chestRoomUI) chestRoomUI->gameObject()->SetActive(false);
    LoadKeys();
}

bool ChestRoomController::isSceneObject(const engine::GameObject* object) {
    return SceneObjectExtensions::IsSceneObject(object);
}

Tools::UI::Renderer3DController* ChestRoomController::renderer3D() {
    // Created on first use, and fetched again whenever the held reference reads null.
    if (!_renderer3D.Get()) _renderer3D = Tools::UI::Renderer3DController::GetOrCreate3DRenderer(RENDERER_ID, true, false, false);
    return _renderer3D.Get();
}

// A UI that is already assigned is kept; otherwise the first one that belongs to a scene is taken.
// The back link to this controller is written in both cases, so an assigned UI gets it too.
void ChestRoomController::SetChestRoomUI() {
    if (!chestRoomUI) {
        engine::World* world = engine::World::Current();
        if (!world) return;
        for (ChestRoomUI* ui : world->FindObjectsOfType<ChestRoomUI>(true)) {
            if (isSceneObject(ui->gameObject())) {
                chestRoomUI = ui;
                break;
            }
        }
    }
    if (chestRoomUI) chestRoomUI->controller = this;
}

void ChestRoomController::DebugDestroyItems() {
    // With no chests under the holder nothing is cleared, the key objects included.
    if (!chestRoomUI || !chestRoomUI->ChestsHolder || chestRoomUI->ChestsHolder->childCount() == 0) return;
    chestRoomUI->DestroyAllChests();
    chestRoomUI->DestroyKeys();
}

// The other Show overloads end here. An empty list falls back to the default coin amounts, and
// only when those are empty too does it log an error and leave the current opening as it was.
void ChestRoomController::Show(std::vector<ChestRoomItemPtr> items) {
    if (items.empty()) {
        if (coinAmounts.empty()) {
            ShellLog::LogError(LOG_TAG,
                               "Items List and coinAmounts are both null or empty. Please set default coin amounts in "
                               "ChestRoomController or pass a List<ChestRoomItem> as parameter.");
            return;
        }
        items = GenerateItemsList(nullptr, {});
    }
    // The state is in place before the UI opens, so the UI can read it from the start. The opening
    // gets nbKeys keys; the saved currentNbKeys is a separate count.
    currentState = std::make_shared<ChestRoomState>(this, std::move(items), nbKeys, canHaveMoreChancesWithRewarded);
    if (chestRoomUI) chestRoomUI->Open();
}

void ChestRoomController::Show(ChestRoomItemPtr bestItem, std::vector<int> amounts) {
    if (amounts.empty() && coinAmounts.empty()) {
        ShellLog::LogError(LOG_TAG,
                           "No coin amounts found. Please set default coin amounts in ChestRoomController or pass a "
                           "List<int> as parameter.");
        return;
    }
    Show(GenerateItemsList(std::move(bestItem), std::move(amounts)));
}

// An empty list is passed on as it is and so leads to the default coin rewards.
void ChestRoomController::Show(const std::vector<IShopItem*>& items) {
    std::vector<ChestRoomItemPtr> rewards;
    for (IShopItem* item : items) rewards.push_back(std::make_shared<ChestRoomItem>(item, ShopItemStatus::Unlocked));
    Show(std::move(rewards));
}

void ChestRoomController::Show(IShopItem* bestItem, std::vector<int> amounts) {
    // A null shop item becomes a null reward, which GenerateItemsList treats as coins only.
    ChestRoomItemPtr best = bestItem ? std::make_shared<ChestRoomItem>(bestItem, ShopItemStatus::Unlocked) : nullptr;
    Show(std::move(best), std::move(amounts));
}

// Builds the rewards from the largest amount down, with the best item taking the place of the
// largest. Amounts 50, 10, 100 sort to 10, 50, 100; with a best item the list is that item,
// money_1 with 50 and money_0 with 10. Without one, money_2 with 100 comes first. The list is thus
// as long as the amounts.
std::vector<ChestRoomItemPtr> ChestRoomController::GenerateItemsList(ChestRoomItemPtr bestItem,
                                                                     std::vector<int> amounts) {
    if (amounts.empty()) amounts = coinAmounts;
    std::sort(amounts.begin(), amounts.end());
    std::vector<ChestRoomItemPtr> items;
    // Signed on purpose: one amount plus a best item gives -1 here, which skips the loop, where an
    // unsigned value would wrap to a huge index.
    int i = static_cast<int>(amounts.size()) - 1;
    if (bestItem) {
        items.push_back(std::move(bestItem));
        i = static_cast<int>(amounts.size()) - 2;
    }
    for (; i >= 0; --i)
        items.push_back(std::make_shared<ChestRoomItem>("money_" + std::to_string(i), coinImg,
                                                        amounts[static_cast<size_t>(i)]));
    return items;
}

void ChestRoomController::Close() {
    if (chestRoomUI) chestRoomUI->Close();
}

void ChestRoomController::UpdateUI() {
    if (chestRoomUI) chestRoomUI->UpdateUI();
}

// Without an ad service the keys are not refilled and the watched event does not fire.
void ChestRoomController::WatchRewardedForKeys() {
    IAdsService* ads = FindNeighbourService<IAdsService>();
    if (!ads) {
        engine::Debug::Log("[ChestRoom] no ad service: no more keys.");
        return;
    }
    // The ad can finish after this controller is gone, so the callback holds a reference it can
    // check instead of a bare this.
    engine::Ref<ChestRoomController> self(this);
    ads->ShowRewarded(_rewardedAdData, [self] {
        ChestRoomController* c = self.Get();
        if (!c) return;
        // Refills whichever opening is current when the ad ends. It runs before the event, so
        // listeners already see the new key count.
        if (c->currentState) c->currentState->RefillKeys();
        c->OnChestRoomRewardedWatched.Invoke();
    });
}

// Changes only the displayed amount and plays its animation; no balance is stored here.
void ChestRoomController::SetMoney(int money) {
    if (!chestRoomUI) return;
    if (chestRoomUI->moneyText) chestRoomUI->moneyText->text = std::to_string(money);
    if (chestRoomUI->animator) chestRoomUI->animator->SetTrigger("currencyBounce");
}

// ---------------------------------------------------------------------------------------------
// Keys

DataCacheLocalNS::DataCacheLocal* ChestRoomController::Store() const {
    return ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>(true);
}

// Without a local store the count keeps its present value; with a store but no saved entry it
// becomes 0.
void ChestRoomController::LoadKeys() {
    if (DataCacheLocalNS::DataCacheLocal* store = Store()) currentNbKeys = store->GetInt(CHEST_ROOM_KEYS_KEY, 0);
}

void ChestRoomController::SaveKeys() {
    if (DataCacheLocalNS::DataCacheLocal* store = Store())
        store->SetInt(CHEST_ROOM_KEYS_KEY, currentNbKeys);
    else
        engine::Debug::LogWarning("[ChestRoom] no local store: the keys are not saved.");
}

void ChestRoomController::AddKey() {
    currentNbKeys += 1;
    SaveKeys();
}

void ChestRoomController::Removekey() {
    // The floor keeps the count from going negative: removing from 0 gives max(0, -1), which is 0,
    // and that is saved.
    currentNbKeys = std::max(0, currentNbKeys - 1);
    SaveKeys();
}

void ChestRoomController::ResetAllKeys() {
    currentNbKeys = 0;
    SaveKeys();
}

}  // namespace Quorim::Tavo::ChestRoom
