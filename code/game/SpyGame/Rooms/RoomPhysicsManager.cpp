#include "game/SpyGame/Rooms/RoomPhysicsManager.h"

#include "game/SpyGame/Pending.h"

CRoomPhysicsManager::CRoomPhysicsManager() = default;
CRoomPhysicsManager::~CRoomPhysicsManager() = default;

void CRoomPhysicsManager::Load(Qorv::aFileSystem::aOptionsFile&, CSpyItemManager&)
{
    SPY_PENDING();
}

void CRoomPhysicsManager::Update(float)
{
    SPY_PENDING();
}

void CRoomPhysicsManager::SetLockItemPhysics(CSpyItem*, bool)
{
    SPY_PENDING();
}

void CRoomPhysicsManager::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
