/*
 * Supplies what a trajectory does unless its kind overrides it: angle, colour and size pass
 * unchanged, SelectItem does nothing, SetSize stores the block.
 */
#include "game/SpyGame/Credits/TrajectoryBase.h"

namespace UC {

void TrajectoryBase::SelectItem(int) {}

void TrajectoryBase::SetSize(float width, float height)
{
    mBlockWidth = width;
    mBlockHeight = height;
}

float TrajectoryBase::TransformAngle(float angle)
{
    return angle;
}

uint32_t TrajectoryBase::TransformColor(uint32_t color)
{
    return color;
}

Qorv::aVector2 TrajectoryBase::TransformSize(const Qorv::aVector2& size)
{
    return size;
}

} // namespace UC
