#include "game/SpyGame/Rooms/Lighter.h"

#include "game/SpyGame/Rooms/RoomEffects.h"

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
    mDelayTimer -= dt;
    if (mDelayTimer > 0.0f) return;
    if (mTarget < mValue) {
        mValue -= dt * mSpeed;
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
