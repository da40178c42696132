#include "game/SpyGame/Shell/PopUpHint.h"

#include "game/SpyGame/Pending.h"

CPopUpHint::CPopUpHint() = default;

CPopUpHint::~CPopUpHint() = default;

bool CPopUpHint::IsVisible() const
{
    SPY_PENDING();
    return false;
}

void CPopUpHint::Init()
{
    SPY_PENDING();
}

void CPopUpHint::Hide()
{
    SPY_PENDING();
}

void CPopUpHint::Update(float)
{
    SPY_PENDING();
}

void CPopUpHint::ShowFor(int32_t, int32_t, int32_t, const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}
