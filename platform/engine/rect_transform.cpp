/*
 * Computes the rectangle from the anchors and the parent's size, and the local position from the
 * anchors, pivot and anchored position. Setters change the inputs, drop the kept results and call
 * Apply; rect and GetWorldCorners recompute on the next read. Reading a rectangle can compute
 * those of its ancestors on the way up.
 */
#include "platform/engine/rect_transform.h"

namespace engine {

Vector2 RectTransform::ParentSize() const {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    if (!p) return {};
    Rect r = p->rect();
    return {r.width, r.height};
}

Rect RectTransform::rect() const {
    if (!layoutKnown_) {
        rect_ = ComputeRect();
        layoutKnown_ = true;
    }
    return rect_;
}

Rect RectTransform::ComputeRect() const {
    // In a parent 200 wide, anchors 0 to 1 with sizeDelta -20 give a width of 180; pivot 0.5 then
    // puts the left edge at -90.
    Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, ParentSize()) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    Vector2 ref = anchoredPosition_;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
        Rect pr = p->rect();
        Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
        // The parent's rectangle is relative to its own pivot, hence the added pr.x and pr.y.
        ref = ref + Vector2{pr.x + a.x * pr.width, pr.y + a.y * pr.height};
    }
    Vector3 lp = localPosition();
    set_localPosition({ref.x, ref.y, lp.z});
}

void RectTransform::set_offsetMin(Vector2 v) {
    // Read before sizeDelta_ changes, because the opposite corner is derived from it.
    Vector2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + Vector2::Scale(sizeDelta_, pivot_);
    Resized();
}

void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + Vector2::Scale(sizeDelta_, pivot_);
    Resized();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parent = ParentSize();
    // Solves the size formula for sizeDelta: width 50 under a fully stretched 200-wide parent
    // gives -150.
    if (axis == Axis::Horizontal) sizeDelta_.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    Resized();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    if (!cornersKnown_) {
        corners_ = GetLocalCorners();
        const Matrix4x4 m = localToWorldMatrix();
        for (auto& c : corners_) c = m.MultiplyPoint3x4(c);
        cornersKnown_ = true;
    }
    return corners_;
}

}  // namespace engine
