/*
 * Connects the race with the chest room: it chooses the rewards, opens the room, pays out what is
 * found and puts the scene back on closing. Start restores the opening count, starts the room's
 * controller, then listens to its events and to the end panel's buttons. OpenChestRoom clears the
 * previous opening, picks locked shop items and shows them; ChestOpened and ChestRoomClosed then
 * answer the controller's events. _currentSkinAnimator and _chestRoomBestReward carry the
 * opening's results to its closing, so Reset must run before new rewards are picked.
 */
#include "meta/chest_room/chest_room_wrapper.h"

#include <algorithm>

#include "data/local/data_cache_local.h"
#include "foundation/random_choice.h"
#include "game/neighbours/ads_service.h"
#include "game/neighbours/shop.h"
#include "game/race/camera/camera_controller.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/my_ab_test_controller.h"
#include "game/race/runner/skin_references.h"
#include "game/race/ui/ui_controller.h"
#include "game/wallet/coins_controller.h"
#include "meta/meta_services.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/rendering/render_settings.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/world.h"
#include "services/core/services_manager.h"
#include "shop/game/sub_shop_controller.h"

namespace Quorim {

namespace {

DataCacheLocalNS::DataCacheLocal* Store() {
    return ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>(true);
}

// Callers check that the list is not empty before they draw from it.
IShopItem* Pick(const std::vector<IShopItem*>& items, rt::Random& random) {
    return ListExtension::RandomElement(items, &random);
}

// The model of a skin's shop cell is what the room animates while it shows that skin.
engine::Animator* CellAnimator(IShopItem* item) {
    // Gives null when the item has no sub-shop form or no live cell; users of the result check for
    // that.
    SubShopItem* subItem = SubShopController::AsSubItem(item);
    SubShopItemUI* cell = subItem ? subItem->GetSubShopItemUI() : nullptr;
    return engine::Object::IsAlive(cell) ? cell->GetFirstAnimator() : nullptr;
}

// The skin model's preview-hidden objects, on the animated model.
void PreviewHidden(engine::Animator* animator, bool shown) {
    if (!engine::Object::IsAlive(animator)) return;
    // The skin's component may sit on the animated object or on one above it, so the parents are
    // searched second.
    SkinReferences* skin = animator->GetComponent<SkinReferences>();
    if (!skin) skin = animator->GetComponentInParent<SkinReferences>();
    if (skin) skin->TempChestRoom(shown);
}

}  // namespace

void ChestRoomWrapper::Awake() { NeighbourSlot<IChestRoomWrapper>::Set(this); }

void ChestRoomWrapper::OnDestroy() {
    // Clears the slot only while it still holds this wrapper; one that registered later keeps its
    // place.
    if (NeighbourSlot<IChestRoomWrapper>::Get() == this) NeighbourSlot<IChestRoomWrapper>::Set(nullptr);
}

// Looked up on each call and not stored, so no pointer to a room from an unloaded scene is kept.
// Null when there is no world or no room in it.
SubChestRoomController* ChestRoomWrapper::Controller() const {
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<SubChestRoomController>(true) : nullptr;
}

// Start and OpenChestRoom both call this, and the flag keeps the listeners single: with two, a
// 50-coin chest would pay 100. The flag is set only once a controller is found, so an early call
// without one can be made good later.
void ChestRoomWrapper::Subscribe() {
    SubChestRoomController* controller = Controller();
    if (!controller || _subscribed) return;
    _subscribed = true;
    // The listeners hold a Ref, since the controller may still raise events after this wrapper is
    // gone.
    engine::Ref<ChestRoomWrapper> self(this);
    controller->OnChestOpen.AddListener([self](const ChestRoomItemPtr& reward) {
        if (ChestRoomWrapper* w = self.Get()) w->ChestOpened(reward);
    });
    controller->OnChestRoomClose.AddListener([self] {
        if (ChestRoomWrapper* w = self.Get()) w->ChestRoomClosed();
        // The room was shown instead of the way back: it resumes now.
        if (GameController* game = GameController::Instance()) game->ReturnToMenu(false);
    });
}

// Adds its listeners without checking for earlier ones, so it belongs in Start alone; a second
// call would open the room twice per click.
void ChestRoomWrapper::HookEndPanel() {
    engine::World* world = engine::World::Current();
    UiController* ui = world ? world->FindObjectOfType<UiController>(true) : nullptr;
    if (!ui) return;
    engine::Ref<ChestRoomWrapper> self(this);
    if (engine::Object::IsAlive(ui->_chestRoomButton)) {
        // A button already assigned is kept; OpenChestRoom disables this one so that the loot is
        // not claimed again.
        if (!_buttonGetMyLoot) _buttonGetMyLoot = ui->_chestRoomButton;
        ui->_chestRoomButton->onClick.AddListener([self] {
            if (ChestRoomWrapper* w = self.Get()) w->OpenFromEndPanel();
        });
    }
    engine::GameObject* rewarded = ui->_rewardedChestRoomButtonGO;
    if (engine::Button* button = engine::Object::IsAlive(rewarded) ? rewarded->GetComponent<engine::Button>() : nullptr) {
        button->onClick.AddListener([self] {
            if (ChestRoomWrapper* w = self.Get()) w->OpenWithRewarded();
        });
    }
}

void ChestRoomWrapper::Start() {
    if (DataCacheLocalNS::DataCacheLocal* store = Store()) _nbChestRoomOpened = store->GetInt(NB_OPENED_KEY, 0);
    engine::World* world = engine::World::Current();
    MyABTestController* flags = world ? world->FindObjectOfType<MyABTestController>(true) : nullptr;
    // Swaps the list before any opening can read it through GetCurrentConfig.
    if (flags && flags->NewChestRoom()) _instancesConfig = _instancesNewConfig;
    // The scene's start-up of the room: its view hidden, its stored keys read; then the payouts
    // and the closing are heard here.
    if (SubChestRoomController* controller = Controller()) controller->Init();
    Subscribe();
    HookEndPanel();
}

// The controller owns the count; the copy in _keysCount is what KeysCount returns when no
// controller is found.
void ChestRoomWrapper::WinKey() {
    SubChestRoomController* controller = Controller();
    if (!controller) return;
    controller->AddKey();
    _keysCount = controller->GetNbKeys();
    if (_keysCount >= _keysToOpen) _chestRoomUnlocked = true;
}

int ChestRoomWrapper::KeysCount() const {
    SubChestRoomController* controller = Controller();
    return controller ? controller->GetNbKeys() : _keysCount;
}

void ChestRoomWrapper::SetCoinAmounts(std::vector<int> coinAmounts) {
    if (SubChestRoomController* controller = Controller()) {
        // Sorted from the largest amount down, so {10, 50, 20} is handed over as 50, 20, 10.
        // Without a controller the amounts are dropped.
        std::sort(coinAmounts.begin(), coinAmounts.end(), std::greater<int>());
        controller->coinAmounts = std::move(coinAmounts);
    }
}

void ChestRoomWrapper::OpenWithRewarded() {
    IAdsService* ads = FindNeighbourService<IAdsService>();
    if (!ads) {
        engine::Debug::Log("[ChestRoomWrapper] no ad service: the room stays closed.");
        return;
    }
    // The room opens only from the ad's callback. The wrapper may be destroyed while the ad is
    // running, hence the Ref.
    engine::Ref<ChestRoomWrapper> self(this);
    ads->ShowRewarded(_rewardedAdData, [self] {
        if (ChestRoomWrapper* w = self.Get()) w->OpenFromEndPanel();
    });
}

void ChestRoomWrapper::OpenFromEndPanel() {
    OpenChestRoom();
    // The way back to the menu runs while the room is open: the race counts the visit and stops
    // there; the room's closing resumes it.
    GameController* game = GameController::Instance();
    if (game && game->IsChestRoomOpened()) game->ReturnToMenu(false);
}

// Picks the entry for the number of earlier openings, and the last entry serves all later ones:
// with 3 entries, counts 0, 1, 2 and 7 give entries 0, 1, 2 and 2. A negative stored count gives
// the first. The pointer is into _instancesConfig, so it must not outlive a change of that list.
const ChestRoomConfig* ChestRoomWrapper::GetCurrentConfig() const {
    if (_instancesConfig.empty()) return nullptr;
    const size_t last = _instancesConfig.size() - 1;
    return &_instancesConfig[std::min(static_cast<size_t>(std::max(0, _nbChestRoomOpened)), last)];
}

void ChestRoomWrapper::OpenChestRoom() {
    SubChestRoomController* controller = Controller();
    if (!controller) {
        engine::Debug::LogWarning("[ChestRoomWrapper] no chest room in the scene.");
        return;
    }
    // Repeated here for a room that was not found at Start; it has to come before Show so that no
    // payout is missed.
    Subscribe();
    if (engine::Object::IsAlive(_buttonGetMyLoot)) _buttonGetMyLoot->interactable = false;
    engine::RenderSettings::set_fog(false);
    // Must come before the picking below, which sets _currentSkinAnimator again.
    Reset();
    // Read before the opening count goes up, so the very first opening uses the first entry.
    const ChestRoomConfig* config = GetCurrentConfig();
    controller->weightsByKeySet = config ? config->weightedRandomValues : std::vector<int>{};
    if (GameController* game = GameController::Instance()) game->OpenChestroom();

    // Candidates: the shop's default-town items still locked by their stored flag, so an item the
    // player owns (selected or not) is never offered again.
    ISubShopController* shop = SubShop();
    std::vector<IShopItem*> skins, trails, trailsOrTags;
    if (shop) {
        for (IShopItem* item : shop->items()) {
            if (!item || item->IsUnlocked() || item->townType() != TownType::Default) continue;
            const std::string category = item->categoryName();
            if (category == CATEGORY_SKIN) skins.push_back(item);
            if (category == CATEGORY_TRAILS) trails.push_back(item);
            // A locked trail goes into both `trails` and `trailsOrTags`, a tag only into the
            // second.
            if (category == CATEGORY_TAGS || category == CATEGORY_TRAILS) trailsOrTags.push_back(item);
        }
    }
    rt::Random random = MetaRandom();
    auto reward = [](IShopItem* item) {
        return std::make_shared<SubChestRoomItem>(item, ShopItemStatus::Unlocked);
    };
    std::vector<ChestRoomItemPtr> rewards;
    IShopItem* featured = config && shop && !config->bestItem.empty() ? shop->GetSubShopItem(config->bestItem) : nullptr;
    // The main reward is pushed first, because the room's view takes the front of its list as the
    // best one. The choice falls from the configured item to a random skin, then a trail, then a
    // tag. Only a skin brings a second reward, drawn from the other categories, so the same item
    // cannot come up twice.
    if (featured && !featured->IsUnlocked()) {
        rewards.push_back(reward(featured));
        if (featured->categoryName() == CATEGORY_SKIN) {
            _currentSkinAnimator = CellAnimator(featured);
            if (!trailsOrTags.empty()) rewards.push_back(reward(Pick(trailsOrTags, random)));
        }
    } else if (!skins.empty()) {
        IShopItem* skin = Pick(skins, random);
        rewards.push_back(reward(skin));
        _currentSkinAnimator = CellAnimator(skin);
        if (!trailsOrTags.empty()) rewards.push_back(reward(Pick(trailsOrTags, random)));
    } else if (!trails.empty()) {
        rewards.push_back(reward(Pick(trails, random)));
    } else if (!trailsOrTags.empty()) {
        // Reached only with no locked trail left, so this draw can only give a tag.
        rewards.push_back(reward(Pick(trailsOrTags, random)));
    }
    controller->Show(std::move(rewards));
    StartCoroutine(PreviewSkinRoutine());
    // Counted when the room opens, whatever the player then does in it, and stored at once so the
    // next session goes on with the following entry.
    _nbChestRoomOpened += 1;
    if (DataCacheLocalNS::DataCacheLocal* store = Store()) store->SetInt(NB_OPENED_KEY, _nbChestRoomOpened);
}

// Waits in real time, then checks the animator again, as the shop cell may be gone or no skin was
// chosen. Unscaled time lets the preview play even while the game's time is stopped.
engine::Routine ChestRoomWrapper::PreviewSkinRoutine() {
    co_await engine::WaitForSecondsRealtime{0.15f};
    if (engine::Object::IsAlive(_currentSkinAnimator)) {
        _currentSkinAnimator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        _currentSkinAnimator->SetTrigger("PreviewTrail");
        PreviewHidden(_currentSkinAnimator, false);
    }
}

// Shop items are unlocked and countable rewards go to the wallet as coins. Only a shop item is
// remembered as the best reward, so finding coins as the best one leaves the closing without an
// item to show.
void ChestRoomWrapper::ChestOpened(const ChestRoomItemPtr& reward) {
    if (!reward) return;
    if (reward->linkedShopItem) {
        if (ISubShopController* shop = SubShop()) shop->UnlockItem(reward->linkedShopItem, true);
        if (reward->isBestReward) _chestRoomBestReward = reward;
    } else if (!reward->isUnique) {
        if (CoinsController* wallet = CoinsController::Instance()) wallet->AddCoins(reward->numberOfUnits);
    }
}

void ChestRoomWrapper::ChestRoomClosed() {
    engine::RenderSettings::set_fog(true);
    if (GameController* game = GameController::Instance()) game->SetPopupShown(true);
    // Undoes PreviewSkinRoutine: normal time again, the animator back to its initial state and the
    // hidden objects shown.
    if (engine::Object::IsAlive(_currentSkinAnimator)) {
        _currentSkinAnimator->updateMode = engine::AnimatorUpdateMode::Normal;
        _currentSkinAnimator->Rebind();
        PreviewHidden(_currentSkinAnimator, true);
    }
    // Without a found best item the cameras are closed and nothing more happens; otherwise the
    // shop opens on that item and selects it.
    if (!_chestRoomBestReward) {
        if (CameraController* camera = CameraController::Instance()) camera->CloseAllCamera();
        return;
    }
    IShopItem* item = _chestRoomBestReward->linkedShopItem;
    if (ISubShopController* shop = SubShop(); shop && item) {
        shop->OpenShopOnItem(item);
        item->Select();
    }
}

void ChestRoomWrapper::Reset() {
    _chestRoomBestReward.reset();
    _currentSkinAnimator = nullptr;
    _chestRoomUnlocked = false;
    if (SubChestRoomController* controller = Controller()) controller->ResetAllKeys();
}

}  // namespace Quorim
