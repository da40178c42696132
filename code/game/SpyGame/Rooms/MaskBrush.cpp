#include "game/SpyGame/Rooms/MaskBrush.h"

#include "game/SpyGame/Pending.h"

MaskBrush::MaskBrush() = default;
MaskBrush::~MaskBrush() = default;

void MaskBrush::SetImages(Qorv::aImage*, Qorv::aImage*, const std::vector<Qorv::aVector2>*)
{
    SPY_PENDING();
}

void MaskBrush::Init(const Qorv::aShortRect*, int, int, bool)
{
    SPY_PENDING();
}

bool MaskBrush::Erase(const Qorv::aVector2&, const Qorv::aVector2&, float, bool)
{
    SPY_PENDING();
    return false;
}

bool MaskBrush::Paint(const Qorv::aVector2&, const Qorv::aVector2&, float, float, bool)
{
    SPY_PENDING();
    return false;
}

bool MaskBrush::DrawImageAlpha(const Qorv::aVector2&, const Qorv::aShortRect*, float)
{
    SPY_PENDING();
    return false;
}

void MaskBrush::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
