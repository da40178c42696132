#include "game/SpyGame/Rooms/RoomAnimObject.h"

#include "game/SpyGame/Pending.h"

RoomAnimObject::RoomAnimObject() = default;
RoomAnimObject::~RoomAnimObject() = default;

void RoomAnimObject::Load(const std::wstring&, CRoomBase*)
{
    SPY_PENDING();
}

void RoomAnimObject::Update()
{
    SPY_PENDING();
}
