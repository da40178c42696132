#include "game/SpyGame/Investigation/MouseFreeze.h"

#include "game/SpyGame/Pending.h"

CMouseFreeze::CMouseFreeze() = default;

CMouseFreeze::~CMouseFreeze() = default;

void CMouseFreeze::LoadSettings()
{
    SPY_PENDING();
}

void CMouseFreeze::Interrupt(bool)
{
    SPY_PENDING();
}

void CMouseFreeze::Reset(bool)
{
    SPY_PENDING();
}

void CMouseFreeze::CountClick(float)
{
    SPY_PENDING();
}

void CMouseFreeze::Update(float, bool)
{
    SPY_PENDING();
}

bool CMouseFreeze::IsFrozen() const
{
    SPY_PENDING();
    return false;
}

bool CMouseFreeze::IsEnabled() const
{
    SPY_PENDING();
    return false;
}

CMouseFreeze::Mode CMouseFreeze::GetMode() const
{
    SPY_PENDING();
    return MODE_STEADY;
}
