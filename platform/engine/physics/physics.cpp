/*
 * Connects the static Physics calls to their two sources: settings are read and written in
 * PhysicsSettings, and queries go to the PhysicsScene of the current world. A query looks the
 * scene up without creating it, so a world without one simply reports no hit. The scene reads
 * gravity and the trigger setting while it steps or casts, so a change counts from the next use.
 */
#include "platform/engine/physics/physics.h"

#include <string>

#include "platform/engine/debug_log.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/collision_receiver.h"
#include "platform/engine/physics/physics_scene.h"
#include "platform/engine/physics/physics_settings.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/world.h"

namespace engine {

using detail::PhysicsScene;
using detail::PhysicsSettings;

// The hit keeps a plain pointer and asks the collider anew at each call, so it must not be used
// after the collider is destroyed.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Vector3 Physics::gravity() { return PhysicsSettings::gravity; }
void Physics::set_gravity(Vector3 g) { PhysicsSettings::gravity = g; }
bool Physics::queriesHitTriggers() { return PhysicsSettings::queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool on) { PhysicsSettings::queriesHitTriggers = on; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!PhysicsSettings::ValidLayer(layer1) || !PhysicsSettings::ValidLayer(layer2)) {
        Debug::LogError("layer numbers must lie between 0 and 31, not " + std::to_string(layer1) + " and " +
                        std::to_string(layer2));
        return;
    }
    // Each layer has a 32-bit mask of the layers it ignores, and both directions are written to
    // keep the table symmetric: for layers 3 and 5, bit 5 changes in ignored[3] and bit 3 in
    // ignored[5].
    auto set = [&](int a, int b) {
        if (ignore)
            PhysicsSettings::ignored[a] |= 1u << b;
        else
            PhysicsSettings::ignored[a] &= ~(1u << b);
    };
    set(layer1, layer2);
    set(layer2, layer1);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer number gives false here, without the error log that the setter writes.
    return PhysicsSettings::ValidLayer(layer1) && PhysicsSettings::ValidLayer(layer2) &&
           !PhysicsSettings::LayersCollide(layer1, layer2);
}

void Physics::ResetSettings() {
    PhysicsSettings::gravity = Vector3{0, -9.81f, 0};
    PhysicsSettings::queriesHitTriggers = true;
    PhysicsSettings::ignored.fill(0);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsScene* scene = PhysicsScene::Of(World::Current(), false);
    // The hit is written only when the result is true; after a miss it keeps whatever the caller
    // had in it.
    return scene && scene->Raycast(origin, direction, maxDistance, layerMask, &hit, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    // Passing a list instead of a single hit makes the scene collect and sort all hits; without a
    // scene the returned list is empty.
    if (PhysicsScene* scene = PhysicsScene::Of(World::Current(), false))
        scene->Raycast(origin, direction, maxDistance, layerMask, nullptr, &hits);
    return hits;
}

void Physics::SyncTransforms() {
    if (PhysicsScene* scene = PhysicsScene::Of(World::Current(), false)) scene->Invalidate();
}

}  // namespace engine
