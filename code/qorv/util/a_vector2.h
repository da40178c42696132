#pragma once
// The engine's 2D float vector: positions and sizes everywhere.
#include <cmath>

namespace Qorv {

class aVector2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr aVector2() = default;
    constexpr aVector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    aVector2& operator+=(const aVector2& v) { x += v.x; y += v.y; return *this; }
    aVector2& operator-=(const aVector2& v) { x -= v.x; y -= v.y; return *this; }
    aVector2& operator*=(float s) { x *= s; y *= s; return *this; }
    aVector2& operator*=(const aVector2& v) { x *= v.x; y *= v.y; return *this; }
    // Multiplies by the float reciprocal (computed once), not by dividing each component.
    aVector2& operator/=(float s)
    {
        const float r = 1.0f / s;
        x *= r;
        y *= r;
        return *this;
    }

    aVector2 operator+(const aVector2& v) const { return {x + v.x, y + v.y}; }
    aVector2 operator-(const aVector2& v) const { return {x - v.x, y - v.y}; }
    aVector2 operator*(float s) const { return {x * s, y * s}; }
    aVector2 operator*(const aVector2& v) const { return {x * v.x, y * v.y}; }
    aVector2 operator/(float s) const
    {
        const float r = 1.0f / s;
        return {x * r, y * r};
    }
    aVector2 operator/(const aVector2& v) const { return {x / v.x, y / v.y}; }

    bool operator==(const aVector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const aVector2& v) const { return !(*this == v); }

    float Length() const { return std::sqrt(x * x + y * y); }
    // No test for length 0: a zero vector gives non-numbers.
    aVector2 Normalized() const { return *this * (1.0f / Length()); }

    // Reads the vector as (radius, angle in radians).
    aVector2 PolarToCartesian() const { return {x * std::cos(y), x * std::sin(y)}; }

    // (length, angle in [0, 2π)); the angle is 0 for a zero vector.
    void CartesianToPolar(aVector2& polar) const
    {
        const float length = Length();
        float angle = 0.0f;
        if (length != 0.0f) {
            angle = std::acos(x / length);
            if (y < 0.0f) angle = 6.2831855f - angle;
        }
        polar = aVector2(length, angle);
    }
    void ToPolar() { CartesianToPolar(*this); }
};

} // namespace Qorv
