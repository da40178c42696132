#pragma once
// CXMeter: the model of a gauge needle. A value held between two limits, a triangular jitter of a given
// amplitude that makes the needle tremble, and an offset that turns values into drawing angles. The owning
// room sets the value and the amplitude and asks Update for the needle's angle once a frame. Main thread
// only.
#include <cstdint>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CXMeter {
public:
    CXMeter() = default;
    virtual ~CXMeter() = default;
    CXMeter(const CXMeter&) = default;
    CXMeter& operator=(const CXMeter&) = default;

    // Stores the six values and fixes amplitude / speed, the time of a swing; the jitter phase stays and
    // the value is not clamped.
    virtual void Init(float upper, float lower, float amplitude, float speed, float value, float offset);
    // value + delta, clamped to the limits.
    virtual void AddValue(const float* delta);
    // A new amplitude; the speed follows so that a swing keeps its time. Without a swing time (an
    // amplitude or speed of 0 at Init) the speed stays.
    virtual void SetAmplitude(const float* amplitude);
    // Stores the value clamped to the limits; the result is reportUpper or reportLower when it was clamped
    // there, else false.
    virtual bool SetValue(const float* value, bool reportUpper, bool reportLower);
    virtual float GetUpperAngle() const { return mOffset + mUpper; }
    virtual float GetLowerAngle() const { return mOffset + mLower; }
    virtual float GetAngle() const { return mOffset + mValue; }
    // Advances the jitter; the needle's angle: value + jitter + offset.
    virtual float Update(float dt);
    virtual float GetRange() const;

    // An unnamed child unit behind a version byte: upper, lower, amplitude, speed, value, direction,
    // jitter, offset (4 bytes each). The swing time is not saved.
    static void SerializeUnit(Qorv::aSerialize::aSerializeUnit& unit, CXMeter& gauge);
    void SerializeFields(Qorv::aSerialize::aSerializeUnit& unit);

    float GetValue() const { return mValue; }
    float GetAmplitude() const { return mAmplitude; }
    float GetSpeed() const { return mSpeed; }
    float GetJitter() const { return mJitter; }
    float GetDirection() const { return mDirection; }

private:
    float mUpper = 0.0f;
    float mLower = 0.0f;
    float mAmplitude = 0.0f;
    float mSpeed = 1.0f;
    float mValue = 0.0f;
    float mDirection = 1.0f;
    float mJitter = 0.0f;
    float mOffset = 0.0f;
    float mAmplitudePerSpeed = 1.0f;
};
