/*
 * Turns a collider's local fields and its transform matrix into a world-space shape, and enters
 * the collider in its world's physics scene while it is enabled. The scene takes the geometry from
 * ComputeWorldShape() and compares the values of Inputs() to tell whether a kept static shape
 * still holds. A field that affects the shape therefore has to appear in both.
 */
#include "platform/engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/physics_scene.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// The transform's axes in world space: unit directions and the scale along each (the length of
// the matrix column; a mirrored axis keeps its length and flips its direction).
struct Frame {
    Matrix4x4 m;
    Vector3 axis[3];
    float scale[3];
    // A sphere needs no axes.
    explicit Frame(const Transform& t, bool axes = true) : m(t.localToWorldMatrix()) {
        for (int i = 0; i < 3; ++i) {
            Vector3 col{m.m[0][i], m.m[1][i], m.m[2][i]};
            scale[i] = col.Magnitude();
            // An axis scaled to almost nothing has no direction left to normalise, so the world
            // axis stands in and a division by zero is avoided.
            if (axes) axis[i] = scale[i] > 1e-12f ? col / scale[i] : Unit(i);
        }
    }
    static Vector3 Unit(int i) { return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward()); }
    Vector3 Point(Vector3 p) const { return m.MultiplyPoint3x4(p); }
};

}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
    if (auto* scene = detail::PhysicsScene::Of(gameObject()->world(), true)) scene->Add(this);
}

void Collider::OnDisable() {
    // Looks the scene up without creating one: a world that has none holds no entry to remove.
    if (auto* scene = detail::PhysicsScene::Of(gameObject()->world(), false)) scene->Remove(this);
}

ColliderInputs Collider::Inputs() const {
    ColliderInputs in;
    in.layer = gameObject()->layer();
    in.isTrigger = isTrigger;
    return in;
}

ColliderInputs SphereCollider::Inputs() const {
    ColliderInputs in = Collider::Inputs();
    in.center = center;
    in.radius = radius;
    return in;
}

ColliderInputs BoxCollider::Inputs() const {
    ColliderInputs in = Collider::Inputs();
    in.center = center;
    in.size = size;
    return in;
}

ColliderInputs CapsuleCollider::Inputs() const {
    ColliderInputs in = Collider::Inputs();
    in.center = center;
    in.radius = radius;
    in.height = height;
    in.direction = direction;
    return in;
}

detail::WorldShape SphereCollider::ComputeWorldShape() const {
    Frame f(*transform(), false);
    Vector3 c = f.Point(center);
    float r = std::fabs(radius) * std::max({f.scale[0], f.scale[1], f.scale[2]});
    return detail::WorldShape::Round(c, c, r);
}

detail::WorldShape BoxCollider::ComputeWorldShape() const {
    Frame f(*transform());
    // Half extents along the box's own axes: a size of 2 on an axis scaled by 3 gives 3.
    Vector3 half{std::fabs(size.x) * f.scale[0] / 2, std::fabs(size.y) * f.scale[1] / 2, std::fabs(size.z) * f.scale[2] / 2};
    return detail::WorldShape::Box(f.Point(center), f.axis, half);
}

detail::WorldShape CapsuleCollider::ComputeWorldShape() const {
    Frame f(*transform());
    // A direction outside 0 to 2 is drawn to the nearest valid axis, so 5 acts as 2.
    const int k = std::clamp(direction, 0, 2);
    float cross = 0;
    for (int i = 0; i < 3; ++i)
        if (i != k) cross = std::max(cross, f.scale[i]);
    const float r = std::fabs(radius) * cross;
    // Distance from the centre to each end's sphere centre. Radius 0.5 and height 2 at scale 1
    // give 2 / 2 - 0.5 = 0.5, so the tips lie 1 from the centre; a height below the diameter gives
    // 0, which is a sphere.
    const float half = std::max(0.0f, std::fabs(height) * f.scale[k] / 2 - r);
    Vector3 c = f.Point(center);
    return detail::WorldShape::Round(c - f.axis[k] * half, c + f.axis[k] * half, r);
}

}  // namespace engine
