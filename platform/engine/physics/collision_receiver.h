#pragma once
// engine::ICollisionReceiver: implemented by behaviours that want the physics step's contact and
// trigger callbacks. A receiver gets them for the colliders of its own object and, when it sits on
// a Rigidbody's object, for the colliders of that body's children too. Only receivers that are
// active and enabled are called, after the step, in a fixed order (pairs ordered by the colliders'
// instance ids):
//   OnCollisionEnter  a solid contact began between a dynamic body and a static or kinematic
//                     collider (both sides are told)
//   OnTriggerEnter / OnTriggerExit  once per pair when a collider starts or stops overlapping a
//                     trigger (one side needs a Rigidbody). A pair whose collider is disabled,
//                     deactivated or destroyed is forgotten without an exit.
// Main thread only.
#include "platform/engine/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;  // the other collider
    Vector3 normal;                // unit contact normal, pointing from the other collider toward this one
    Vector3 point;                 // on the other collider's surface
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class ICollisionReceiver {
public:
    virtual ~ICollisionReceiver() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

}  // namespace engine
