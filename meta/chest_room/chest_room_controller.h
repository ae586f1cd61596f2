#pragma once
// The chest room module: a grid of closed chests, each hiding a reward (a shop item or coins), and
// a row of keys, one per chest to open. ChestRoomController is the scene's singleton: it keeps
// the player's keys (local store "ChestRoomKeys"), builds the rewards of an opening, holds the
// opening's state (ChestRoomState) and raises the events through which the game pays out.
// The views are ChestRoomUI and ChestRoomItemUI (chest_room_ui.h).
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "foundation/serialized_events.h"
#include "game/neighbours/ads_types.h"
#include "game/neighbours/shop.h"
#include "game/statics/scene_singleton.h"
#include "meta/meta_event.h"
#include "shop/renderer3d/camera_settings.h"

namespace engine {
class Prefab;
class Sprite;
}  // namespace engine

namespace Quorim {
namespace DataCacheLocalNS {
class DataCacheLocal;
}
namespace Tools::UI {
class Renderer3DController;
}
}  // namespace Quorim

namespace Quorim::Tavo::ChestRoom {

class ChestRoomUI;
class ChestRoomColorPaletteScriptable;

// One reward behind a chest.
class ChestRoomItem {
public:
    ChestRoomItem() = default;
    virtual ~ChestRoomItem() = default;
    // 2D rewards.
    ChestRoomItem(std::string id, std::shared_ptr<engine::Sprite> sprite, bool isUnique);
    ChestRoomItem(std::string id, std::shared_ptr<engine::Sprite> sprite, int units);
    ChestRoomItem(std::string id, std::shared_ptr<engine::Sprite> sprite, std::string name);
    ChestRoomItem(std::string id, std::shared_ptr<engine::Sprite> sprite, std::string name, int units);
    // 3D rewards (a model template), framed by the given settings, else by the controller's default.
    using CameraSettingsPtr = std::shared_ptr<Tools::UI::CameraSettings>;
    ChestRoomItem(std::string id, std::shared_ptr<engine::Prefab> model, bool isUnique, CameraSettingsPtr settings = {});
    ChestRoomItem(std::string id, std::shared_ptr<engine::Prefab> model, int units, CameraSettingsPtr settings = {});
    ChestRoomItem(std::string id, std::shared_ptr<engine::Prefab> model, std::string name,
                  CameraSettingsPtr settings = {});
    ChestRoomItem(std::string id, std::shared_ptr<engine::Prefab> model, std::string name, int units,
                  CameraSettingsPtr settings = {});
    // A shop item, previewed in `status`.
    ChestRoomItem(IShopItem* shopItem, ShopItemStatus status);

    // Marks the reward found, uses a key of the current opening, then raises OnChestOpen.
    virtual void Discover();
    void SetBestReward(bool best) { isBestReward = best; }
    bool is3D() const { return static_cast<bool>(template_); }
    bool is2D() const { return !is3D(); }

    std::string id;
    std::string name;
    std::shared_ptr<engine::Sprite> image;
    std::shared_ptr<engine::Prefab> template_;
    bool isUnique = false;
    int numberOfUnits = 0;
    IShopItem* linkedShopItem = nullptr;
    ShopItemStatus shopItemStatus = ShopItemStatus::Locked;
    bool hasBeenDiscovered = false;
    bool isBestReward = false;
    bool overridenCameraSettings = false;
    // The creator's framing; none: the controller's default.
    CameraSettingsPtr cameraSettings;
};

using ChestRoomItemPtr = std::shared_ptr<ChestRoomItem>;

class ChestRoomItemEvent : public InspectorEvent<ChestRoomItemPtr> {};

class ChestRoomController : public SceneSingleton<ChestRoomController> {
public:
    static constexpr const char* LOG_TAG = "ChestRoom";
    static constexpr const char* CHEST_ROOM_KEYS_KEY = "ChestRoomKeys";

    // One opening of the room.
    class ChestRoomState {
    public:
        ChestRoomState(ChestRoomController* owner, std::vector<ChestRoomItemPtr> items, int keys, bool showRewarded)
            : currentItems(std::move(items)), remainingKeys(keys), showRewardedButton(showRewarded), owner_(owner) {}
        // A new set of keys (after a rewarded ad).
        void RefillKeys();
        // One key used by a chest being opened.
        void UseKey();

        std::vector<ChestRoomItemPtr> currentItems;
        int remainingKeys = 0;
        bool showRewardedButton = false;

    private:
        ChestRoomController* owner_;
    };

    // Start-up of the module when the object is created; the stored key count is read here too,
    // so a key won before any Init never writes over the saved count.
    void OnCreated() override;
    virtual void OnSceneCreate();
    // The scene's start-up call: reads the stored keys and hides the view.
    virtual void Init();

    virtual void Show(std::vector<ChestRoomItemPtr> items);
    virtual void Show(ChestRoomItemPtr bestItem, std::vector<int> amounts);
    virtual void Show(const std::vector<IShopItem*>& items);
    virtual void Show(IShopItem* bestItem, std::vector<int> amounts);
    virtual void Close();
    virtual void UpdateUI();
    virtual void WatchRewardedForKeys();
    virtual void SetMoney(int money);

    // Best item (if any) first, then coin chests from the largest kept amount down.
    std::vector<ChestRoomItemPtr> GenerateItemsList(ChestRoomItemPtr bestItem, std::vector<int> amounts);

    void AddKey();
    void Removekey();
    void ResetAllKeys();
    int GetNbKeys() const { return currentNbKeys; }
    bool HasAllKeys() const { return currentNbKeys >= nbKeys; }

    void SetChestRoomUI();
    void DebugDestroyItems();
    static bool isSceneObject(const engine::GameObject* object);
    // The renderer of the 3D rewards that are no shop items, made on first use. It stands on an
    // object of its own: a renderer lives on across scene loads, and so would the room's object.
    Tools::UI::Renderer3DController* renderer3D();

    ChestRoomState* state() const { return currentState.get(); }
    // The raised events.
    void RaiseChestOpen(const ChestRoomItemPtr& item) { OnChestOpen.Invoke(item); }
    void RaiseChestRoomClose() { OnChestRoomClose.Invoke(); }

    AdData _rewardedAdData{"ChestRoomMoreKeys", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false};
    ChestRoomUI* chestRoomUI = nullptr;
    std::shared_ptr<ChestRoomState> currentState;
    int nbKeys = 3;
    bool canHaveMoreChancesWithRewarded = true;
    bool displayMoneyAmount = true;
    ChestRoomItemEvent OnChestOpen;
    ActionEvent OnChestRoomOpen, OnChestRoomClose, OnChestRoomRewardedWatched, OnChestRoomAllKeysUsed,
        OnChestRoomAllChestsUnlocked;
    std::shared_ptr<engine::Sprite> coinImg;
    std::vector<int> coinAmounts;
    std::shared_ptr<ChestRoomColorPaletteScriptable> colorPalette;
    int currentNbKeys = 0;
    std::shared_ptr<Tools::UI::CameraSettings> defaultCameraSettings = std::make_shared<Tools::UI::CameraSettings>();

    static constexpr const char* RENDERER_ID = "ChestRoomRenderer";

protected:
    DataCacheLocalNS::DataCacheLocal* Store() const;
    void SaveKeys();
    void LoadKeys();

private:
    engine::Ref<Tools::UI::Renderer3DController> _renderer3D;
};

}  // namespace Quorim::Tavo::ChestRoom
