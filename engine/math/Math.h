/*
 * Defines the vectors, colour, rectangle, quaternion and matrix as plain structs passed and
 * returned by value. Simple arithmetic sits inline and is mostly constexpr, while the longer
 * quaternion and matrix routines are only declared. Default values are neutral: zero vectors, an
 * opaque white colour, an empty rectangle, and the identity for rotation and matrix. Angles in the
 * public functions are degrees, converted to radians just before the trigonometry.
 */
#pragma once
// Small value types shared by every engine module. World and canvas space are
// y-up (as the layout numbers of the game's screens are written); only the
// renderer flips to the window's y-down pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wn {

constexpr float kPi = 3.14159265358979323846f;
// Multiply by this before calling std::sin and the like: 90 * kDegToRad is about 1.571.
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, with no tolerance, so values reached by different arithmetic
    // may differ in the last bit.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root; enough for comparing lengths, provided the limit is squared too.
    constexpr float lengthSq() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // A vector shorter than 1e-9 has no usable direction and becomes zero instead of dividing
        // by almost nothing. (3, 4) becomes (0.6, 0.8), but callers must allow for a zero result.
        return l > 1e-9f ? *this / l : Vec2{};
    }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    // Multiplies component by component, unlike dot(), which sums the products.
    static constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped: 0 gives a, 1 gives b up to rounding, and 1.5 goes half the distance beyond
    // b.
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands on the z = 0 plane.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSq() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        // Same cut-off as Vec2: the zero vector stays zero. Quat::lookRotation() relies on this to
        // detect parallel inputs.
        return l > 1e-9f ? *this / l : Vec3{};
    }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right-handed: x cross y is +z, and swapping the arguments flips the sign. Parallel inputs
    // give zero.
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Colour with float channels 0..1.
struct Color {
    // White is the neutral value for operator*, so an untouched colour leaves what it multiplies
    // unchanged.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is multiplied too, so two half-transparent colours give 0.25. Results are not clamped.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Takes red from bits 16-23, green from 8-15 and blue from 0-7; higher bits are ignored, so
    // alpha has to come through the second argument. 0xff8000 becomes (1, 0.502, 0).
    static constexpr Color rgb(uint32_t hex, float alpha = 1.0f) {
        return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
                float(hex & 0xff) / 255.0f, alpha};
    }
    // Blends the four channels independently, without weighting by alpha: halfway from clear() to
    // white() is (0.5, 0.5, 0.5, 0.5), a half-transparent grey. To fade a colour without darkening
    // it, start from its own withAlpha(0).
    static constexpr Color lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle, min corner and size (y-up).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Both edges count as inside, so rectangles that touch share their border: {0, 0, 10, 10} and
    // {10, 0, 10, 10} both contain (10, 5). A negative width or height contains nothing.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

// Rotation as a unit quaternion.
struct Quat {
    // The vector part is the axis times the sine of half the angle and w is the cosine of that
    // half, so w = 1 means no rotation.
    float x = 0, y = 0, z = 0, w = 1;
    static Quat identity() { return {}; }
    // Euler angles in degrees, applied Z, then X, then Y (the usual game-engine order).
    static Quat euler(Vec3 deg);
    static Quat axisAngle(Vec3 axis, float deg);
    Quat operator*(const Quat& o) const;
    Vec3 rotate(Vec3 v) const;
    // The conjugate, which equals the inverse only while the quaternion has unit length.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Vec3 toEuler() const;
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
};

// Column-major 4x4 matrix; m[col*4 + row].
struct Mat4 {
    // Starts as the identity; the builders rely on that and overwrite just the cells they need.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 identity() { return {}; }
    static Mat4 translate(Vec3 t);
    static Mat4 scale(Vec3 s);
    static Mat4 rotate(const Quat& q);
    static Mat4 trs(Vec3 t, const Quat& r, Vec3 s);
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(const Vec4& v) const;
    Vec3 transformPoint(Vec3 p) const;  // w divide included
    Vec3 transformVector(Vec3 v) const; // no translation
    Mat4 inverse() const;
    // Takes row first although storage runs down the columns: at(0, 3), the x translation, is
    // m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Steps by at most maxDelta, which should not be negative, and lands exactly on the target without
// overshooting. From 0 towards 1 with 0.4 the values are 0.4, 0.8, 1.
inline float moveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

} // namespace wn
