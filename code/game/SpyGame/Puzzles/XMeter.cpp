/*
 * Holds a gauge value within limits and lays a triangle wave over it. Init sets the limits and the
 * swing time, from which SetAmplitude later derives a new speed. Update advances the wave and
 * returns the sum, leaving the value itself untouched.
 */
#include "game/SpyGame/Puzzles/XMeter.h"

#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <cmath>

void CXMeter::Init(float upper, float lower, float amplitude, float speed, float value, float offset)
{
    mUpper = upper;
    mLower = lower;
    mAmplitude = amplitude;
    mSpeed = speed;
    mValue = value;
    mOffset = offset;
    // Amplitude 4 at speed 2 gives 2; SetAmplitude(8) then raises the speed to 8 / 2 = 4.
    mAmplitudePerSpeed = speed != 0.0f ? amplitude / speed : 0.0f;
}

void CXMeter::AddValue(const float* delta)
{
    // A null delta adds nothing, but the clamping still runs.
    mValue += delta ? *delta : 0.0f;
    if (mValue > mUpper) mValue = mUpper;
    else if (mValue < mLower) mValue = mLower;
}

void CXMeter::SetAmplitude(const float* amplitude)
{
    if (!amplitude) return;
    mAmplitude = *amplitude;
    // An amplitude of 0 at Init leaves no swing time to keep: dividing by it would make the speed
    // infinite or NaN, and the needle with it.
    if (mAmplitudePerSpeed != 0.0f && std::isfinite(mAmplitudePerSpeed)) mSpeed = mAmplitude / mAmplitudePerSpeed;
}

bool CXMeter::SetValue(const float* value, bool reportUpper, bool reportLower)
{
    mValue = value ? *value : mValue;
    if (mValue > mUpper) {
        mValue = mUpper;
        return reportUpper;
    }
    if (mValue < mLower) {
        mValue = mLower;
        return reportLower;
    }
    return false;
}

float CXMeter::Update(float dt)
{
    mJitter += mSpeed * dt * mDirection;
    // An overshoot is cut to the limit: with amplitude 2, a step from 1.9 to 2.2 ends at 2 and the
    // direction turns.
    if (std::fabs(mJitter) > mAmplitude) {
        mJitter = mDirection * mAmplitude;
        mDirection = -mDirection;
    }
    return mValue + mJitter + mOffset;
}

float CXMeter::GetRange() const
{
    return std::fabs(mLower) + std::fabs(mUpper);
}

void CXMeter::SerializeUnit(Qorv::aSerialize::aSerializeUnit& unit, CXMeter& gauge)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&gauge](Qorv::aSerialize::aSerializeUnit& child) {
        gauge.SerializeFields(child);
    });
}

void CXMeter::SerializeFields(Qorv::aSerialize::aSerializeUnit& unit)
{
    // Reading and writing share this list, so its order is the save format.
    float* const fields[] = {&mUpper, &mLower, &mAmplitude, &mSpeed, &mValue, &mDirection, &mJitter, &mOffset};
    for (float* field : fields)
        Qorv::aSerialize::SerializeFloat(unit, *field);
}
