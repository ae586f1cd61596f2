/*
 * Builds world-space shapes and answers ray, contact and overlap queries on them. RayShape and
 * Overlap choose a routine by the kind of shape: round shapes reduce to distances from a segment
 * compared with radii, while boxes are handled by projecting onto their axes. A round shape
 * against a box goes through RoundContact, which picks one point on the segment and tests a sphere
 * there with SphereBox. Output parameters mean something only when the function returns true.
 */
#include "platform/engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Mostly compared with squared lengths, where it stands for a length of 0.0001; RayBox compares it
// with a plain direction component.
constexpr float kTiny = 1e-8f;

float Comp(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Projects p onto the line and clamps the parameter to 0..1, so a point beyond an end gives that
// end. With a = (0,0,0), b = (4,0,0) and p = (6,3,0), 24/16 = 1.5 clamps to 1 and the result is b.
// The early return for a near-zero length avoids a division by zero and serves spheres.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 d = b - a;
    float len2 = d.SqrMagnitude();
    if (len2 < kTiny) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, d) / len2);
    return a + d * t;
}

// Closest points of segments p1-q1 and p2-q2.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    // Both segments are points: s and t stay 0, so the results are p1 and p2.
    if (a < kTiny && e < kTiny) {
    } else if (a < kTiny) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e < kTiny) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // denom approaches zero for parallel segments, where no single s is best; 0 is taken
            // and t is derived from it.
            s = denom > kTiny ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Once t is pinned to an end of the second segment, s must be solved again for that
            // end, since the earlier s belonged to the unclamped t.
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Ray against a sphere, from outside it.
bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float& t) {
    // The quadratic has no leading coefficient, so d must have unit length. With c at the origin,
    // r = 1, o = (-5,0,0) and d = (1,0,0): b = -5, q = 24, disc = 1 and t = 4, the nearer
    // crossing.
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d), q = m.SqrMagnitude() - r * r;
    float disc = b * b - q;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Tests the two end spheres and then the cylinder side, keeping the smallest distance. `best` is
// read only after `hit` is set, so the caller's initial value does not matter.
bool RayRound(const WorldShape& s, Vector3 o, Vector3 d, float& best, Vector3& normal) {
    if ((o - ClosestOnSegment(s.a, s.b, o)).SqrMagnitude() <= s.radius * s.radius) return false;  // inside
    bool hit = false;
    float t;
    for (Vector3 c : {s.a, s.b})
        if (RaySphere(c, s.radius, o, d, t) && (!hit || t < best)) {
            hit = true;
            best = t;
            normal = Vector3::Normalize(o + d * t - c);
        }
    Vector3 axis = s.b - s.a;
    float len = axis.Magnitude();
    if (len > 1e-6f) {
        Vector3 u = axis / len, m = o - s.a;
        // Removing the part along the axis leaves a circle test in the plane across it. A is near
        // zero for a ray parallel to the axis, which can enter through the end spheres alone.
        Vector3 dp = d - u * Vector3::Dot(d, u), mp = m - u * Vector3::Dot(m, u);
        float A = dp.SqrMagnitude(), B = Vector3::Dot(mp, dp), C = mp.SqrMagnitude() - s.radius * s.radius;
        float disc = B * B - A * C;
        if (A > kTiny && disc >= 0) {
            t = (-B - std::sqrt(disc)) / A;
            float along = Vector3::Dot(m + d * t, u);
            if (t >= 0 && along >= 0 && along <= len && (!hit || t < best)) {
                hit = true;
                best = t;
                normal = Vector3::Normalize(o + d * t - (s.a + u * along));
            }
        }
    }
    return hit;
}

// Slab test: the ray is inside the box where its intervals on all three axes overlap. With half
// extents of 1, a start at (-5,0,0) from the centre and direction (1,0,0), the x interval is 4..6,
// so the hit is at 4 with normal -x.
bool RayBox(const WorldShape& s, Vector3 o, Vector3 d, float& best, Vector3& normal) {
    Vector3 rel = o - s.center;
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    int enterAxis = -1;
    float enterSign = 1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float oi = Vector3::Dot(rel, s.axis[i]), di = Vector3::Dot(d, s.axis[i]), h = Comp(s.half, i);
        if (std::fabs(oi) > h) inside = false;
        // A ray parallel to this pair of faces stays on one side of them, so it either misses
        // outright or the axis sets no limit.
        if (std::fabs(di) < kTiny) {
            if (std::fabs(oi) > h) return false;
            continue;
        }
        float t1 = (-h - oi) / di, t2 = (h - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
            enterSign = di > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (inside || enterAxis < 0 || tmin < 0) return false;
    best = tmin;
    normal = s.axis[enterAxis] * enterSign;
    return true;
}

// The point of the box nearest to the one whose projections on its axes (from its centre) are `local`.
Vector3 ClampToBox(const WorldShape& box, const float local[3]) {
    Vector3 out = box.center;
    for (int i = 0; i < 3; ++i) {
        float h = Comp(box.half, i);
        out = out + box.axis[i] * Mathf::Clamp(local[i], -h, h);
    }
    return out;
}

// Contact of a sphere (centre c, radius r) with a box.
bool SphereBox(Vector3 c, float r, const WorldShape& box, float margin, Vector3& n, float& depth, Vector3& point) {
    Vector3 rel = c - box.center;
    float local[3], h[3];
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        local[i] = Vector3::Dot(rel, box.axis[i]);
        h[i] = Comp(box.half, i);
        if (std::fabs(local[i]) > h[i]) inside = false;
    }
    if (inside) {
        // Centre inside: out along the axis of least penetration.
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (h[i] - std::fabs(local[i]) < h[k] - std::fabs(local[k])) k = i;
        float sign = local[k] >= 0 ? 1.0f : -1.0f;
        n = box.axis[k] * sign;
        // The sphere must leave through the nearest face and clear its own radius. With r = 0.25,
        // h = 1 and local = 0.5 on the chosen axis, depth is 0.75.
        depth = r + h[k] - std::fabs(local[k]);
        point = c + n * (h[k] - std::fabs(local[k]));
        return true;
    }
    point = ClampToBox(box, local);
    Vector3 diff = c - point;
    float dist = diff.Magnitude();
    if (dist >= r + margin) return false;
    // A centre lying on the box surface gives no direction to normalise, so a fixed box axis is
    // used.
    n = dist > 1e-7f ? diff / dist : box.axis[1];
    depth = r - dist;
    return true;
}

// Separating-axis test of two boxes.
bool BoxBox(const WorldShape& s, const WorldShape& t) {
    Vector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = s.axis[i];
    for (int i = 0; i < 3; ++i) axes[n++] = t.axis[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 c = Vector3::Cross(s.axis[i], t.axis[j]);
            // Nearly parallel edges give a cross product too short to normalise, and the face axes
            // already cover that case.
            if (c.SqrMagnitude() > 1e-6f) axes[n++] = Vector3::Normalize(c);
        }
    Vector3 d = t.center - s.center;
    for (int k = 0; k < n; ++k) {
        float rs = 0, rt = 0;
        for (int i = 0; i < 3; ++i) {
            rs += Comp(s.half, i) * std::fabs(Vector3::Dot(s.axis[i], axes[k]));
            rt += Comp(t.half, i) * std::fabs(Vector3::Dot(t.axis[i], axes[k]));
        }
        if (std::fabs(Vector3::Dot(d, axes[k])) > rs + rt) return false;
    }
    return true;
}

}  // namespace

WorldShape WorldShape::Round(Vector3 a, Vector3 b, float radius) {
    WorldShape s;
    s.kind = Kind::Round;
    s.a = a;
    s.b = b;
    s.radius = radius;
    Vector3 r{radius, radius, radius};
    s.min = Vector3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - r;
    s.max = Vector3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + r;
    s.center = (a + b) * 0.5f;
    return s;
}

WorldShape WorldShape::Box(Vector3 center, const Vector3 axes[3], Vector3 half) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i) s.axis[i] = axes[i];
    s.half = half;
    Vector3 e;
    // Sums how far each half axis reaches along x, y and z. A unit-half box turned 45 degrees
    // about z reaches 0.707 + 0.707 = 1.414 in x.
    for (int i = 0; i < 3; ++i) {
        Vector3 v = axes[i] * Comp(half, i);
        e = e + Vector3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
    }
    s.min = center - e;
    s.max = center + e;
    return s;
}

// Radius, axes and half extents do not depend on position. The bounds must move too, because
// Overlap rejects pairs by them first.
void WorldShape::Translate(Vector3 d) {
    a = a + d;
    b = b + d;
    center = center + d;
    min = min + d;
    max = max + d;
}

Vector3 WorldShape::ClosestPointOnBox(Vector3 p) const {
    const Vector3 rel = p - center;
    float local[3];
    for (int i = 0; i < 3; ++i) local[i] = Vector3::Dot(rel, axis[i]);
    return ClampToBox(*this, local);
}

// `distance` is written only on success, but `normal` may be overwritten even when the hit lies
// beyond maxDistance.
bool RayShape(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) {
    float t = 0;
    bool hit = s.kind == WorldShape::Kind::Box ? RayBox(s, origin, dir, t, normal) : RayRound(s, origin, dir, t, normal);
    if (!hit || t > maxDistance) return false;
    distance = t;
    return true;
}

bool RoundContact(const WorldShape& round, const WorldShape& other, float margin, Vector3& normal, float& depth,
                  Vector3& point) {
    if (other.kind == WorldShape::Kind::Box) {
        // The segment point nearest the box, found by alternating projections (both sets are convex);
        // a sphere's segment is one point, which every projection returns.
        Vector3 p = ClosestOnSegment(round.a, round.b, other.center);
        if (!(round.a == round.b))
            for (int i = 0; i < 4; ++i) p = ClosestOnSegment(round.a, round.b, other.ClosestPointOnBox(p));
        return SphereBox(p, round.radius, other, margin, normal, depth, point);
    }
    Vector3 c1, c2;
    ClosestSegmentSegment(round.a, round.b, other.a, other.b, c1, c2);
    Vector3 diff = c1 - c2;
    float dist = diff.Magnitude(), reach = round.radius + other.radius;
    if (dist >= reach + margin) return false;
    normal = dist > 1e-7f ? diff / dist : Vector3::up();
    depth = reach - dist;
    point = c2 + normal * other.radius;
    return true;
}

bool Overlap(const WorldShape& s, const WorldShape& t) {
    if (s.max.x < t.min.x || t.max.x < s.min.x || s.max.y < t.min.y || t.max.y < s.min.y || s.max.z < t.min.z ||
        t.max.z < s.min.z)
        return false;
    Vector3 n, p;
    float depth;
    if (s.kind == WorldShape::Kind::Round) return RoundContact(s, t, 0, n, depth, p) && depth >= 0;
    if (t.kind == WorldShape::Kind::Round) return RoundContact(t, s, 0, n, depth, p) && depth >= 0;
    return BoxBox(s, t);
}

}  // namespace engine::detail
