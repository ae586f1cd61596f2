/*
 * Draws a shop cell from the item bound to it and plays the unlock animation. SetItem binds the
 * item and calls UpdateUI, which switches the state holders and passes the look to SetUIForState;
 * that fills the texts, leaves the 2D sprite and animator to SetPreviewImageState and shows the 3D
 * preview in the raw image. A newly unlocked item with something to animate is first given its
 * locked look; AnimateUnlock follows once the cell is fully visible and ends in another UpdateUI.
 * The waits are routines of the cell, and their steps fetch the item again, since the binding can
 * change meanwhile.
 */
#include "shop/views/shop_item_ui.h"

#include "data/local/data_cache_local.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "presentation/animation/animation_helpers.h"
#include "services/shell_log/shell_log.h"
#include "shop/controller/shop_controller.h"
#include "shop/shop_routines.h"

namespace Quorim::Tavo::Shop {

namespace {

// Real-time seconds between two checks of a poll, so about ten checks a second, even while game
// time stands still.
constexpr float kPollSeconds = 0.1f;

void SetActive(engine::GameObject* g, bool on) { SceneObjectExtensions::SetActiveIfNeeded(g, on); }

// Tested before triggers are sent. The order matters: IsAlive stands first so that the later tests
// do not dereference a destroyed animator.
bool Usable(const engine::Animator* a) {
    return engine::Object::IsAlive(a) && a->gameObject()->activeInHierarchy() && a->runtimeAnimatorController();
}

}  // namespace

// The held item wins; otherwise linkedItemId is looked up in the live controller at each call,
// without keeping the result. Null therefore can mean that no controller is live yet, which is why
// OnEnable polls this method.
ShopItem* ShopItemUI::item() const {
    if (_item) return _item.get();
    ShopController* controller = ShopController::Live();
    return controller && !linkedItemId.empty() ? controller->GetItem(linkedItemId) : nullptr;
}

// shared_from_this requires that a shared_ptr already owns the item; the cell then shares that
// ownership. Null clears the id too, or item() would go on finding the old item through the
// controller.
void ShopItemUI::set_item(ShopItem* value) {
    _item = value ? std::static_pointer_cast<ShopItem>(value->shared_from_this()) : nullptr;
    linkedItemId = value ? value->id : "";
}

// Null when the object has a plain transform, so callers test the result.
engine::RectTransform* ShopItemUI::rectTransform() const { return dynamic_cast<engine::RectTransform*>(transform()); }

void ShopItemUI::SetItem(ShopItem* value) {
    set_item(value);
    // A plain back pointer to the cell: if two cells are given the same item, the later one is
    // kept.
    if (value) value->shopItemUi = this;
    UpdateUI();
}

// Being new is not enough: there must also be an animation to play. Without this test, an item
// with neither a cell controller nor a 3D animation would be drawn locked with nothing to bring it
// out of that look.
bool ShopItemUI::IsNewlyUnlockedFlag() const {
    ShopItem* bound = item();
    return bound && bound->IsNewlyUnlocked() && (bound->cellAnimatorController || bound->animate3DObject);
}

void ShopItemUI::UpdateUI() {
    ShopItem* bound = item();
    if (!bound) return;
    if (nameText) nameText->text = bound->itemName;
    if (descriptionText) descriptionText->text = bound->description;
    const bool newlyUnlocked = IsNewlyUnlockedFlag();
    const ShopItemStatus s = bound->status();
    const bool locked = s == ShopItemStatus::Locked;
    // The locked holders exclude one another by item type. A locked MultiRewarded item, for
    // example, shows its own holder and count, while the Normal, Rewarded and network holders go
    // off.
    SetActive(LockedUIHolder, locked && bound->type == ShopItemType::Normal);
    SetActive(UnlockedUIHolder, s == ShopItemStatus::Unlocked);
    SetActive(SelectedUIHolder, s == ShopItemStatus::Selected);
    SetActive(RewardedLockedUIHolder, locked && bound->type == ShopItemType::Rewarded);
    const bool multi = locked && bound->type == ShopItemType::MultiRewarded;
    SetActive(MultiRewardedLockedUIHolder, multi);
    if (multi && multiRewardedCountText) multiRewardedCountText->text = std::to_string(bound->GetRemainingRewardedToUnlock());
    const bool social = locked && bound->type == ShopItemType::Social;
    SetActive(QuorimLockedUIHolder, social && bound->socialNetwork == ShopItemSocialNetwork::Quorim);
    SetActive(FacebookLockedUIHolder, social && bound->socialNetwork == ShopItemSocialNetwork::Facebook);
    SetActive(TwitterLockedUIHolder, social && bound->socialNetwork == ShopItemSocialNetwork::Twitter);
    SetActive(InstagramLockedUIHolder, social && bound->socialNetwork == ShopItemSocialNetwork::Instagram);
    SetActive(YoutubeLockedUIHolder, social && bound->socialNetwork == ShopItemSocialNetwork::Youtube);
    // The holders above follow the real status, but the preview may not: with
    // useDifferentViewForSelectedItem set, a Selected item keeps SelectedUIHolder on while its
    // picture and triggers are those of Unlocked. OnDisable has to undo the same substitution.
    ShopController* controller = ShopController::Live();
    const ShopItemStatus look =
        controller && controller->useDifferentViewForSelectedItem && s == ShopItemStatus::Selected ? ShopItemStatus::Unlocked : s;
    SetUIForState(look, previewImage, rawImageToDrawTexture, newlyUnlocked, true, CellItemPreviewAnimator, nameText,
                  descriptionText, false);
    ShellLog::Log(LogSource::Shop, "Updated item's cell UI: " + bound->id);
}

// Draws the cell in a given status without touching the item or the holders. newlyUnlocked is
// passed as false, so no unlock animation starts from here.
void ShopItemUI::AutoSetUIForState(ShopItemStatus status, bool forceCreate) {
    SetUIForState(status, previewImage, rawImageToDrawTexture, false, true, CellItemPreviewAnimator, nameText,
                  descriptionText, forceCreate);
}

// Serves the cell and the selected-item view alike: the targets are passed in, and each may be
// null. isCellView decides which animator controller is used and whether the 2D image is enabled.
void ShopItemUI::SetUIForState(ShopItemStatus status, engine::Image* image, engine::RawImage* rawImage, bool newlyUnlocked,
                               bool isCellView, engine::Animator* animator, engine::Text* nameLabel,
                               engine::Text* descriptionLabel, bool forceCreate) {
    ShopItem* bound = item();
    if (!bound) return;
    if (nameLabel) nameLabel->text = bound->itemName;
    if (descriptionLabel) descriptionLabel->text = bound->description;
    SetPreviewImageState(status, image, newlyUnlocked, isCellView, animator);
    if (!rawImage) return;
    // Stays 0 by 0 when the raw image has no rect.
    engine::Vector2 size{0, 0};
    if (engine::RectTransform* rect = rawImage->rectTransform()) size = {rect->rect().width, rect->rect().height};
    auto preview = bound->GetRendererFor(status, size, forceCreate);
    if (preview) {
        preview->AddRenderDisplay(rawImage->rectTransform());
        rawImage->texture = preview->renderTexture;
        Animate3DObjectIfNeeded(status, Get3DObjectAnimator(preview->object3D.Get()), newlyUnlocked);
        rawImage->color.a = 1;
    } else {
        // The old texture stays assigned, so zero alpha is what hides it when there is no renderer
        // for this status.
        rawImage->color.a = 0;
    }
}

void ShopItemUI::SetPreviewImageState(ShopItemStatus status, engine::Image* image, bool newlyUnlocked, bool isCellView,
                                      engine::Animator* animator) {
    ShopItem* bound = item();
    if (!bound || (!image && !animator)) return;
    if (image) {
        // newlyUnlocked overrides the status here: an Unlocked item still shows the locked sprite,
        // so that the unlock animation starts from it.
        if (newlyUnlocked || status == ShopItemStatus::Locked)
            image->sprite = bound->useLockedSprite ? bound->lockedSprite : bound->previewImage;
        else if (status == ShopItemStatus::Selected)
            image->sprite = bound->useSelectedSprite ? bound->selectedSprite : bound->previewImage;
        else
            image->sprite = bound->previewImage;
        engine::Color tint = bound->GetSpriteColorFor(status);
        // The alpha of the item's colour is replaced, not scaled: 0.5 becomes 1 when there is a
        // sprite to show and 0 when there is none.
        tint.a = image->sprite && bound->ShouldEnable2DImageFor(status, isCellView) ? 1.0f : 0.0f;
        image->color = tint;
    }
    if (!animator) return;
    const auto& controller = isCellView ? bound->cellAnimatorController : bound->selectedAnimatorController;
    // Assigned before the Usable test, which looks for a controller. An item without one clears
    // the animator's controller, and the triggers below are then skipped.
    animator->set_runtimeAnimatorController(controller.get());
    if (!Usable(animator)) return;
    // A trigger stays set until a transition consumes it, so each case resets the other two first;
    // a leftover one could otherwise fire later. Selected has no cell trigger of its own and uses
    // the unlocked one.
    switch (status) {
        case ShopItemStatus::Selected:
            animator->ResetTrigger(bound->cellLockedTrigger);
            animator->ResetTrigger(bound->cellUnlockingTrigger);
            animator->SetTrigger(bound->cellUnlockedTrigger);
            break;
        case ShopItemStatus::Unlocked:
            if (newlyUnlocked) {
                animator->ResetTrigger(bound->cellUnlockedTrigger);
                animator->ResetTrigger(bound->cellUnlockingTrigger);
                animator->SetTrigger(bound->cellLockedTrigger);
                // The wait for visibility can outlast the animator. The reference then yields
                // null, and AnimateUnlock returns at once.
                engine::Ref<engine::Animator> target(animator);
                WhenFullyVisible([this, target] { AnimateUnlock(target.Get(), nullptr); });
            } else {
                animator->ResetTrigger(bound->cellLockedTrigger);
                animator->ResetTrigger(bound->cellUnlockingTrigger);
                animator->SetTrigger(bound->cellUnlockedTrigger);
            }
            break;
        case ShopItemStatus::Locked:
            animator->ResetTrigger(bound->cellUnlockedTrigger);
            animator->ResetTrigger(bound->cellUnlockingTrigger);
            animator->SetTrigger(bound->cellLockedTrigger);
            break;
    }
}

// Runs the action before returning if the cell is already fully visible, and drops it if the cell
// is inactive. Otherwise it polls: for a cell that comes into full view after 0.25 seconds, the
// checks near 0, 0.1 and 0.2 fail, the one near 0.3 succeeds and the action runs a frame later.
// Hiding the cell ends the wait without the action.
void ShopItemUI::WhenFullyVisible(std::function<void()> action) {
    engine::RectTransform* rect = rectTransform();
    if (rect && ShellRectTransformExtensions::IsFullyVisible(rect)) {
        action();
        return;
    }
    if (!gameObject()->activeInHierarchy()) return;
    // Polled on the main thread; the routine ends with the cell's time on screen.
    StartCoroutine(ShopRoutines::PollThen(
        kPollSeconds, [this] { return rectTransform() && ShellRectTransformExtensions::IsFullyVisible(rectTransform()); },
        std::move(action), [this] { return gameObject()->activeInHierarchy(); }));
}

// The empty trigger name means that Selected plays the unlocked trigger.
void ShopItemUI::Animate3DObjectIfNeeded(ShopItemStatus status, engine::Animator* animator3D, bool newlyUnlocked) {
    Animate3DObject(status, animator3D, newlyUnlocked, {});
}

// Queues the triggers for the next frame instead of sending them now. Item and animator are looked
// up again at that point, and nothing is sent if either is gone or the animator is not usable.
void ShopItemUI::Animate3DObject(ShopItemStatus status, engine::Animator* animator3D, bool newlyUnlocked,
                                 std::string selectedTrigger) {
    ShopItem* bound = item();
    if (!bound || !bound->animate3DObject || !gameObject()->activeInHierarchy()) return;
    engine::Ref<engine::Animator> target(animator3D);
    auto play = [this, target, status, newlyUnlocked, selected = std::move(selectedTrigger)] {
        engine::Animator* a = target.Get();
        ShopItem* it = item();
        if (!a || !it || !Usable(a)) return;
        // With a selected trigger of its own, the selected state plays it instead of the unlocked
        // trigger, and the other states reset it.
        const bool ownSelected = !selected.empty();
        switch (status) {
            case ShopItemStatus::Selected:
                a->ResetTrigger(it->object3DUnlockingTrigger);
                a->ResetTrigger(it->object3DLockedTrigger);
                if (ownSelected) a->ResetTrigger(it->object3DUnlockedTrigger);
                // With selectedTrigger "Dance", Selected resets the unlocked trigger and sets
                // Dance; with an empty one it sets the unlocked trigger, which is why the reset
                // above is conditional.
                a->SetTrigger(ownSelected ? selected : it->object3DUnlockedTrigger);
                break;
            case ShopItemStatus::Locked:
                a->ResetTrigger(it->object3DUnlockedTrigger);
                a->ResetTrigger(it->object3DUnlockingTrigger);
                if (ownSelected) a->ResetTrigger(selected);
                a->SetTrigger(it->object3DLockedTrigger);
                break;
            case ShopItemStatus::Unlocked:
                if (newlyUnlocked) {
                    a->ResetTrigger(it->object3DUnlockingTrigger);
                    a->ResetTrigger(it->object3DUnlockedTrigger);
                    if (ownSelected) a->ResetTrigger(selected);
                    a->SetTrigger(it->object3DLockedTrigger);
                    // Before OnEnable's step has run, the model just takes its locked pose: that
                    // step starts the unlock animation itself, and starting it here as well would
                    // play it twice.
                    if (_enabledTreated) WhenFullyVisible([this, target] { AnimateUnlock(nullptr, target.Get()); });
                } else {
                    a->ResetTrigger(it->object3DLockedTrigger);
                    a->ResetTrigger(it->object3DUnlockingTrigger);
                    if (ownSelected) a->ResetTrigger(selected);
                    a->SetTrigger(it->object3DUnlockedTrigger);
                }
                break;
        }
    };
    StartCoroutine(ShopRoutines::AfterFrames(1, std::move(play)));
}

// Either animator may be null, but with both null nothing happens and the stored new-item mark
// stays. Otherwise the mark is deleted first, even if the cell turns out to be inactive and no
// animation follows.
void ShopItemUI::AnimateUnlock(engine::Animator* animator2D, engine::Animator* animator3D) {
    ShopItem* bound = item();
    if (!bound || (!animator2D && !animator3D)) return;
    if (auto* store = GenericShopItem::Store()) store->DeleteKey(GenericShopItem::ShowUnlockNotificationUIKey + bound->id);
    if (!gameObject()->activeInHierarchy()) return;
    auto play = [this](engine::Ref<engine::Animator> target) {
        // Half a second of game time, so a pause that stops game time also holds the animation
        // back.
        StartCoroutine(ShopRoutines::AfterSeconds(0.5f, [this, target] {
            engine::Animator* a = target.Get();
            ShopItem* it = item();
            if (!a || !it) return;
            a->ResetTrigger(it->cellUnlockedTrigger);
            a->ResetTrigger(it->cellLockedTrigger);
            a->SetTrigger(it->cellUnlockingTrigger);
            // The callback waits for a clip to finish and may find the cell destroyed; through
            // this reference it then does nothing.
            engine::Ref<ShopItemUI> self(this);
            AnimatorControllerExtensions::OnNextClipFinished(a, [self] {
                if (ShopItemUI* cell = self.Get()) cell->UpdateUI();
            });
        }));
    };
    // The two animators are judged separately, so both can play, and each one's finished clip
    // refreshes the cell.
    if (animator2D && animator2D->runtimeAnimatorController() && bound->cellAnimatorController) play(animator2D);
    if (animator3D && bound->template_ && bound->animate3DObject) play(animator3D);
}

// Searches each object once and remembers the outcome, including a failure.
// alreadyTriedFetchingAnimator marks the attempt, and _3DObjectAnimator holds the result, which
// may be null.
engine::Animator* ShopItemUI::Get3DObjectAnimator(engine::GameObject* object3D) {
    if (!object3D) return nullptr;
    if (alreadyTriedFetchingAnimator.count(object3D)) {
        auto it = _3DObjectAnimator.find(object3D);
        return it == _3DObjectAnimator.end() ? nullptr : it->second.Get();
    }
    ShopItem* bound = item();
    // Remembered as a failure: later calls with this object return null from the cache, even if
    // the item has a template by then.
    if (!bound || !bound->template_) {
        ShellLog::Log(LogSource::Shop, "The item's 3D object has no model to take an animator from");
        alreadyTriedFetchingAnimator[object3D] = true;
        _3DObjectAnimator[object3D] = nullptr;
        return nullptr;
    }
    // Not recorded as an attempt, unlike the case above, so a later call can try again.
    if (!engine::Object::IsAlive(object3D)) {
        ShellLog::Log(LogSource::Shop, "The item's 3D object is not created yet: no animator can be picked");
        return nullptr;
    }
    alreadyTriedFetchingAnimator[object3D] = true;
    // An animator on the object itself is preferred; the hierarchy is searched when there is none.
    engine::Animator* found = object3D->GetComponent<engine::Animator>();
    if (!found) {
        const auto all = object3D->GetComponentsInChildren<engine::Animator>(true);
        if (all.size() > 1)
            ShellLog::Log(LogSource::Shop, "Several animators were found in the item's 3D object hierarchy: the first one is taken");
        if (all.empty()) ShellLog::Log(LogSource::Shop, "No animator was found on the item's 3D object");
        found = all.empty() ? nullptr : all.front();
    }
    _3DObjectAnimator[object3D] = found;
    return found;
}

// Skips entries whose animator is null or destroyed. With several live ones, the map's own order
// decides which is returned.
engine::Animator* ShopItemUI::GetFirstAnimator() const {
    for (const auto& [object, animator] : _3DObjectAnimator)
        if (animator.Get()) return animator.Get();
    return nullptr;
}

void ShopItemUI::OnEnable() {
    if (!gameObject()->activeInHierarchy()) return;
    // The cell can be enabled before its item can be found, so the badge and the unlock animation
    // wait until item() gives a result or the cell is hidden.
    StartCoroutine(ShopRoutines::PollThen(kPollSeconds, [this] { return item() != nullptr; }, [this] {
        ShopItem* bound = item();
        const bool badge = bound && bound->IsNewlyUnlocked();
        if (notificationUIImage) notificationUIImage->SetActive(badge);
        // Set with or without a badge, and before the return below, so that later 3D updates may
        // start the unlock animation themselves.
        _enabledTreated = true;
        if (!badge) return;
        WhenFullyVisible([this] {
            ShopItem* it = item();
            if (!it) return;
            auto preview = it->GetRenderer({0, 0}, false);
            // Without a renderer the 3D animator is null, and just the cell's 2D animation can
            // play.
            engine::Animator* animator3D = preview ? Get3DObjectAnimator(preview->rootObject()) : nullptr;
            AnimateUnlock(CellItemPreviewAnimator, animator3D);
        });
    }, [this] { return gameObject()->activeInHierarchy(); }));
}

void ShopItemUI::OnDisable() {
    // The next enabling has to go through OnEnable's step again before the 3D path may animate an
    // unlock.
    _enabledTreated = false;
    ShopItem* bound = item();
    // During the first 0.1 seconds of game time, disabling a cell leaves the rendering alone.
    if (!bound || engine::Time::timeAsDouble() <= 0.1) return;
    ShopController* controller = ShopController::Live();
    if (!controller) return;
    if (rawImageToDrawTexture) controller->StopRendering(bound, rawImageToDrawTexture);
    if (controller->SelectedItemPreviewRenderTexture) controller->StopRendering(bound, controller->SelectedItemPreviewRenderTexture);
    // UpdateUI drew this Selected item with its Unlocked look, so the rendering for that status
    // has to be stopped by naming it; the item's own status would say Selected.
    if (controller->useDifferentViewForSelectedItem && bound->status() == ShopItemStatus::Selected && rawImageToDrawTexture)
        controller->StopRendering(bound, ShopItemStatus::Unlocked, rawImageToDrawTexture);
}

void ShopItemUI::OnClick() {
    if (ShopItem* bound = item()) bound->OnClick();
}

// The mark is stored under the item's id, so it needs an item and a store; the badge image is
// switched even without them.
void ShopItemUI::EnableNewItemNotificationUI(bool enable) {
    ShopItem* bound = item();
    if (bound)
        if (auto* store = GenericShopItem::Store()) store->SetBool(GenericShopItem::ShowUnlockNotificationUIKey + bound->id, enable);
    if (notificationUIImage) notificationUIImage->SetActive(enable);
}

void ShopItemUI::EnableRandomAnimationIndicator(bool enable) { SetActive(randomUnlockAnimationIndicator, enable); }

bool ShopItemUI::UnlockItem(bool displayNotif) {
    ShopItem* bound = item();
    return bound && bound->Unlock(displayNotif);
}

// The new-item badge is cleared after a successful selection; a refused one leaves it in place.
bool ShopItemUI::SelectItem() {
    ShopItem* bound = item();
    if (!bound || !bound->Select()) return false;
    EnableNewItemNotificationUI(false);
    return true;
}

bool ShopItemUI::isVisibleonUI() const {
    engine::RectTransform* rect = rectTransform();
    return gameObject()->activeInHierarchy() && rect && ShellRectTransformExtensions::IsVisible(rect);
}

void ShopItemUIButtonBridge::OnClick() {
    // A reference that is already set is kept. If the object has no ShopItemUI either, the click
    // is ignored and the next one searches again.
    if (!_shopItemUi) _shopItemUi = GetComponent<ShopItemUI>();
    if (_shopItemUi) _shopItemUi->OnClick();
}

}  // namespace Quorim::Tavo::Shop
