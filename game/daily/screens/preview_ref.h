#pragma once
// PreviewRef: one reward slot of a daily-race screen, as a component on the slot's object: a 2D
// image, and a raw image the shop draws its live 3D preview into. Screens list their slots by
// reference ({"ref": "Banner/Slot0"}). Editor data.
#include "platform/engine/behaviour.h"

namespace engine {
class Image;
class RawImage;
}  // namespace engine

namespace Quorim {

class PreviewRef : public engine::Behaviour {
  public:
    engine::Image* Image = nullptr;
    engine::RawImage* RawImage = nullptr;
};

}  // namespace Quorim
