#pragma once
// engine::RectTransform: a transform laid out as a rectangle inside its parent's rectangle.
//
// The rectangle's size is (anchorMax - anchorMin) * parent size + sizeDelta; its pivot sits at
// the anchor reference point (anchors interpolated by the pivot) plus anchoredPosition. Changing
// any of these updates the transform's local x and y. A parent that is no RectTransform counts as
// a rectangle of size zero. The rectangle and the world corners are kept between reads: a change
// of this transform's size inputs (anchors, sizeDelta, offsets) or of an ancestor's, or a new
// parent, forgets them here and below; a new pivot forgets this rectangle only (a child's size
// depends on its parent's size alone); a move forgets the corners with the world matrix.
// Main thread only.
#include <array>

#include "platform/engine/transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(Vector2 v) { anchorMin_ = v; Resized(); }
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(Vector2 v) { anchorMax_ = v; Resized(); }
    Vector2 pivot() const { return pivot_; }
    void set_pivot(Vector2 v) {
        pivot_ = v;
        layoutKnown_ = cornersKnown_ = false;
        Apply();
    }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(Vector2 v) { anchoredPosition_ = v; Apply(); }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(Vector2 v) { sizeDelta_ = v; Resized(); }
    // Lower-left and upper-right corners relative to their anchors; setting one keeps the other.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    void set_offsetMin(Vector2 v);
    Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
    void set_offsetMax(Vector2 v);

    // The rectangle in this transform's local space (relative to the pivot).
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

private:
    Vector2 ParentSize() const;
    Rect ComputeRect() const;
    // The size inputs changed: forget the kept rectangles here and below, then place the transform.
    void Resized() {
        DropLayout();
        Apply();
    }
    void Apply();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    mutable Rect rect_;
    mutable std::array<Vector3, 4> corners_;
};

}  // namespace engine
