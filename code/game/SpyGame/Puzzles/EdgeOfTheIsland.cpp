/*
 * Ties the falling leaves to the room's life cycle: they are loaded after the base room, restarted
 * on each reset and advanced after the base update while the room is active.
 */
#include "game/SpyGame/Puzzles/EdgeOfTheIsland.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"

SPY_REGISTER_ROOM_CLASS(CEdgeOfTheIsland);

CEdgeOfTheIsland::CEdgeOfTheIsland() = default;
CEdgeOfTheIsland::~CEdgeOfTheIsland() = default;

void CEdgeOfTheIsland::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mLeaves.Load(GetRoomIni(), GetItems());
}

void CEdgeOfTheIsland::Reset(bool full)
{
    CRoomBase::Reset(full);
    mLeaves.Restart();
}

RoomState CEdgeOfTheIsland::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (IsActive()) mLeaves.Update(dt);
    return state;
}

void CEdgeOfTheIsland::UpdateObjects(float dt)
{
    // A leaf outside the running gust has factor 1; with a factor of 1.5, a dt of 0.02 advances
    // its item by 0.03.
    for (CSpyItem* item : GetItems().GetItems())
        item->Update(item->GetGroup() == L"Leaves" ? dt * mLeaves.GetLeafFactor(item) : dt);
    UpdateMagicStars(dt);
}

void CEdgeOfTheIsland::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CEdgeOfTheIsland::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
}
