#include "game/SpyGame/Puzzles/BSInterior.h"

#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"

SPY_REGISTER_ROOM_CLASS(CBSInterior);

CBSInterior::CBSInterior() = default;
CBSInterior::~CBSInterior() = default;

void CBSInterior::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    LoadAnimList();
}

// Every item of the list hidden and none playing; an entry naming no item of the room is logged and keeps
// its place and weight (its turns show nothing). Without [SETUP] the list is empty.
void CBSInterior::LoadAnimList()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    if (ini.SetCurrentSection(L"SETUP")) mAnimations.Load(ini.GetValue(L"AnimList"), this);
}

void CBSInterior::Reset(bool full)
{
    CRoomBase::Reset(full);
}

RoomState CBSInterior::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (IsActive()) mAnimations.Update();
    return state;
}

void CBSInterior::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CBSInterior::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
}
