#include "game/SpyGame/Shell/DialogOptions.h"

#include "game/SpyGame/Pending.h"

CDialogOptions::CDialogOptions() = default;

CDialogOptions::~CDialogOptions() = default;

void CDialogOptions::OneTimeInit()
{
    SPY_PENDING();
}

void CDialogOptions::Open(bool)
{
    SPY_PENDING();
}

void CDialogOptions::ApplyOptions()
{
    SPY_PENDING();
}

bool CDialogOptions::IsEffectsQualityChanged() const
{
    SPY_PENDING();
    return false;
}

void CDialogOptions::RememberEffectsQuality()
{
    SPY_PENDING();
}

void CDialogOptions::UpdateFullscreenSwitch()
{
    SPY_PENDING();
}

void CDialogOptions::Update(float)
{
    SPY_PENDING();
}

void CDialogOptions::SetFullscreenSwitchable(bool)
{
    SPY_PENDING();
}
