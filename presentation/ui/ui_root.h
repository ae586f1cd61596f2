#pragma once
// UIRoot: the root object of the UI, with its three containers and the popups' shared background
// layer (a direct child of the popup container). Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/rect_transform.h"

namespace Quorim {

class UIRoot : public engine::Behaviour {
public:
    engine::RectTransform* hudContainer = nullptr;
    engine::RectTransform* pageContainer = nullptr;
    engine::RectTransform* popupContainer = nullptr;
    engine::RectTransform* backgroundLayer = nullptr;

    engine::RectTransform* HUDContainer() const { return hudContainer; }
    engine::RectTransform* PageContainer() const { return pageContainer; }
    engine::RectTransform* PopupContainer() const { return popupContainer; }
    engine::RectTransform* BackgroundLayer() const { return backgroundLayer; }
};

}  // namespace Quorim
