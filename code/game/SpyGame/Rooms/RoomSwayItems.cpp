#include "game/SpyGame/Rooms/RoomSwayItems.h"

#include "game/SpyGame/Pending.h"

RoomSwayItems::RoomSwayItems() = default;
RoomSwayItems::~RoomSwayItems() = default;

void RoomSwayItems::Load(CSpyItemManager&, Qorv::aFileSystem::aOptionsFile&)
{
    SPY_PENDING();
}

void RoomSwayItems::UpdateAll(float)
{
    SPY_PENDING();
}
