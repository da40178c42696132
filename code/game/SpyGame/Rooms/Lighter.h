#pragma once
// CLighter: one value (the alpha of a light) that wanders at random between two limits, pausing between
// moves; the owning room reads the current value. Main thread only.
namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CLighter {
public:
    CLighter();
    virtual ~CLighter();

    // Sets the ranges and draws a starting value, speed and delay.
    virtual void Init(float minimum, float maximum, float minSpeed, float maxSpeed, float minDelay, float maxDelay);
    // Sets the current and the target value and draws a new speed and delay.
    virtual void SetValue(float current, float target);
    virtual void Update(float dt);

    float GetValue() const;
    float GetTarget() const { return mTarget; }
    float GetMinimum() const { return mMinimum; }
    float GetMaximum() const { return mMaximum; }
    // In an unnamed child unit: a version byte 0, then the ten values in declaration order.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

private:
    float mMinimum = 0.0f;
    float mMaximum = 0.0f;
    float mValue = 0.0f;
    float mTarget = 0.0f;
    float mMinSpeed = 0.0f;
    float mMaxSpeed = 0.0f;
    float mSpeed = 0.0f;
    float mMinDelay = 0.0f;
    float mMaxDelay = 0.0f;
    float mDelayTimer = 0.0f;
};
