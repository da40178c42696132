#include "game/SpyGame/Puzzles/Fountain.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"

SPY_REGISTER_ROOM_CLASS(CFountain);

CFountain::CFountain() = default;
CFountain::~CFountain() = default;

void CFountain::Reset(bool full)
{
    CRoomBase::Reset(full);
    mDrain = GetItem(L"WATER_DRAIN"); // a missing drain is logged there
}

// "InEndDrain" runs in every active frame in which the drain is shown and its animation stopped: the script
// hides the drain or restarts its animation.
RoomState CFountain::Update(float dt, bool busy)
{
    if (!IsActive() || !mDrain || !mDrain->IsVisible())
        mDrainWait.Cancel();
    else if (!mDrainWait.IsWaiting(mDrain->GetMainAnimProgress(), dt))
        RunUserFunctionIfExist(L"InEndDrain");
    return CRoomBase::Update(dt, busy);
}

void CFountain::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CFountain::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
}
