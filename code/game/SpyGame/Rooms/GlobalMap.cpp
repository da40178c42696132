#include "game/SpyGame/Rooms/GlobalMap.h"

#include "game/SpyGame/Pending.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"

SPY_REGISTER_ROOM_CLASS(CGlobalMap);

void GlobalMapLocation::Init(CSpyItem*, const std::wstring&, CRoomsManager*, Qorv::aImage*)
{
    SPY_PENDING();
}

bool GlobalMapLocation::IsUnderCursor(int, int) const
{
    SPY_PENDING();
    return false;
}

void GlobalMapLocation::UpdatePulse(float)
{
    SPY_PENDING();
}

void GlobalMapLocation::DrawPulse()
{
    SPY_PENDING();
}

std::wstring GlobalMapLocation::GetTargetRoom(bool)
{
    SPY_PENDING();
    return {};
}

CGlobalMap::CGlobalMap() = default;
CGlobalMap::~CGlobalMap() = default;

void CGlobalMap::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void CGlobalMap::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    SPY_PENDING();
}

void CGlobalMap::Reset(bool full)
{
    CRoomBase::Reset(full);
    SPY_PENDING();
}

void CGlobalMap::Leave()
{
    CRoomBase::Leave();
    SPY_PENDING();
}

RoomState CGlobalMap::Update(float dt, bool busy)
{
    SPY_PENDING();
    return CRoomBase::Update(dt, busy);
}

void CGlobalMap::DrawHeldItem()
{
    CRoomBase::DrawHeldItem();
}

void CGlobalMap::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    CRoomBase::SetPosition(position, screenRect);
}

void CGlobalMap::SetHeldItem(CSpyItem* item)
{
    CRoomBase::SetHeldItem(item);
}

void CGlobalMap::SkipPuzzle()
{
    CRoomBase::SkipPuzzle();
    SPY_PENDING();
}

void CGlobalMap::OnEntered()
{
    SPY_PENDING();
}

void CGlobalMap::ProcessMouse(float)
{
    SPY_PENDING();
}

void CGlobalMap::Draw()
{
    CRoomBase::Draw();
    SPY_PENDING();
}

void CGlobalMap::SetVisibleLocation(const std::wstring&, bool, bool, bool)
{
    SPY_PENDING();
}

bool CGlobalMap::LoadLocations()
{
    SPY_PENDING();
    return false;
}

bool CGlobalMap::HasNoNewLocations() const
{
    SPY_PENDING();
    return true;
}

std::wstring CGlobalMap::TrackLocations(float)
{
    SPY_PENDING();
    return {};
}
