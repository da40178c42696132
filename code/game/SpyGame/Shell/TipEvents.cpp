#include "game/SpyGame/Shell/TipEvents.h"

#include "game/SpyGame/Pending.h"

CTipEvents::CTipEvents() : aSerializeEntity(L"<TipEvents>", false) {}

CTipEvents::~CTipEvents() = default;

void CTipEvents::Init(CDialogSpyGamePanel*, CInvestigation*)
{
    SPY_PENDING();
}

void CTipEvents::ResetDelay()
{
    SPY_PENDING();
}

void CTipEvents::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
