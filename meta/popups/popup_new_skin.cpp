#include "meta/popups/popup_new_skin.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "shop/game/sub_shop_controller.h"

namespace Quorim::Tavo::PopupsManager {

void PopupNewSkin::Init() {
    SubShopController* shop = SubShopController::Instance();
    if (!shop || _shop.Get() == shop) return;
    StopListening();
    _shop = shop;
    engine::Ref<PopupNewSkin> self(this);
    _listeners[0] = shop->OnItemUnlocked.AddListener([self](const std::string& id) {
        if (PopupNewSkin* popup = self.Get()) popup->ItemUnlocked(id);
    });
    _listeners[1] = shop->OnOpenShop.AddListener([self] {
        if (PopupNewSkin* popup = self.Get()) popup->LockItemsRegistration();
    });
    _listeners[2] = shop->OnCloseShop.AddListener([self] {
        if (PopupNewSkin* popup = self.Get()) popup->UnlockItemsRegistration();
    });
}

void PopupNewSkin::StopListening() {
    if (SubShopController* shop = _shop.Get()) {
        shop->OnItemUnlocked.RemoveListener(_listeners[0]);
        shop->OnOpenShop.RemoveListener(_listeners[1]);
        shop->OnCloseShop.RemoveListener(_listeners[2]);
    }
    _shop = nullptr;
}

void PopupNewSkin::OnDestroy() { StopListening(); }

void PopupNewSkin::ItemUnlocked(const std::string& id) {
    if (_itemsRegistrationLocked) return;
    if (ISubShopController* shop = SubShop()) _unlockedItem = shop->GetSubShopItem(id);
}

bool PopupNewSkin::CanBeShown() { return _unlockedItem && Popup::CanBeShown(); }

void PopupNewSkin::Show() {
    // A forced request without an item to announce shows nothing.
    if (!_unlockedItem) return;
    Popup::Show();
    if (ISubShopController* shop = SubShop())
        shop->StartRendering(_unlockedItem, ShopItemStatus::Unlocked, nullptr, image3D, true, nullptr, "", "", false);
    if (engine::Object::IsAlive(image2D)) image2D->gameObject()->SetActive(false);
    if (engine::Object::IsAlive(image3D)) image3D->gameObject()->SetActive(true);
}

void PopupNewSkin::Hide() {
    if (ISubShopController* shop = SubShop(); shop && _unlockedItem)
        shop->StopRendering(_unlockedItem, ShopItemStatus::Unlocked, image3D);
    _unlockedItem = nullptr;
    Popup::Hide();
}

void PopupNewSkinButtonBridge::OnClickHide() {
    if (!target_) target_ = GetComponent<PopupNewSkin>();
    if (PopupNewSkin* popup = target_.Get()) popup->Hide();
}

}  // namespace Quorim::Tavo::PopupsManager
