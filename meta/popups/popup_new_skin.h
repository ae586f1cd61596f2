#pragma once
// The popups module's announcement of a newly unlocked shop item. It hears the shop's unlock
// notification ("Tavo-ShopItemUnlockedNotification" with the item id) and keeps the last item
// unlocked while the shop screen is closed (items unlocked in the shop itself are not announced);
// it can be shown while it holds one, and only then (a forced request without one shows nothing).
// Main thread only.
#include <memory>
#include <string>

#include "game/neighbours/shop.h"
#include "meta/popups/popups_controller.h"

namespace engine {
class Image;
class RawImage;
}  // namespace engine

namespace Quorim {
namespace Services::DevTools::Event {
class ListenerRef;
}
}  // namespace Quorim

namespace Quorim::Tavo::PopupsManager {

class PopupNewSkin : public Popup {
public:
    static constexpr const char* SHOP_ITEM_UNLOCKED_NOTIFICATION = "Tavo-ShopItemUnlockedNotification";

    void Init() override;
    void OnDestroy() override;
    virtual void ItemUnlocked(const std::string& id);
    void LockItemsRegistration() { _itemsRegistrationLocked = true; }
    void UnlockItemsRegistration() { _itemsRegistrationLocked = false; }
    bool CanBeShown() override;
    void Show() override;
    void Hide() override;
    IShopItem* unlockedItem() const { return _unlockedItem; }

    engine::Image* image2D = nullptr;
    engine::RawImage* image3D = nullptr;
    bool _itemsRegistrationLocked = false;

private:
    // The shop counts as open while its view is active.
    static bool ShopIsOpen();

    IShopItem* _unlockedItem = nullptr;
    std::shared_ptr<Services::DevTools::Event::ListenerRef> _listener;
};

// A button on the popup's object reaches the popup.
class PopupNewSkinButtonBridge : public engine::Behaviour {
public:
    void OnClickHide();

private:
    engine::Ref<PopupNewSkin> target_;
};

}  // namespace Quorim::Tavo::PopupsManager

namespace Quorim {
// The game's announcement: the module's as it is.
class SubPopupNewSkin : public Tavo::PopupsManager::PopupNewSkin {};
}  // namespace Quorim
