#include "game/SpyGame/Puzzles/Rotator2D.h"

#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "qorv/serialize/a_serialize_helpers.h"

void CRotator2D::Init(float from, float to, float speed)
{
    mRunning = false;
    mFrom = mCurrent = from;
    mTo = to;
    mSpeed = speed;
    if (from == 0.0f && to == 0.0f) mEndless = true;
}

float CRotator2D::Update(float dt)
{
    if (!mRunning) return 0.0f;
    const float step = mSpeed * dt;
    if (mEndless) return step;
    // Equal ends: there is nothing to run, so the rotator stops at once rather than run forever.
    if (mFrom == mTo) {
        mRunning = false;
        return 0.0f;
    }
    mCurrent += step;
    if (mCurrent <= mTo) return step;
    mRunning = false;
    const float over = mCurrent - mTo;
    mCurrent -= over;
    return step - over;
}

void CRotator2D::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializeFourBytes(unit, mFrom);
    SerializeFourBytes(unit, mTo);
    SerializeFourBytes(unit, mSpeed);
    SerializeFourBytes(unit, mCurrent);
    SerializePuzzleFlag(unit, mRunning);
    SerializePuzzleFlag(unit, mEndless);
}

void CRotator2D::SerializeChild(Qorv::aSerialize::aSerializeUnit& unit, CRotator2D& rotator)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&](Qorv::aSerialize::aSerializeUnit& child) {
        rotator.Serialize(child, 0);
    });
}
