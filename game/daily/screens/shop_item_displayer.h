#pragma once
// ShopItemDisplayer: shows one shop item (as unlocked) in an image and a 3D preview surface while
// the object is enabled. Main thread only.
#include "platform/engine/behaviour.h"

namespace engine {
class Image;
class RawImage;
}  // namespace engine

namespace Quorim {

class IShopItem;

class ShopItemDisplayer : public engine::Behaviour {
  public:
    IShopItem* item = nullptr;  // set by code (SetItem) or a host
    engine::Image* img = nullptr;
    engine::RawImage* rawImg = nullptr;

    // Stops the current item's preview, then shows the new one when the object is active.
    void SetItem(IShopItem* newItem);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void StartRender();
    void StopRender();
};

}  // namespace Quorim
