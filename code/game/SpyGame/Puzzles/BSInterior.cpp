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

// Every item of the list hidden and none playing; entries naming no item of the room are logged and left
// out. Without [SETUP] the list is empty.
void CBSInterior::LoadAnimList()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    if (ini.SetCurrentSection(L"SETUP")) mAnimations.Load(ini.GetValue(L"AnimList"), this);
}

// The base reset shows the items as "items.ini" says; the list's items are hidden again and none plays, so
// that one plays at a time.
void CBSInterior::Reset(bool full)
{
    CRoomBase::Reset(full);
    LoadAnimList();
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
    // The items come back shown as saved, but the choice is not saved: the list starts again, all hidden,
    // so that no item shown at the save stays beside the next choice.
    if (unit.IsReading()) LoadAnimList();
}
