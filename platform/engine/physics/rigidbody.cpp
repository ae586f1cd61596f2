/*
 * Passes pose reads and writes to the transform, and queues forces and moves in pending fields for
 * the physics step. Enabling adds the body to its world's scene, made on demand; disabling takes
 * it out.
 */
#include "platform/engine/physics/rigidbody.h"

#include <algorithm>

#include "platform/engine/physics/physics_scene.h"
#include "platform/engine/world.h"

namespace engine {

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::set_position(Vector3 p) {
    transform()->set_position(p);
    if (auto* scene = detail::PhysicsScene::Of(gameObject()->world(), false)) scene->BodyMoved(this);
}

Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::set_rotation(Quaternion q) {
    transform()->set_rotation(q);
    if (auto* scene = detail::PhysicsScene::Of(gameObject()->world(), false)) scene->BodyMoved(this);
}

void Rigidbody::MovePosition(Vector3 p) {
    // A later call before the step replaces this target; targets do not add up.
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The floor keeps a zero or negative mass from dividing by zero or reversing the force. With
    // mass 2, a Force of 10 queues an acceleration of 5.
    const float m = std::max(mass, 1e-7f);
    switch (mode) {
    case ForceMode::Force: pendingAcceleration_ = pendingAcceleration_ + force / m; break;
    case ForceMode::Acceleration: pendingAcceleration_ = pendingAcceleration_ + force; break;
    case ForceMode::Impulse: pendingVelocityChange_ = pendingVelocityChange_ + force / m; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ = pendingVelocityChange_ + force; break;
    }
}

void Rigidbody::OnEnable() {
    if (auto* scene = detail::PhysicsScene::Of(gameObject()->world(), true)) scene->Add(this);
}

void Rigidbody::OnDisable() {
    if (auto* scene = detail::PhysicsScene::Of(gameObject()->world(), false)) scene->Remove(this);
}

}  // namespace engine
