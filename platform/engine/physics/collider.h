#pragma once
// engine::Collider and its shapes: the solid (or, with isTrigger, sensing) volume of a scene
// object for the physics step and ray casts.
//
// A collider takes part while it is enabled and its object is active in the hierarchy. It belongs
// to the Rigidbody on its object or nearest ancestor (attachedRigidbody); without one it is
// static. Shapes follow the transform chain: position, rotation and scale, a negative scale
// (a mirrored section) included. A sphere's radius scales by the largest absolute axis scale, a
// capsule's radius by the largest of its two cross axes.
// Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/world_shape.h"

namespace engine {

class Rigidbody;

namespace detail {
class PhysicsScene;
}

// What a collider's world shape and its part in the step are made of, besides the transform
// chain: the physics scene keeps a static shape while these and the transforms stay the same.
struct ColliderInputs {
    Vector3 center;
    Vector3 size;
    float radius = 0;
    float height = 0;
    int direction = 0;
    int layer = 0;
    bool isTrigger = false;
    bool operator==(const ColliderInputs&) const = default;
};

class Collider : public Behaviour {
public:
    // A trigger never blocks; it reports OnTriggerEnter/OnTriggerExit instead.
    bool isTrigger = false;

    // The Rigidbody on this object or the nearest ancestor that has one; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape in world space, from the current transform chain.
    virtual detail::WorldShape ComputeWorldShape() const = 0;
    // The object's layer, isTrigger and the shape's own fields.
    virtual ColliderInputs Inputs() const;

private:
    friend class detail::PhysicsScene;
    bool countedStatic_ = false;  // counted in its transforms' static shapes
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    detail::WorldShape ComputeWorldShape() const override;
    ColliderInputs Inputs() const override;
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();
    detail::WorldShape ComputeWorldShape() const override;
    ColliderInputs Inputs() const override;
};

// A cylinder with hemispherical ends along local axis `direction` (0 x, 1 y, 2 z); `height`
// includes both ends.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    detail::WorldShape ComputeWorldShape() const override;
    ColliderInputs Inputs() const override;
};

}  // namespace engine
