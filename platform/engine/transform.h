#pragma once
// engine::Transform: position, rotation and scale of a scene object, local to its parent, and
// the ordered children. World values are derived through the parent chain; the world matrix, its
// inverse and the world rotation are kept until this transform or one above it changes (a rect
// transform's rectangle and world corners likewise, see RectTransform). A change to a transform
// whose subtree holds static colliders tells the world's physics scene, which keeps its static
// shapes until then.
// Main thread only.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

namespace detail {
class PhysicsScene;
}

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) {
        localRotation_ = Quaternion::Normalize(q);
        Moved();
    }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Moved();
    }

    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
    Matrix4x4 worldToLocalMatrix() const { return WorldInverse(); }
    Vector3 TransformPoint(Vector3 p) const { return WorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldInverse().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    void set_parent(Transform* p) { SetParent(p, true); }
    // Appends this transform to p's children (null: a root). Refused, with an error log, when p is
    // this transform or one of its descendants. With worldPositionStays the world position,
    // rotation and (approximately) scale are kept.
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // null when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a descendant by "a/b/c" path; null when none.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* p) const;  // p is this or an ancestor

protected:
    friend class GameObject;
    friend class World;
    friend class detail::PhysicsScene;
    // Moves hierarchy and local values from the transform this one replaces.
    void TakeOver(Transform& old);
    // Forgets the kept rectangle of this transform and of the rect transforms below it that
    // were laid out against it. One that keeps none has none kept below it that depends on it
    // (a child's rectangle is made from its parent's), so the walk stops there.
    void DropLayout() const {
        layoutKnown_ = cornersKnown_ = false;
        for (const Transform* c : children_)
            if (c->layoutKnown_) c->DropLayout();
    }

    mutable bool layoutKnown_ = false;   // a rect transform's rectangle is kept
    mutable bool cornersKnown_ = false;  // ... and its world corners (only while the world matrix is)

private:
    const Matrix4x4& WorldMatrix() const;
    const Matrix4x4& WorldInverse() const;
    // Forgets the kept matrices and rotations of this subtree. A transform that keeps neither has
    // none kept below it (each is made from its parent's), so the walk stops there.
    void DropWorld() const {
        if (worldKnown_ || rotationKnown_) DropKnownWorld();
    }
    void DropKnownWorld() const;
    void Moved() {
        DropWorld();
        if (staticShapes_ > 0) StaticShapesMoved(false);
    }
    // Tells the physics scene; `reparented` when the subtree changed parents.
    void StaticShapesMoved(bool reparented);
    // Adds n to the static-shape count of this transform and its ancestors.
    void CountStaticShapes(int n);

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    int staticShapes_ = 0;  // static colliders in this subtree, counted by the physics scene
    mutable Matrix4x4 world_;
    mutable Matrix4x4 worldInverse_;
    mutable Quaternion worldRotation_;
    mutable bool worldKnown_ = false;
    mutable bool inverseKnown_ = false;
    mutable bool rotationKnown_ = false;
};

}  // namespace engine
