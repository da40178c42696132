#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"

#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"
#include "game/SpyGame/Pending.h"

CGamePanelStatic::CGamePanelStatic() : mTasks(std::make_unique<CGameTasks>()) {}

CGamePanelStatic::~CGamePanelStatic() = default;

void CGamePanelStatic::Show()
{
    SPY_PENDING();
}

void CGamePanelStatic::Hide()
{
    SPY_PENDING();
}

void CGamePanelStatic::Init(Qorv::GUI::Widget*)
{
    SPY_PENDING();
}

void CGamePanelStatic::ShowMapPanel(bool)
{
    SPY_PENDING();
}

bool CGamePanelStatic::IsMapPanelShown() const
{
    SPY_PENDING();
    return false;
}

void CGamePanelStatic::SetAlpha(float)
{
    SPY_PENDING();
}

void CGamePanelStatic::EnableHints(bool)
{
    SPY_PENDING();
}

void CGamePanelStatic::SetHintCount(int)
{
    SPY_PENDING();
}

int CGamePanelStatic::GetHintCount() const
{
    SPY_PENDING();
    return 0;
}

void CGamePanelStatic::UseHint()
{
    SPY_PENDING();
}

void CGamePanelStatic::EnableMapButton(bool)
{
    SPY_PENDING();
}

void CGamePanelStatic::SetFlashForMap(bool)
{
    SPY_PENDING();
}

bool CGamePanelStatic::IsFlashForMap() const
{
    SPY_PENDING();
    return false;
}

void CGamePanelStatic::Reset()
{
    SPY_PENDING();
}

bool CGamePanelStatic::HitTest(int, int) const
{
    SPY_PENDING();
    return false;
}

void CGamePanelStatic::Update(float)
{
    SPY_PENDING();
}

void CGamePanelStatic::UpdateBlocked(float)
{
    SPY_PENDING();
}

void CGamePanelStatic::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}
