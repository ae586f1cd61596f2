/*
 * Holds the longer rotation, matrix and colour calculations. Rotations are built as quaternions
 * from an axis, Euler angles or a viewing direction, and can be turned back into angles or,
 * through TRS, into a matrix. Degenerate input such as a zero-length quaternion, a zero direction
 * or a singular matrix gets a fixed result instead of a division by zero.
 */
#include "platform/engine/math.h"

#include <algorithm>

namespace engine {
namespace {

// Brings an angle in degrees into [0, 360).
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 arrives here as -90 and becomes 270.
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 rounds to exactly 360 in float, which must become 0 to
    // stay in range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = Vector3::Normalize(axis);
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // The rightmost factor acts first, so reordering this product changes the rotation, and
    // eulerAngles would no longer match it.
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    // Entries of the rotation matrix for the y * x * z decomposition; x from atan2 stays accurate
    // near +-90 degrees, where asin loses precision.
    float m12 = 2 * (y * z - w * x);
    float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
    // The absolute cosine of the x angle; it nears 0 when x is close to +-90 degrees.
    float cx = std::sqrt(m02 * m02 + m22 * m22);
    float ax = std::atan2(-m12, cx), ay, az;
    if (cx > 1e-4f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Here y and z turn about the same line and only their combination is defined, so z is set
        // to 0 and y carries it all: Euler(90, 30, 10) comes back as about (90, 20, 0).
        float m20 = 2 * (x * z - w * y), m00 = 1 - 2 * (y * y + z * z);
        ay = std::atan2(-m20, m00);
        az = 0;
    }
    return {Wrap360(ax * Mathf::Rad2Deg), Wrap360(ay * Mathf::Rad2Deg), Wrap360(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    return m < 1e-12f ? identity() : Quaternion{q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Vector3::Normalize(forward);
    // The exact comparison works because Normalize returns a true zero vector for very short
    // input.
    if (f.SqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Normalize(Vector3::Cross(up, f));
    // With up parallel to forward the first cross product vanishes. Looking along (0, 1, 0) with
    // the default up gives r = (0, 0, -1) here.
    if (r.SqrMagnitude() == 0) r = Vector3::Normalize(Vector3::Cross(Vector3::right(), f)) * -1.0f;
    if (r.SqrMagnitude() == 0) r = Vector3::right();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    // The branches solve first for a component that is well away from zero, since s is four times
    // that component and divides the others. A half turn about y has trace -1 and m11 = 1, so the
    // third branch gets s = 4 and the result (0, 1, 0, 0).
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(theta) below is close to 0, so a straight blend, normalised,
    // replaces the division.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(d), s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps a dot product rounded above 1
    // from making acos return NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2 * cross(q.xyz, cross(q.xyz, v) + w * v)
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z, xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    float rot[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                       {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                       {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    float sc[3] = {s.x, s.y, s.z};
    // Scaling the columns applies scale before rotation. With scale 2, a 90 degree turn about y
    // and translation (5, 0, 0), the point (1, 0, 0) goes to (5, 0, -2).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = rot[i][j] * sc[j];
    out.m[0][3] = t.x;
    out.m[1][3] = t.y;
    out.m[2][3] = t.z;
    return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            out.m[i][j] = s;
        }
    return out;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double for accuracy.
    double a[4][8];
    // The right half starts as the identity; the row steps that turn the left half into the
    // identity turn it into the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j) a[i][j] = j < 4 ? m[i][j] : (j - 4 == i ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (std::fabs(a[p][c]) < 1e-12) {
            // A default matrix is the identity, so it has to be cleared by hand.
            Matrix4x4 zero;
            for (auto& row : zero.m)
                for (float& v : row) v = 0;
            return zero;
        }
        if (p != c)
            for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
        double inv = 1.0 / a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Copied first, because the loop below overwrites a[r][c] when j reaches c.
            double f = a[r][c];
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
        }
    }
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(a[i][j + 4]);
    return out;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s == 0) return {v, v, v, 1};
    if (v == 0) return {0, 0, 0, 1};
    // Hue repeats every 1, so 1.25 and -0.75 both act as 0.25.
    float hh = (h - std::floor(h)) * 6.0f;
    // The remainder covers a tiny negative hue, whose fraction can round up to 1 and give sector
    // 6.
    int sector = static_cast<int>(std::floor(hh)) % 6;
    float f = hh - std::floor(hh);
    // For h = 0.25, s = 1, v = 1: hh is 1.5, sector 1, f = 0.5, so p = 0, q = 0.5 and the colour
    // is (0.5, 1, 0).
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    Color c;
    switch (sector) {
        case 0: c = {v, t, p}; break;
        case 1: c = {q, v, p}; break;
        case 2: c = {p, v, t}; break;
        case 3: c = {p, q, v}; break;
        case 4: c = {t, p, v}; break;
        default: c = {v, p, q}; break;
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

}  // namespace engine
