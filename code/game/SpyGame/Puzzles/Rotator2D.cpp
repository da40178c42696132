#include "game/SpyGame/Puzzles/Rotator2D.h"

#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
    if (!(dt > 0.0f)) return 0.0f;
    // A run that would never pass its target, or a step the float arithmetic below would lose the target
    // in (an infinite speed), lands on the target now.
    const float before = mCurrent;
    if (!(before + step > before) || !(step <= mTo - mFrom)) {
        mRunning = false;
        mCurrent = mTo;
        return mTo - before;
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
    const SavedPartCheck check(unit, nullptr, L"CRotator2D::Serialize");
    for (const float value : {mFrom, mTo, mSpeed, mCurrent})
        check.Finite(value, L"turn");
}

float CRotator2D::AddTurn(float angle, float turn, double exactTurn)
{
    const float sum = angle + turn;
    if (std::isfinite(sum) && std::fabs(sum) <= kFarAngle) return sum;
    const double exact = angle + exactTurn;
    return std::isfinite(exact) ? static_cast<float>(std::fmod(exact, 2.0 * std::numbers::pi)) : angle;
}

void CRotator2D::SerializeChild(Qorv::aSerialize::aSerializeUnit& unit, CRotator2D& rotator)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&](Qorv::aSerialize::aSerializeUnit& child) {
        rotator.Serialize(child, 0);
    });
}

// ---- CRotator2DEx ---------------------------------------------------------------------------------------

float CRotator2DEx::Wrap(float angle)
{
    // Without a loop: a huge angle (from a damaged save) would take ages to wind down, an infinite one forever.
    if (!std::isfinite(angle)) return 0.0f;
    if (angle >= 0.0f && angle <= kTwoPi) return angle;
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

void CRotator2DEx::Init(float from, float to, float speed)
{
    mFrom = Wrap(from);
    mTo = Wrap(to);
    mCurrent = mFrom;
    mRunning = false;
    const float lo = std::min(mFrom, mTo);
    const float hi = std::max(mFrom, mTo);
    const float direct = std::fabs(hi - lo);
    const float around = std::fabs(lo + kTwoPi - hi);
    const float magnitude = std::fabs(speed);
    if (around > direct)
        mSpeed = mTo < mFrom ? -magnitude : magnitude;
    else
        mSpeed = mTo > mFrom ? -magnitude : magnitude;
}

float CRotator2DEx::Update(float dt)
{
    if (!mRunning) return 0.0f;
    // Equal ends: nothing to turn, so the turn ends here rather than keep its owner waiting.
    if (mFrom == mTo) {
        mRunning = false;
        return 0.0f;
    }
    if (!(dt > 0.0f)) return 0.0f;
    const float step = mSpeed * dt;
    if (!(std::fabs(step) < kTwoPi) || mCurrent + step == mCurrent) return Finish();
    mCurrent += step;
    if (mCurrent < 0.0f) {
        mCurrent += kTwoPi;
        mFrom = kTwoPi;
    } else if (mCurrent > kTwoPi) {
        mCurrent -= kTwoPi;
        mFrom = 0.0f;
    }
    // 0 and 2π are one place: after a wrap the boundary crossed counts as the target's.
    float target = mTo;
    if (mFrom == 0.0f && target == kTwoPi) target = 0.0f;
    if (mFrom == kTwoPi && target == 0.0f) target = kTwoPi;
    const bool over = mSpeed < 0.0f ? target <= mFrom && target > mCurrent : target >= mFrom && target < mCurrent;
    if (!over) return step;
    const float overshoot = mCurrent - target;
    mRunning = false;
    mCurrent = mTo;
    return step - overshoot;
}

// The rest of the way to the target in the turn's direction (the speed's sign, kept also by a speed of 0 or
// NaN), at most a turn.
float CRotator2DEx::Finish()
{
    float way = mTo - mCurrent;
    if (std::signbit(mSpeed)) {
        if (way > 0.0f) way -= kTwoPi;
    } else if (way < 0.0f) {
        way += kTwoPi;
    }
    mRunning = false;
    mCurrent = mTo;
    return way;
}

void CRotator2DEx::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version)
{
    Qorv::aSerialize::SerializeInUnnamedChild(
        unit, [&](Qorv::aSerialize::aSerializeUnit& child) { CRotator2D::Serialize(child, version); });
}
