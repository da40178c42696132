#include "game/SpyGame/Rooms/Lighter.h"

#include "game/SpyGame/Pending.h"

CLighter::CLighter() = default;
CLighter::~CLighter() = default;

void CLighter::Init(float, float, float, float, float, float)
{
    SPY_PENDING();
}

void CLighter::SetValue(float, float)
{
    SPY_PENDING();
}

void CLighter::Update(float)
{
    SPY_PENDING();
}

float CLighter::GetValue() const
{
    SPY_PENDING();
    return 0.0f;
}
