#include "game/SpyGame/Shell/Mouse.h"

#include "game/SpyGame/Pending.h"

cMouse::cMouse() = default;

cMouse::~cMouse() = default;

void cMouse::SetEnabled(bool)
{
    SPY_PENDING();
}

void cMouse::SetSpeedFactor(float)
{
    SPY_PENDING();
}

void cMouse::Deactivate()
{
    SPY_PENDING();
}

void cMouse::Activate()
{
    SPY_PENDING();
}

void cMouse::MoveCursor(float, float)
{
    SPY_PENDING();
}
