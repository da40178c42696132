#include "game/SpyGame/Rooms/RoomsManager.h"

#include "game/SpyGame/Pending.h"

CRoomsManager::CRoomsManager() = default;
CRoomsManager::~CRoomsManager() = default;

bool CRoomsManager::Create(CPersonagesManager*, GameDialogSet*)
{
    SPY_PENDING();
    return false;
}

void CRoomsManager::Init(const Qorv::aFileSystem::aPath&, const std::wstring&, const std::vector<std::wstring>&)
{
    SPY_PENDING();
}

bool CRoomsManager::UpdateLoading()
{
    SPY_PENDING();
    return false;
}

bool CRoomsManager::AddRoom(const std::wstring&, const std::wstring&, const std::wstring&, bool)
{
    SPY_PENDING();
    return false;
}

void CRoomsManager::LoadRoomsList(const Qorv::aFileSystem::aPath&)
{
    SPY_PENDING();
}

bool CRoomsManager::IsRoomExist(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

CRoomBase* CRoomsManager::GetRoom(const std::wstring&) const
{
    SPY_PENDING();
    return nullptr;
}

bool CRoomsManager::HasItem(const std::wstring&, const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

CSpyItem* CRoomsManager::GetItem(const std::wstring&, const std::wstring&) const
{
    SPY_PENDING();
    return nullptr;
}

bool CRoomsManager::AfterLoadInitRoom(const std::wstring&, CRoomBase*)
{
    SPY_PENDING();
    return false;
}

bool CRoomsManager::HasRooms(const Qorv::aFileSystem::aPath&)
{
    SPY_PENDING();
    return false;
}

bool CRoomsManager::AfterLoadInitRooms(CRoomBase*)
{
    SPY_PENDING();
    return false;
}

void CRoomsManager::ResetRooms(const Qorv::aFileSystem::aPath&, bool)
{
    SPY_PENDING();
}

void CRoomsManager::RemoveRooms(const Qorv::aFileSystem::aPath&)
{
    SPY_PENDING();
}

void CRoomsManager::ActivateRoom(CRoomBase*)
{
    SPY_PENDING();
}

void CRoomsManager::CollectRoomNames(std::vector<std::wstring>&, bool) const
{
    SPY_PENDING();
}

void CRoomsManager::ClearRooms()
{
    SPY_PENDING();
}

void CRoomsManager::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}

void CRoomsManager::SerializeRoomPointer(Qorv::aSerialize::aSerializeUnit&, CRoomBase*&, bool)
{
    SPY_PENDING();
}

void CRoomsManager::SerializeItemPointer(Qorv::aSerialize::aSerializeUnit&, CSpyItem*&, bool)
{
    SPY_PENDING();
}

void CRoomsManager::ResetRoomCursor()
{
    SPY_PENDING();
}

bool CRoomsManager::IsRoomCursorAtEnd() const
{
    SPY_PENDING();
    return true;
}

CRoomBase* CRoomsManager::GetRoomAtCursor() const
{
    SPY_PENDING();
    return nullptr;
}

void CRoomsManager::AdvanceRoomCursor()
{
    SPY_PENDING();
}

void SerializeRoomRef(Qorv::aSerialize::aSerializeUnit&, CRoomBase*&)
{
    SPY_PENDING();
}

void SerializeSpyItemRef(Qorv::aSerialize::aSerializeUnit&, CSpyItem*&)
{
    SPY_PENDING();
}
