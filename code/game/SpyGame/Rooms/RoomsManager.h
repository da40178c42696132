#pragma once
// CRoomsManager: the rooms of the running investigation and the global map, created by class name from
// their "room.ini", loaded one per frame, looked up by name and saved with their references. One instance
// per gameplay controller (a singleton). Main thread only.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv_base/templates/a_singleton.h"

#include <string>
#include <vector>

namespace Qorv::aFileSystem {
class aPath;
}

class CPersonagesManager;
class CRoomBase;
class CSpyItem;
class GameDialogSet;

class CRoomsManager : public Qorv::aSerialize::aSerializeEntity, public Qorv::Templates::aSingleton<CRoomsManager> {
public:
    CRoomsManager();
    ~CRoomsManager();

    // Stores both pointers and scans "gamedata:_Locations/"; true when at least one group was found.
    bool Create(CPersonagesManager* personagesManager, GameDialogSet* dialogSet);
    // Names the save entity, rescans the folders, loads the folder's lists and plans the loading.
    void Init(const Qorv::aFileSystem::aPath& folder, const std::wstring& investigationName,
              const std::vector<std::wstring>& roomsToLoadAtOnce);
    // Adds the next planned room; true while rooms remain.
    bool UpdateLoading();
    // Creates and loads one room through the class registry and stores it under its name.
    bool AddRoom(const std::wstring& roomName, const std::wstring& ownerName, const std::wstring& dataFolder,
                 bool loadResources);
    // Loads "_rooms.list" and "_rooms_load_groups.list" unless the folder was the last one loaded.
    void LoadRoomsList(const Qorv::aFileSystem::aPath& folder);

    bool IsRoomExist(const std::wstring& roomName) const;
    // The room, or null after logging "CRoomsManager::GetRoom(). Cannot find room: " + name.
    CRoomBase* GetRoom(const std::wstring& roomName) const;
    // Never logs.
    bool HasItem(const std::wstring& roomName, const std::wstring& itemName) const;
    // The item of that room (missing room or item logged), or null.
    CSpyItem* GetItem(const std::wstring& roomName, const std::wstring& itemName) const;

    // After-load initialisation of one room; false when it is missing.
    bool AfterLoadInitRoom(const std::wstring& roomName, CRoomBase* argument);
    // Loads the folder's lists and rewinds the room-list walk; true when the list has a line.
    bool HasRooms(const Qorv::aFileSystem::aPath& folder);
    // After-load initialisation of the room at the list cursor; true while lines remain.
    bool AfterLoadInitRooms(CRoomBase* argument);
    void ResetRooms(const Qorv::aFileSystem::aPath& folder, bool full);
    void RemoveRooms(const Qorv::aFileSystem::aPath& folder);
    // Starts loading the resources of the room and of its load-group mates.
    void ActivateRoom(CRoomBase* room);
    // Appends every room name in name order; with the flag only rooms whose resources load or are loaded.
    void CollectRoomNames(std::vector<std::wstring>& names, bool onlyLoading) const;
    // Destroys every room, the global map too.
    void ClearRooms();

    // Saves or restores every room, each in a child unit named by its save entity.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
    // A room reference by name; an unknown name on restore with mustExist throws code 11.
    void SerializeRoomPointer(Qorv::aSerialize::aSerializeUnit& unit, CRoomBase*& room, bool mustExist);
    // An item reference by room and item name; an unknown pair on restore with mustExist throws code 11.
    void SerializeItemPointer(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool mustExist);

    // The walk over all rooms in name order.
    void ResetRoomCursor();
    bool IsRoomCursorAtEnd() const;
    CRoomBase* GetRoomAtCursor() const;
    void AdvanceRoomCursor();
};

// The saved forms of room and item references used by rooms, items and the investigation: the
// singleton's SerializeRoomPointer and SerializeItemPointer with must-exist set.
void SerializeRoomRef(Qorv::aSerialize::aSerializeUnit& unit, CRoomBase*& room);
void SerializeSpyItemRef(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item);
