#pragma once
// The popups module's announcement of a newly unlocked shop item. It hears the shop's events: an
// item unlocked (kept as the item to announce), the shop opened and closed (items unlocked while
// the shop is open are not announced). It can be shown while it holds an item, and only then (a
// forced request without one shows nothing).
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
class SubShopController;
}

namespace Quorim::Tavo::PopupsManager {

class PopupNewSkin : public Popup {
public:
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
    void StopListening();

    IShopItem* _unlockedItem = nullptr;
    // The shop whose events are heard, and the listeners' ids (unlocked, open, close).
    engine::Ref<SubShopController> _shop;
    int _listeners[3] = {0, 0, 0};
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
