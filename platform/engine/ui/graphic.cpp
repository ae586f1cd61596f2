/*
 * Finds the screen rectangle of a UI element and tests pointers against it. Raycast goes through
 * the flags, canvas and groups first and computes the rectangle last.
 */
#include "platform/engine/ui/graphic.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

std::optional<Rect> Graphic::ScreenRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return std::nullopt;
    Canvas* c = canvas();
    Camera* cam = c ? c->ProjectionCamera() : nullptr;
    // Starting from inverted infinities, the first corner sets all four bounds. Corners from (10,
    // 20) to (110, 70) give x 10, y 20, width 100, height 50.
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
    for (Vector3 p : rt->GetWorldCorners()) {
        if (cam) p = cam->WorldToScreenPoint(p);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Graphic::Raycast(Vector2 p) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled() || !CanvasGroup::AllowsRaycasts(*gameObject())) return false;
    auto r = ScreenRect();
    // Edges count as inside. For a rotated element the test covers the whole bounding box,
    // including the areas outside its shape.
    return r && p.x >= r->xMin() && p.x <= r->xMax() && p.y >= r->yMin() && p.y <= r->yMax();
}

}  // namespace engine
