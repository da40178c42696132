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
    mDrainReported = false;
}

// "InEndDrain" runs once when the shown drain's animation has stopped, and again only after the drain has
// been hidden or its animation restarted: not in every frame of the stop.
RoomState CFountain::Update(float dt, bool busy)
{
    if (IsActive() && mDrain) {
        const bool stopped = mDrain->IsVisible() && !mDrain->IsAnimPlaying();
        if (stopped && !mDrainReported) RunUserFunctionIfExist(L"InEndDrain");
        mDrainReported = stopped;
    }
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
