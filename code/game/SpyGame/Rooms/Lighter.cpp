/*
 * Moves one value back and forth between two limits at random speeds, resting for a random delay
 * at each turn. Init sets the ranges and the first draw, Update does the moving, and SetValue is
 * the turning point that fixes the value and draws the next speed and delay.
 */
#include "game/SpyGame/Rooms/Lighter.h"

#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <cstdint>

CLighter::CLighter() = default;
CLighter::~CLighter() = default;

void CLighter::Init(float minimum, float maximum, float minSpeed, float maxSpeed, float minDelay, float maxDelay)
{
    mMinimum = minimum;
    mMaximum = maximum;
    mMinSpeed = minSpeed;
    mMaxSpeed = maxSpeed;
    mMinDelay = minDelay;
    mMaxDelay = maxDelay;
    mValue = mTarget = RandomFloat(mMinimum, mMaximum);
    mSpeed = RandomFloat(mMinSpeed, mMaxSpeed);
    mDelayTimer = RandomFloat(mMinDelay, mMaxDelay);
}

void CLighter::SetValue(float current, float target)
{
    mValue = current;
    mTarget = target;
    mSpeed = RandomFloat(mMinSpeed, mMaxSpeed);
    mDelayTimer = RandomFloat(mMinDelay, mMaxDelay);
}

void CLighter::Update(float dt)
{
    // The timer stays at or below zero during a move, so the value keeps going until SetValue
    // draws a new delay.
    mDelayTimer -= dt;
    if (mDelayTimer > 0.0f) return;
    if (mTarget < mValue) {
        mValue -= dt * mSpeed;
        // The next target lies on the other side, so directions alternate: with limits 0.2 and 1,
        // a fall that ends at 0.4 is followed by a target between 0.4 and 1. Init makes value and
        // target equal, which takes the rising branch, so the first real move is downward.
        if (mValue <= mTarget) SetValue(mTarget, RandomFloat(mTarget, mMaximum));
        return;
    }
    mValue += dt * mSpeed;
    if (mValue >= mTarget) SetValue(mTarget, RandomFloat(mMinimum, mTarget));
}

float CLighter::GetValue() const
{
    return mValue;
}

void CLighter::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](Qorv::aSerialize::aSerializeUnit& child) {
        // Saves of earlier builds hold a second version byte; it is read and dropped.
        if (child.IsReading() && child.GetRemainingBytes() == 1 + 10 * 4) {
            std::uint8_t dropped = 0;
            child.SerializeBytes(&dropped, 1);
        }
        float* const values[] = {&mMinimum,  &mMaximum,  &mValue,    &mTarget,   &mMinSpeed,
                                 &mMaxSpeed, &mSpeed,    &mMinDelay, &mMaxDelay, &mDelayTimer};
        for (float* value : values)
            Qorv::aSerialize::SerializeFloat(child, *value);
    });
}
