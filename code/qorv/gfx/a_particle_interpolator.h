#pragma once
// The three-knot linear tracks of particles and force areas: a borrowed set of three knot times and
// three values; evaluating finds the first of knots 1 and 2 whose time is not below x and runs linearly
// from the knot before it.
#include "qorv/util/a_color.h"

namespace Qorv::Math {

namespace FastInterpolatorDetail {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline aFColor Lerp(const aFColor& a, const aFColor& b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

} // namespace FastInterpolatorDetail

template <class T>
class aFastLinearInterpolator3 {
public:
    aFastLinearInterpolator3() = default;
    explicit aFastLinearInterpolator3(const float* knotTimes) : mTimes(knotTimes) {}
    aFastLinearInterpolator3(const aFastLinearInterpolator3&) = default;
    aFastLinearInterpolator3& operator=(const aFastLinearInterpolator3&) = default;
    virtual ~aFastLinearInterpolator3() = default;

    // The three knot times are borrowed: the owner keeps them alive (and re-points copies).
    void SetTimes(const float* knotTimes) { mTimes = knotTimes; }
    const float* GetTimes() const { return mTimes; }

    void Set(const T& first, const T& middle, const T& last)
    {
        mValues[0] = first;
        mValues[1] = middle;
        mValues[2] = last;
    }
    T& operator[](int index) { return mValues[index]; }
    const T& operator[](int index) const { return mValues[index]; }

    // x is expected in 0..1.
    T Evaluate(float x) const
    {
        const int knot = x <= mTimes[1] ? 1 : 2;
        const float from = mTimes[knot - 1];
        const float length = mTimes[knot] - from;
        const float t = length != 0.0f ? (x - from) / length : 1.0f;
        return FastInterpolatorDetail::Lerp(mValues[knot - 1], mValues[knot], t);
    }

private:
    const float* mTimes = kDefaultTimes;
    T mValues[3] = {};

    static constexpr float kDefaultTimes[3] = {0.0f, 0.5f, 1.0f};
};

} // namespace Qorv::Math
