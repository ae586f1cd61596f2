/*
 * Supplies the value types that carry positions, rotations, transforms and colours, with short
 * operations inline and longer ones in math.cpp. In a product of two quaternions or two matrices
 * the right operand acts first, and a quaternion or matrix stands to the left of what it
 * transforms. The Lerp functions and Slerp clamp t to 0..1, while LerpUnclamped extrapolates.
 * Equality operators compare floats exactly, so values reached by different arithmetic may differ;
 * Mathf::Approximately offers a tolerance for scalars. Default values are zero vectors, identity
 * rotation and matrix, and opaque black.
 */
#pragma once
// Small vector, rotation and matrix types of the engine layer, plus scalar helpers.
// Coordinates: +x right, +y up, +z forward. Euler angles are degrees, applied z, then x, then y.
// Plain values, no shared state: safe on any thread.
#include <cmath>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;
    // The smallest positive float, not a rounding tolerance: adding it to 1 leaves 1.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = INFINITY;

    // Both comparisons are false for NaN, so NaN passes through unclamped.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // At t = 1 the result is a + (b - a), which rounding can leave slightly off b.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // The test avoids dividing by zero for an empty range. A descending range works too:
    // InverseLerp(10, 0, 2.5) is 0.75.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // v wrapped into [0, length).
    static float Repeat(float v, float length) { return Clamp(v - std::floor(v / length) * length, 0.0f, length); }
    // Lands exactly on the target instead of stepping past it: from 2 towards 10 with a maxDelta
    // of 3 the calls give 5, 8, 10. A negative maxDelta moves away from the target.
    static float MoveTowards(float current, float target, float maxDelta) {
        return std::fabs(target - current) <= maxDelta ? target : current + (target > current ? maxDelta : -maxDelta);
    }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b) {
        float m = std::fmax(std::fabs(a), std::fabs(b));
        // The tolerance grows with the larger value: about 0.001 at 1000. Near zero it almost
        // vanishes, so 0 and 1e-7 are not approximately equal; the Epsilon term lets 0 match 0
        // under the strict comparison.
        return std::fabs(b - a) < std::fmax(1e-6f * m, Epsilon * 8.0f);
    }
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Enough for comparing lengths, as it skips the square root; the limit compared with must then
    // be squared too.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    // z may be left out, which places a two-argument point on the plane z = 0.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 normalized() const { return Normalize(*this); }
    // A (near) zero vector normalises to zero.
    static Vector3 Normalize(Vector3 v) {
        float m = v.Magnitude();
        // The cutoff also avoids dividing by a length near 0. LookRotation relies on the result
        // being exactly zero to detect directions it cannot use.
        return m > 1e-5f ? Vector3{v.x / m, v.y / m, v.z / m} : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order matters: right x up is
    // forward, up x right is back.
    static Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// Four plain floats with exact comparison; it has no arithmetic of its own.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
};

// A rotation stored as the axis times the sine of half the angle in x, y, z, and the cosine of
// that half in w. Inverse, Angle, Slerp, TRS and rotating a vector all assume unit length, which
// the four-float constructor does not enforce.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    // Negating the axis part reverses the turn. There is no division by the squared length, so for
    // other lengths q * Inverse(q) is not the identity.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }  // unit quaternions
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion Normalize(Quaternion q);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // For unit quaternions this is the cosine of half the angle between them, up to sign: negating
    // one operand flips it, which Slerp and Angle both allow for.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);

    // Combines two rotations, b first and then a; swapping them generally gives another rotation.
    // Rounding in long chains of products slowly moves the length away from 1, which Normalize
    // restores.
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Compares components, so q and -q are unequal although they rotate alike; Angle gives 0 for
    // that pair.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
};

// 4x4 matrix, m[row][column]; points are columns (p' = M * p).
struct Matrix4x4 {
    // Starts as the identity. TRS writes just the top three rows and relies on the last one
    // already being 0, 0, 0, 1.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    Matrix4x4 inverse() const;  // the zero matrix when singular
    // Treats p as having w = 1 and ignores the bottom row, with no divide by w, so it suits TRS
    // results and their products but not perspective matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // Leaves out the translation column, as directions need: under a pure translation by (5, 0, 0)
    // the point (1, 0, 0) becomes (6, 0, 0), but the vector stays (1, 0, 0).
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

// Channels are floats with 1 as full intensity; nothing here limits them, so brighter values can
// be held. Alpha defaults to opaque when left out.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        // Alpha is blended like the other channels, without weighting them by it: halfway from
        // clear to white is (0.5, 0.5, 0.5, 0.5), a half-transparent grey.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // HSV to RGB; with hdr the channels are not clamped to 1 (brightness may exceed 1).
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

// Axis-aligned rectangle: position of the minimum corner and size.
struct Rect {
    // The maximum edges are computed from these, so changing x or y moves the rectangle and keeps
    // its size. With x = 10 and width = -4, xMax is 6 and lies below xMin.
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
};

}  // namespace engine
