#pragma once
// World-space collision shapes and the geometry on them: ray casts, contacts of round shapes
// (spheres and capsules, both a segment with a radius) against any shape, and overlap tests.
// Box axes are unit vectors; a mirrored (negatively scaled) box has a flipped axis and the same
// extents, so every test below is indifferent to the sign of the scale.
// Plain values, no shared state: safe on any thread.
#include "platform/engine/math.h"

namespace engine::detail {

struct WorldShape {
    enum class Kind { Round, Box } kind = Kind::Round;
    Vector3 a, b;        // round: segment ends (equal for a sphere)
    float radius = 0;    // round
    Vector3 center;      // box
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;        // box half extents along the axes
    Vector3 min, max;    // bounding box

    static WorldShape Round(Vector3 a, Vector3 b, float radius);
    static WorldShape Box(Vector3 center, const Vector3 axes[3], Vector3 half);
    void Translate(Vector3 d);
    Vector3 ClosestPointOnBox(Vector3 p) const;
};

// The first entry point of the ray (unit direction) within maxDistance. A ray that starts inside
// the shape does not hit it.
bool RayShape(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal);

// Contact of a round shape with another shape. True when their surfaces are closer than `margin`;
// `normal` then points from `other` toward `round`, `depth` is the overlap (negative while they
// only nearly touch) and `point` lies on the surface of `other`.
bool RoundContact(const WorldShape& round, const WorldShape& other, float margin, Vector3& normal, float& depth,
                  Vector3& point);

// Whether two shapes overlap (touching counts).
bool Overlap(const WorldShape& s, const WorldShape& t);

}  // namespace engine::detail
