#pragma once
// The chest room's views: ChestRoomUI (keys row, chest grid, best-reward panel, coin balance and
// buttons) and ChestRoomItemUI (one chest, then its reward), with the button bridges that let a
// button's click reach them. Shop rewards are drawn through the shop's preview (the race's shop
// neighbour); other rewards by their picture.
// Main thread only.
#include <memory>
#include <vector>

#include "meta/chest_room/chest_room_controller.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Prefab;
class RawImage;
class Text;
class Transform;
}  // namespace engine

namespace Quorim::Tavo::ChestRoom {

class ChestRoomItemUI;

class ChestRoomUI : public engine::Behaviour {
public:
    static constexpr const char* DEACTIVATE_EVENT = "DeactivateSceneObject";

    // The end of the closing animation (its event) deactivates the view.
    void Awake() override;
    void OnDestroy() override;
    virtual void UpdateUI();
    virtual void UpdateKeysCountUI();
    virtual void Open();
    virtual void Close();
    virtual void AnimateNoMoreKeysUI(bool showRewardedButton);
    virtual void AnimateEarnedKeysUI();
    virtual void WatchRewarded();
    virtual void BestRewardDiscovered();

    void CreateKeys(int n);
    void DestroyKeys();
    void CreateAllChests(std::vector<ChestRoomItemPtr>& items);
    void CreateChestForItem(const ChestRoomItemPtr& item);
    void DestroyAllChests();
    // Bound to the end of the closing animation.
    void DeactivateSceneObject();
    void SetChestRoomController();

    ChestRoomController* controller = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* MoneyDisplayHolder = nullptr;
    engine::Text* moneyText = nullptr;
    engine::Transform* ChestsHolder = nullptr;
    engine::Text* openXChestsText = nullptr;
    ChestRoomItemUI* bestRewardUI = nullptr;
    engine::Transform* KeysHolder = nullptr;
    engine::GameObject* rewardedButton = nullptr;
    engine::GameObject* closeButton = nullptr;
    engine::GameObject* noThanksButton = nullptr;
    std::shared_ptr<engine::Prefab> chestUITemplate;
    std::shared_ptr<engine::Prefab> keyUITemplate;
    int nbChestsOpened = 0;
    std::vector<ChestRoomItemUI*> chests;
    bool bestRewardDiscovered = false;

protected:
    engine::Routine StartDelayedChestAnimations();
    // The opening whose rewards are on screen (UpdateUI builds the views once per opening).
    const ChestRoomController::ChestRoomState* builtFor_ = nullptr;
    engine::Ref<engine::Animator> eventsAnimator_;
    int eventsHandler_ = 0;
};

class ChestRoomItemUI : public engine::Behaviour {
public:
    void Awake() override { OnSceneCreate(); }
    virtual void OnSceneCreate();
    virtual void OnClick();
    virtual void UpdateUI();
    virtual void StopRendering();
    virtual void SetupObject3D();
    virtual void ActivateOpenChestFx() {}
    virtual void DisableOpenChestFx() {}

    void StartAnimation();
    void SetItem(ChestRoomItemPtr reward) { item = std::move(reward); }
    void SetChestRoomUI(ChestRoomUI* room) { chestRoomUI = room; }
    bool is3D() const { return item && item->is3D(); }
    bool is2D() const { return !is3D(); }

    bool isBestRewardUI = false;
    engine::Image* image = nullptr;
    engine::Image* coinsImage = nullptr;
    engine::Text* nbText = nullptr;
    engine::RawImage* texture3D = nullptr;
    engine::Image* texture3DFrame = nullptr;
    engine::RawImage* coinsTexture3D = nullptr;
    engine::Animator* animator3DFrame = nullptr;
    engine::Animator* animator = nullptr;
    engine::CanvasGroup* chestHolder = nullptr;
    engine::CanvasGroup* coinsHolder = nullptr;
    engine::CanvasGroup* itemHolder = nullptr;
    engine::RawImage* _fxImage = nullptr;
    ChestRoomItemPtr item;
    ChestRoomUI* chestRoomUI = nullptr;

protected:
    engine::RawImage* Target3D() const;
    // The shop item whose preview this view draws, while it draws one.
    IShopItem* rendered_ = nullptr;
    // The id of the model this view draws through the room's renderer, while it draws one.
    std::string renderedModel_;
};

// Button bridges: a button's click bound in data reaches the view on the same object.
class ChestRoomItemButtonBridge : public engine::Behaviour {
public:
    void OnClick();

private:
    engine::Ref<ChestRoomItemUI> target_;
};

class ChestRoomUIButtonBridge : public engine::Behaviour {
public:
    void WatchRewarded();
    void Close();

private:
    ChestRoomUI* Target();
    engine::Ref<ChestRoomUI> target_;
};

}  // namespace Quorim::Tavo::ChestRoom
