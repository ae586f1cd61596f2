#pragma once
// engine::Rigidbody: makes its object's colliders (and those of its children) move under the
// physics step.
//
// Each physics step, a dynamic body (not kinematic): velocity += gravity (when useGravity) and
// the accumulated forces, then velocity *= max(0, 1 - drag * step); the position advances by
// velocity * step, in sub-steps of at most half the body's smallest sphere or capsule radius (up
// to 16), and after each, contacts with static and kinematic colliders push it out along the
// shortest way and remove the velocity component into the surface (frictionless). Dynamic bodies
// pass through each other; box colliders on a dynamic body only sense triggers.
// A kinematic body moves only by MovePosition / set_position; it blocks dynamic bodies and meets
// triggers. Forces and impulses take effect in the next physics step (a velocity read before it
// does not include them). Frozen position axes keep their value; frozen rotation axes ignore the
// angular velocity. The position is the transform's: setting either teleports the body.
// A disabled Rigidbody, or one on an inactive object, is not simulated.
// Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {

namespace detail {
class PhysicsScene;
}

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Behaviour {
public:
    Vector3 velocity;
    Vector3 angularVelocity;  // radians per second, world axes
    float mass = 1;           // values at or below zero act as a tiny positive mass
    float drag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 position() const;
    void set_position(Vector3 p);  // teleport, at once
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    // Moves the body to p in the next physics step (the way to move a kinematic body).
    void MovePosition(Vector3 p);
    // Force: mass * acceleration over the step; Acceleration: ignores mass; Impulse: an instant
    // change of momentum; VelocityChange: an instant change of velocity, ignoring mass.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsScene;
    Vector3 pendingAcceleration_;
    Vector3 pendingVelocityChange_;
    Vector3 movePosition_;
    bool hasMovePosition_ = false;
};

}  // namespace engine
