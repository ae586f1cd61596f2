#pragma once
// ShopItemUI: the view of one shop item, the cell on a shop page, and the object that sets up any
// other display of the item (the large preview, the chest room's and the popups' previews, through
// ShopController::StartRendering). It shows the holders that match the item's state and unlock
// rule, the picture or the 3D render, the new-item badge, and plays the unlock animation once the
// first time a newly unlocked item is fully on screen.
//
// The waits (for an item, for the cell to be fully on screen) are polls every 0.1 s of real time on
// the main thread, routines of the cell that end when it leaves the screen.
// Main thread only.
#include <map>
#include <string>

#include "platform/engine/behaviour.h"
#include "shop/items/shop_item.h"

namespace engine {
class Animator;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorim::Tavo::Shop {

class ShopItemUI : public engine::Behaviour {
public:
    engine::Text* nameText = nullptr;
    engine::Text* descriptionText = nullptr;
    engine::Image* previewImage = nullptr;
    engine::Animator* CellItemPreviewAnimator = nullptr;
    engine::RawImage* rawImageToDrawTexture = nullptr;
    engine::GameObject* LockedUIHolder = nullptr;
    engine::GameObject* UnlockedUIHolder = nullptr;
    engine::GameObject* SelectedUIHolder = nullptr;
    engine::GameObject* RewardedLockedUIHolder = nullptr;
    engine::GameObject* MultiRewardedLockedUIHolder = nullptr;
    engine::Text* multiRewardedCountText = nullptr;
    engine::GameObject* QuorimLockedUIHolder = nullptr;
    engine::GameObject* FacebookLockedUIHolder = nullptr;
    engine::GameObject* TwitterLockedUIHolder = nullptr;
    engine::GameObject* InstagramLockedUIHolder = nullptr;
    engine::GameObject* YoutubeLockedUIHolder = nullptr;
    engine::GameObject* notificationUIImage = nullptr;
    engine::GameObject* randomUnlockAnimationIndicator = nullptr;
    std::string linkedItemId;

    // The bound item, else the controller's item with the linked id.
    ShopItem* item() const;
    void set_item(ShopItem* value);
    engine::RectTransform* rectTransform() const;

    void OnEnable() override;
    void OnDisable() override;
    virtual void AnimateUnlock(engine::Animator* animator2D, engine::Animator* animator3D);
    virtual void SetItem(ShopItem* value);
    virtual void OnClick();
    virtual void EnableNewItemNotificationUI(bool enable);
    virtual void EnableRandomAnimationIndicator(bool enable);
    virtual void UpdateUI();
    virtual void AutoSetUIForState(ShopItemStatus status, bool forceCreate);
    virtual void SetUIForState(ShopItemStatus status, engine::Image* image, engine::RawImage* rawImage,
                               bool newlyUnlocked, bool isCellView, engine::Animator* animator, engine::Text* nameText,
                               engine::Text* descriptionText, bool forceCreate);
    virtual void Animate3DObjectIfNeeded(ShopItemStatus status, engine::Animator* animator3D, bool newlyUnlocked);

    bool UnlockItem(bool displayNotif);
    bool UnlockItem() { return UnlockItem(false); }
    bool SelectItem();
    bool isVisibleonUI() const;
    engine::Animator* Get3DObjectAnimator(engine::GameObject* object3D);
    engine::Animator* GetFirstAnimator() const;
    void SetPreviewImageState(ShopItemStatus status, engine::Image* image, bool newlyUnlocked, bool isCellView,
                              engine::Animator* animator);
    bool EnabledTreated() const { return _enabledTreated; }

protected:
    bool IsNewlyUnlockedFlag() const;
    // Once the cell is fully on screen (at once when it already is): the action, unless the cell
    // has left the screen meanwhile.
    void WhenFullyVisible(std::function<void()> action);
    // The 3D object's triggers for the state, set a frame later when the item animates its 3D object,
    // the cell is active and the animator is still usable then; a newly unlocked object plays its
    // unlock animation once the cell is fully on screen. `selectedTrigger`: the selected state's own
    // trigger, reset in the other states; empty, the selected state plays the unlocked trigger.
    void Animate3DObject(ShopItemStatus status, engine::Animator* animator3D, bool newlyUnlocked,
                         std::string selectedTrigger);

    std::map<const engine::GameObject*, engine::Ref<engine::Animator>> _3DObjectAnimator;
    std::map<const engine::GameObject*, bool> alreadyTriedFetchingAnimator;
    std::shared_ptr<ShopItem> _item;
    bool _enabledTreated = false;
};

// The button handler of a cell.
class ShopItemUIButtonBridge : public engine::Behaviour {
public:
    ShopItemUI* _shopItemUi = nullptr;
    void OnClick();
};

}  // namespace Quorim::Tavo::Shop
