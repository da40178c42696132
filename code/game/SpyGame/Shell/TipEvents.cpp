/*
 * Keeps the tip delay and saves it. Both Serialize forms handle that one float only, so the ready
 * flag and the two borrowed pointers come from Init and never from a saved game.
 */
#include "game/SpyGame/Shell/TipEvents.h"

#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

CTipEvents::CTipEvents() : aSerializeEntity(L"<TipEvents>", false) {}

CTipEvents::~CTipEvents() = default;

void CTipEvents::Init(CDialogSpyGamePanel* gamePanel, CInvestigation* investigation)
{
    mGamePanel = gamePanel;
    mInvestigation = investigation;
    mReady = true;
}

void CTipEvents::ResetDelay()
{
    mDelay = 1.5f;
}

void CTipEvents::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    Qorv::aSerialize::SerializeFloat(unit, mDelay);
}

void CTipEvents::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    Serialize(unit);
}
