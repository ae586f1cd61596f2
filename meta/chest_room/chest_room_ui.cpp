/*
 * Draws one opening of the chest room and turns clicks into opened chests. Open resets the
 * counters and has UpdateUI mark the best reward, make the keys, shuffle the rewards into chests
 * and fill the best-reward panel. A click passes through a bridge to ChestRoomItemUI::OnClick,
 * which has the reward discovered and then reports to the room. Close raises the closing event at
 * once, but the views stay until the closing animation's own event tears them down. A chest
 * remembers the preview it started, so StopRendering has to run before its object is destroyed.
 */
#include "meta/chest_room/chest_room_ui.h"

#include "meta/meta_services.h"
#include "analytics/center/analytics_service.h"
#include "analytics/game_events/navigation_events_service.h"
#include "foundation/random_choice.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/world.h"
#include "shop/renderer3d/renderer3d_controller.h"

namespace Quorim::Tavo::ChestRoom {

namespace {

// Switches the widget's whole game object, not just the component; a null or destroyed widget is
// skipped, so views may leave fields unset.
void SetShown(engine::Component* widget, bool shown) {
    if (engine::Object::IsAlive(widget)) widget->gameObject()->SetActive(shown);
}
void SetActive(engine::GameObject* object, bool active) { SceneObjectExtensions::SetActiveIfNeeded(object, active); }
// Walks from the last child to the first, because detaching a child shifts the indices of those
// after it. With `detach` the child leaves the holder at once, so keys made right after are the
// only children that UpdateKeysCountUI finds there.
void DestroyChildren(engine::Transform* holder, bool detach) {
    if (!engine::Object::IsAlive(holder)) return;
    for (int i = holder->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = holder->GetChild(i);
        if (!child) continue;
        if (detach) child->SetParent(nullptr);
        engine::Object::Destroy(child->gameObject());
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The room

void ChestRoomUI::Awake() {
    if (!engine::Object::IsAlive(animator)) return;
    // Remembers the animator that got the handler: OnDestroy must remove it from that same one,
    // even if the `animator` field has been changed since.
    eventsAnimator_ = animator;
    eventsHandler_ = animator->AddEventHandler(DEACTIVATE_EVENT, this, [this](const engine::AnimationEvent&) {
        DeactivateSceneObject();
    });
}

void ChestRoomUI::OnDestroy() {
    // The Ref gives null when the animator went first, and then there is no handler left to
    // remove.
    if (engine::Animator* a = eventsAnimator_.Get()) a->RemoveEventHandler(eventsHandler_);
}

void ChestRoomUI::Open() {
    gameObject()->SetActive(true);
    MetaTrigger(animator, "Open");
    if (controller) controller->OnChestRoomOpen.Invoke();
    bestRewardDiscovered = false;
    nbChestsOpened = 0;
    // builtFor_ is compared by address only, and a new state can be allocated where the previous
    // one stood. Clearing it here makes UpdateUI build the chests for this opening in any case.
    builtFor_ = nullptr;
    UpdateUI();
    // Comes after UpdateUI, which creates the key toggles that this call switches on or off.
    UpdateKeysCountUI();
    if (auto* navigation = MetaNavigation()) navigation->OpenMenu("ChestRoom");
}

void ChestRoomUI::UpdateUI() {
    if (!controller) return;
    SetActive(MoneyDisplayHolder, controller->displayMoneyAmount);
    ChestRoomController::ChestRoomState* state = controller->state();
    // Without a state or rewards only the money display is refreshed; the views already on screen
    // stay as they are.
    if (!state || state->currentItems.empty()) return;
    // The chests are built once per opening: a later refresh keeps the opened chests and the
    // best reward chosen at the start.
    if (builtFor_ == state) return;
    builtFor_ = state;
    // The best reward is known only by its place at the front, and CreateAllChests below shuffles
    // this same list. So it is flagged and kept in `best` first; after the shuffle the front may
    // be any reward.
    state->currentItems.front()->SetBestReward(true);
    const ChestRoomItemPtr best = state->currentItems.front();
    CreateKeys(controller->nbKeys);
    CreateAllChests(state->currentItems);
    if (bestRewardUI) {
        bestRewardUI->SetItem(best);
        bestRewardUI->SetChestRoomUI(this);
        bestRewardUI->UpdateUI();
    }
    if (openXChestsText) {
        std::string& text = openXChestsText->text;
        const std::string keys = std::to_string(controller->nbKeys);
        // The search resumes after the inserted number, so the new text is never scanned again:
        // with 3 keys and a match at 5, "3" is written there and the search goes on from 6.
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + keys.size()))
            text.replace(at, 3, keys);
    }
}

// Replaces the whole row, so a second call does not add to the first. New keys show the template's
// state until UpdateKeysCountUI runs.
void ChestRoomUI::CreateKeys(int n) {
    DestroyKeys();
    if (!keyUITemplate || !KeysHolder) return;
    for (int i = 0; i < n; ++i) keyUITemplate->Instantiate(KeysHolder);
}

void ChestRoomUI::DestroyKeys() { DestroyChildren(KeysHolder, true); }

// Shuffles the caller's list in place, so the opening's state ends up in the order in which the
// chests were made.
void ChestRoomUI::CreateAllChests(std::vector<ChestRoomItemPtr>& items) {
    DestroyAllChests();
    rt::Random random = MetaRandom();
    ListExtension::Shuffle(items, &random);
    for (const ChestRoomItemPtr& item : items) CreateChestForItem(item);
    StartCoroutine(StartDelayedChestAnimations());
}

// The reward is set before UpdateUI, which does nothing without one. An object whose template
// lacks the view is not added to `chests`, yet it goes with the holder's other children in
// DestroyAllChests.
void ChestRoomUI::CreateChestForItem(const ChestRoomItemPtr& item) {
    if (!chestUITemplate || !ChestsHolder) return;
    engine::GameObject* made = chestUITemplate->Instantiate(ChestsHolder);
    ChestRoomItemUI* chest = made ? made->GetComponent<ChestRoomItemUI>() : nullptr;
    if (!chest) {
        engine::Debug::LogError("[ChestRoom] the chest template has no chest view.");
        return;
    }
    chest->SetItem(item);
    chest->SetChestRoomUI(this);
    chest->UpdateUI();
    chests.push_back(chest);
}

// Starts the idle animations one by one in an order unrelated to the grid. It works on a copy made
// of Refs, since the room can close and destroy the chests during a wait. The waits are in real
// time, so a changed time scale does not matter: the first chest starts at once, the fourth after
// about 0.9 seconds.
engine::Routine ChestRoomUI::StartDelayedChestAnimations() {
    std::vector<engine::Ref<ChestRoomItemUI>> order(chests.begin(), chests.end());
    rt::Random random = MetaRandom();
    ListExtension::Shuffle(order, &random);
    for (const auto& chest : order) {
        if (ChestRoomItemUI* view = chest.Get()) view->StartAnimation();
        co_await engine::WaitForSecondsRealtime{0.3f};
    }
}

void ChestRoomUI::DestroyAllChests() {
    // The previews are stopped while the views still exist, as only a view knows what it started
    // and on which target. The best-reward panel is not in `chests` and needs its own call. The
    // list is emptied before the objects go, so it keeps no dangling pointers.
    if (engine::Object::IsAlive(bestRewardUI)) bestRewardUI->StopRendering();
    for (ChestRoomItemUI* chest : chests)
        if (engine::Object::IsAlive(chest)) chest->StopRendering();
    chests.clear();
    DestroyChildren(ChestsHolder, false);
}

// Walks the keys with k counting down from nbKeys, and a key is on while the count reaches k. With
// nbKeys 3 and 2 keys left, k runs 3, 2, 1 and gives off, on, on: keys go out from the front of
// the row. A child without a toggle uses up no k, and children met after k reaches 0 are
// destroyed.
void ChestRoomUI::UpdateKeysCountUI() {
    if (!controller || !KeysHolder) return;
    const int count = controller->state() ? controller->state()->remainingKeys : 0;
    int k = controller->nbKeys;
    // The children are gathered first, so destroying surplus ones cannot disturb the walk.
    std::vector<engine::Transform*> children;
    for (int i = 0; i < KeysHolder->childCount(); ++i) children.push_back(KeysHolder->GetChild(i));
    for (engine::Transform* child : children) {
        if (!child) continue;
        if (k <= 0) {
            engine::Object::Destroy(child->gameObject());
            continue;
        }
        if (engine::Toggle* toggle = child->gameObject()->GetComponent<engine::Toggle>()) {
            toggle->set_isOn(count >= k);
            --k;
        }
    }
}

// The numbers are sent while `chests` is still filled, as DestroyAllChests empties it. The object
// stays active here so the closing animation can play; its event then calls DeactivateSceneObject.
void ChestRoomUI::Close() {
    if (auto* hub = MetaAnalytics()) {
        Analytics::ParamDict parameters;
        parameters.insert_or_assign("chests opened", nbChestsOpened);
        parameters.insert_or_assign("all chests opened", nbChestsOpened >= static_cast<int>(chests.size()));
        parameters.insert_or_assign("best item unlocked", bestRewardDiscovered);
        hub->SendEvent("chest room close", 1, &parameters);
    }
    MetaTrigger(animator, "Close");
    if (controller) controller->RaiseChestRoomClose();
}

void ChestRoomUI::DeactivateSceneObject() {
    DestroyAllChests();
    DestroyKeys();
    gameObject()->SetActive(false);
}

// With the ad offered, the player chooses between it and the no-thanks button and the plain close
// button is hidden; otherwise closing is the only choice.
void ChestRoomUI::AnimateNoMoreKeysUI(bool showRewardedButton) {
    SetActive(rewardedButton, showRewardedButton);
    SetActive(noThanksButton, showRewardedButton);
    SetActive(closeButton, !showRewardedButton);
    MetaTrigger(animator, "NoKeys");
}

void ChestRoomUI::AnimateEarnedKeysUI() {
    SetActive(closeButton, false);
    SetActive(rewardedButton, true);
    SetActive(noThanksButton, true);
    MetaTrigger(animator, "NewKeys");
}

void ChestRoomUI::WatchRewarded() {
    if (controller) controller->WatchRewardedForKeys();
}

void ChestRoomUI::BestRewardDiscovered() {
    bestRewardDiscovered = true;
    MetaTrigger(animator, "showCheckmark");
}

// Links both sides, the view to the controller and back. A controller already set is kept; if none
// is found nothing changes and a later call can try again.
void ChestRoomUI::SetChestRoomController() {
    if (controller) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    if (ChestRoomController* found = world->FindObjectOfType<ChestRoomController>()) {
        controller = found;
        found->chestRoomUI = this;
    }
}

// ---------------------------------------------------------------------------------------------
// One chest

void ChestRoomItemUI::OnSceneCreate() {
    if (isBestRewardUI) {
        if (engine::Object::IsAlive(animator)) animator->set_enabled(false);
    } else {
        SetShown(_fxImage, false);
    }
}

void ChestRoomItemUI::StartAnimation() {
    if (!isBestRewardUI) MetaTrigger(animator, "idle");
}

void ChestRoomItemUI::OnClick() {
    // A chest opens once, and only while the opening has keys left. The check comes before
    // Discover, which uses one up.
    if (!item || item->hasBeenDiscovered) return;
    ChestRoomController* controller = chestRoomUI ? chestRoomUI->controller : nullptr;
    if (!controller || !controller->state() || controller->state()->remainingKeys <= 0) return;
    // The payout may close the room; keep what this click needs.
    const ChestRoomItemPtr reward = item;
    engine::Ref<ChestRoomUI> room(chestRoomUI);
    reward->Discover();
    // Runs after Discover, whose listeners may have destroyed the room, hence the Ref instead of
    // the member.
    if (ChestRoomUI* r = room.Get()) {
        r->nbChestsOpened += 1;
        if (reward->isBestReward) r->BestRewardDiscovered();
    }
    if (auto* hub = MetaAnalytics()) {
        Analytics::ParamDict parameters;
        parameters.insert_or_assign("item id", reward->id);
        hub->SendEvent("chest opened", 1, &parameters);
    }
    // `reward` is a local copy, but `animator` belongs to this view, which must still be alive
    // here.
    if (engine::Object::IsAlive(this)) MetaTrigger(animator, reward->isUnique ? "openChestItem" : "openChestCoins");
}

engine::RawImage* ChestRoomItemUI::Target3D() const {
    return item && item->isUnique ? texture3D : coinsTexture3D;
}

void ChestRoomItemUI::UpdateUI() {
    if (!item) return;
    if (isBestRewardUI) {
        // The best-reward panel has no chest to open: its reward is visible from the start, so one
        // holder gets alpha 1 and the other 0 by the kind of reward.
        if (chestHolder) chestHolder->set_alpha(0);
        if (coinsHolder) coinsHolder->set_alpha(item->isUnique ? 0.0f : 1.0f);
        if (itemHolder) itemHolder->set_alpha(item->isUnique ? 1.0f : 0.0f);
    }
    if (item->linkedShopItem) {
        if (ISubShopController* shop = SubShop()) {
            shop->StartRendering(item->linkedShopItem, item->shopItemStatus, texture3DFrame, texture3D, true,
                                 animator3DFrame, "", "", false);
            // Set only when a shop took the request, so StopRendering ends just the previews that
            // were begun.
            rendered_ = item->linkedShopItem;
        }
        SetShown(image, false);
        SetShown(texture3D, true);
        SetShown(texture3DFrame, true);
        // A shop item is drawn by the shop, so the picture and model steps below must not run for
        // it.
        return;
    }
    SetShown(texture3DFrame, false);
    engine::Image* picture = nullptr;
    if (item->isUnique) {
        SetShown(image, item->is2D());
        SetShown(texture3D, item->is3D());
        picture = image;
    } else {
        SetShown(coinsImage, item->is2D());
        SetShown(coinsTexture3D, item->is3D());
        picture = coinsImage;
        if (nbText) nbText->text = std::to_string(item->numberOfUnits);
    }
    if (item->is2D()) {
        if (picture) picture->sprite = item->image;
    } else {
        SetupObject3D();
    }
}

void ChestRoomItemUI::SetupObject3D() {
    engine::RawImage* target = Target3D();
    if (!item || !target) return;
    const engine::Rect rect = target->rectTransform()->rect();
    // If either side is not positive, both fall back: a 0 by 150 rect renders at 200 by 200, not
    // 200 by 150.
    const engine::Vector2 size = rect.width > 0 && rect.height > 0 ? engine::Vector2{rect.width, rect.height}
                                                                    : engine::Vector2{200, 200};
    target->color = engine::Color(1, 1, 1, 1);
    ChestRoomController* controller = ChestRoomController::Instance();
    Tools::UI::Renderer3DController* renderer = controller ? controller->renderer3D() : nullptr;
    if (!renderer) return;
    renderer->StartRendering(item->id, item->template_, size, target, false,
                             item->cameraSettings ? item->cameraSettings : controller->defaultCameraSettings);
    renderedModel_ = item->id;
}

// Must run while `item` is still the reward that was drawn, since the target is worked out from it
// again. Both marks are cleared after use, so a second call stops nothing twice.
void ChestRoomItemUI::StopRendering() {
    if (!item) return;
    // Shop previews are drawn into texture3D whatever isUnique says, so the target is chosen the
    // same way here.
    engine::RawImage* target = item->linkedShopItem ? texture3D : Target3D();
    if (rendered_) {
        if (ISubShopController* shop = SubShop()) shop->StopRendering(rendered_, item->shopItemStatus, target);
        rendered_ = nullptr;
    }
    if (!renderedModel_.empty()) {
        if (ChestRoomController* controller = ChestRoomController::Instance())
            if (Tools::UI::Renderer3DController* renderer = controller->renderer3D())
                renderer->StopRendering(renderedModel_, target);
        renderedModel_.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Bridges

void ChestRoomItemButtonBridge::OnClick() {
    // The view is looked up on the first click and kept as a Ref; without a view on this object
    // the click does nothing.
    if (!target_) target_ = GetComponent<ChestRoomItemUI>();
    if (ChestRoomItemUI* view = target_.Get()) view->OnClick();
}

ChestRoomUI* ChestRoomUIButtonBridge::Target() {
    if (!target_) target_ = GetComponent<ChestRoomUI>();
    return target_.Get();
}

void ChestRoomUIButtonBridge::WatchRewarded() {
    if (ChestRoomUI* room = Target()) room->WatchRewarded();
}

void ChestRoomUIButtonBridge::Close() {
    if (ChestRoomUI* room = Target()) room->Close();
}

}  // namespace Quorim::Tavo::ChestRoom
