#pragma once
// engine::Physics: the settings of the physics step and the queries of the current world's
// colliders.
//
// The step runs in each fixed step of the world (World's PhysicsStep phase, after FixedUpdate),
// with the fixed step length; see rigidbody.h and collision_receiver.h for what it does.
// Settings are process-wide (gravity, the layer collision matrix, whether queries hit triggers);
// ResetSettings restores the defaults.
// Queries see colliders as they were at the last physics step or the start of the current frame,
// whichever is later, plus colliders enabled since; SyncTransforms makes them see transforms
// moved by hand since then. A ray starting inside a collider does not hit it.
// Main thread only.
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + Vector3::Normalize(direction) * distance; }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    static Vector3 gravity();
    static void set_gravity(Vector3 g);
    // Whether ray casts hit trigger colliders (default true).
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool on);
    // Layers 0 to 31; others are refused with an error log.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void ResetSettings();

    // The nearest hit along the ray (the direction is normalised; a zero direction hits nothing)
    // within maxDistance, on the layers of layerMask.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);
    static void SyncTransforms();
};

}  // namespace engine
