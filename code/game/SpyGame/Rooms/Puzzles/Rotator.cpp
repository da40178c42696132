#include "game/SpyGame/Rooms/Puzzles/Rotator.h"

#include "game/SpyGame/Pending.h"

void CRotator::Init(float, float, float, float, float, int32_t)
{
    SPY_PENDING();
}

float CRotator::StepDragAngle(float&, const Qorv::aVector2&)
{
    SPY_PENDING();
    return 0.0f;
}

float CRotator::Step(float& angle, int32_t x, int32_t y)
{
    return StepDragAngle(angle, Qorv::aVector2(static_cast<float>(x), static_cast<float>(y)));
}

float CRotator::Step(float& angle, float x, float y)
{
    return StepDragAngle(angle, Qorv::aVector2(x, y));
}
