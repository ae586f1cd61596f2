#pragma once
// engine::Graphic: a visible UI element (text, image, raw image). It is hit by pointers when
// raycastTarget is set, it is enabled and active, it sits under an enabled canvas, the canvas
// groups over it block raycasts, and the point is inside its rectangle on screen.
// Main thread only.
#include <memory>
#include <optional>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/rendering/material.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // null: the default UI material

    RectTransform* rectTransform() const;
    // The nearest canvas over this graphic (its own object included); null when none.
    Canvas* canvas() const;
    // The rectangle on screen in pixels (the bounds of the projected corners); empty without a
    // rect transform.
    std::optional<Rect> ScreenRect() const;
    // Whether a pointer at `screenPoint` hits this graphic (see above).
    bool Raycast(Vector2 screenPoint) const;
};

}  // namespace engine
