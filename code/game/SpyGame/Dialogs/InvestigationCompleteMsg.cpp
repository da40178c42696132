#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"

#include "game/SpyGame/Pending.h"

CInvestigationCompleteMsg::CInvestigationCompleteMsg() = default;

CInvestigationCompleteMsg::~CInvestigationCompleteMsg() = default;

void CInvestigationCompleteMsg::Init()
{
    SPY_PENDING();
}

bool CInvestigationCompleteMsg::Show(bool)
{
    SPY_PENDING();
    return false;
}

bool CInvestigationCompleteMsg::IsShowing() const
{
    SPY_PENDING();
    return false;
}

void CInvestigationCompleteMsg::Update(float)
{
    SPY_PENDING();
}

void CInvestigationCompleteMsg::Draw()
{
    SPY_PENDING();
}

void CInvestigationCompleteMsg::SetIdle()
{
    SPY_PENDING();
}

CInvestigationCompleteMsg::State CInvestigationCompleteMsg::GetState() const
{
    SPY_PENDING();
    return STATE_NOT_INITIALISED;
}
