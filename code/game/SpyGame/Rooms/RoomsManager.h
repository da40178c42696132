#pragma once
// CRoomsManager: the rooms of the running investigation and the global map, created by class name from
// their "room.ini", loaded one per frame, looked up by name and saved with their references. One instance
// per gameplay controller (a singleton). Main thread only.
#include "game/SpyGame/Items/ItemRoomView.h"
#include "game/SpyGame/Personages/PersonageRooms.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv_base/templates/a_singleton.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CPersonagesManager;
class CRoomBase;
class CSpyItem;
class RoomDialogs;

class CRoomsManager final : public Qorv::aSerialize::aSerializeEntity,
                      public Qorv::Templates::aSingleton<CRoomsManager>,
                      public ItemRoomView,
                      public PersonageRooms {
public:
    using Qorv::Templates::aSingleton<CRoomsManager>::GetSingletonPtr;
    using Qorv::Templates::aSingleton<CRoomsManager>::GetSingleton;

    // Every map orders its names ordinally (case-sensitive).
    using RoomGroups = std::map<std::wstring, std::set<std::wstring>>;
    using LoadGroups = std::map<std::wstring, std::set<std::wstring>>;
    using LoadPlan = std::map<std::wstring, bool>;
    using RoomMap = std::map<std::wstring, std::shared_ptr<CRoomBase>>;

    // The room folders' root and the global map's folder.
    static constexpr const wchar_t* kLocationsFolder = L"gamedata:_Locations/";
    static constexpr const wchar_t* kGlobalMapFolder = L"gamedata:_Locations/Global/GlobalMap/";
    static constexpr const wchar_t* kRoomsListFile = L"_rooms.list";
    static constexpr const wchar_t* kLoadGroupsFile = L"_rooms_load_groups.list";

    CRoomsManager();
    // Destroys every remaining room first.
    ~CRoomsManager();

    // Stores both pointers and scans "gamedata:_Locations/"; true when at least one group was found.
    bool Create(CPersonagesManager* personagesManager, RoomDialogs* dialogs);
    // Names the save entity, rescans the folders, loads the folder's lists and plans the loading.
    void Init(const Qorv::aFileSystem::aPath& folder, const std::wstring& investigationName,
              const std::vector<std::wstring>& roomsToLoadAtOnce);
    // Adds the next planned room (plan order is name order); true while rooms remain.
    bool UpdateLoading();
    // Creates and loads one room through the class registry and stores it under its name, replacing
    // (and destroying) a room held under that name.
    bool AddRoom(const std::wstring& roomName, const std::wstring& ownerName, const std::wstring& dataFolder,
                 bool loadResources);
    // Loads "_rooms.list" and "_rooms_load_groups.list" unless the folder was the last one loaded.
    void LoadRoomsList(const Qorv::aFileSystem::aPath& folder);

    bool IsRoomExist(const std::wstring& roomName) const;
    // The room, or null after logging "CRoomsManager::GetRoom(). Cannot find room: " + name.
    CRoomBase* GetRoom(const std::wstring& roomName) const;
    // The room's position and zoom, for the items' screen adapters; a missing room is logged as by GetRoom.
    bool GetRoomView(const std::wstring& roomName, Qorv::aVector2*& position, Qorv::aVector2*& zoom) override;
    // The investigation's current room; without an investigation, a room that is entered. Never logs.
    bool IsRoomRunning(const std::wstring& roomName) const override;
    // Held by a room that runs, or in the current personage's inventory. Never logs.
    bool IsItemCarried(const CSpyItem& item) const override;
    // The inventory's side: the item's room (when there is one) is told; references save as
    // SerializeItemPointer's, an unknown item restoring as null.
    void ItemAddedToInventory(CSpyItem* item) override;
    void ItemRemovedFromInventory(CSpyItem* item) override;
    void SerializeInventoryItem(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item) const override;
    // The personages' side.
    const CSpyItemManager* FindRoomItems(const std::wstring& room) const override;
    std::vector<std::wstring> GetRoomNames() const override;
    bool IsRoomEveryFullReset(const std::wstring& room) const override;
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
    // Resets every listed room, in file order.
    void ResetRooms(const Qorv::aFileSystem::aPath& folder, bool full);
    // Destroys every listed room and forgets the list folder.
    void RemoveRooms(const Qorv::aFileSystem::aPath& folder);
    // Starts loading the resources of the room and of its load-group mates.
    void ActivateRoom(CRoomBase* room);
    // Appends every room name in name order; with the flag only rooms whose resources load or are loaded.
    void CollectRoomNames(std::vector<std::wstring>& names, bool onlyLoading) const;
    // Destroys every room, the global map too.
    void ClearRooms();

    // Saves or restores every room, each in a child unit named by its save entity (the unit is the
    // manager's own, opened by its owner under the manager's entity name; the version is its first byte).
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version = 0);
    // A room reference by name; an unknown name on restore with mustExist throws code 11.
    void SerializeRoomPointer(Qorv::aSerialize::aSerializeUnit& unit, CRoomBase*& room, bool mustExist) const;
    // An item reference by room and item name; an unknown pair on restore with mustExist throws code 11.
    // While a room's own part is restored (see SavedRoomPartScope), a reference that named an item before
    // the read, as the room's data set it, and reads back empty refuses the save as damaged.
    void SerializeItemPointer(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool mustExist) const;
    // The room whose own part of a save is being read, or null.
    const CRoomBase* GetSavedPartRoom() const { return mSavedPartRoom; }

    // The walk over all rooms in name order.
    void ResetRoomCursor();
    bool IsRoomCursorAtEnd() const;
    CRoomBase* GetRoomAtCursor() const;
    void AdvanceRoomCursor();

    // What the scans and lists found.
    const RoomGroups& GetRoomGroups() const { return mRoomGroups; }
    const Qorv::aFileSystem::aStringFile& GetRoomsList() const { return mRoomsList; }
    const LoadGroups& GetLoadGroups() const { return mLoadGroups; }
    const LoadPlan& GetLoadPlan() const { return mLoadPlan; }
    const RoomMap& GetRooms() const { return mRooms; }
    CPersonagesManager* GetPersonagesManager() const { return mPersonagesManager; }
    RoomDialogs* GetDialogs() const { return mDialogs; }

private:
    friend class SavedRoomPartScope;

    bool ScanFolders();
    // The room of that name, or null, without logging.
    CRoomBase* FindRoom(const std::wstring& roomName) const;
    // Creates the room of a registered class, or a plain room for a game class whose code is not built.
    std::shared_ptr<CRoomBase> CreateRoomOfClass(const std::wstring& className, const std::wstring& roomName) const;
    void AddLoadGroupLine(const std::wstring& line);
    void ActivateOne(CRoomBase* room);

    RoomGroups mRoomGroups;
    CPersonagesManager* mPersonagesManager = nullptr;
    RoomDialogs* mDialogs = nullptr;
    Qorv::aFileSystem::aStringFile mRoomsList;
    std::size_t mRoomsListCursor = 0;
    LoadGroups mLoadGroups;
    Qorv::aFileSystem::aPath mListFolder;
    LoadPlan mLoadPlan;
    LoadPlan::const_iterator mLoadPlanCursor = mLoadPlan.end();
    RoomMap mRooms;
    RoomMap::const_iterator mRoomCursor = mRooms.end();
    const CRoomBase* mSavedPartRoom = nullptr;
};

// Names the room whose own part of a save is read for as long as it lives (null: none, as for the part every
// room shares with the base, whose references change in play and are settled where they are used), and
// names the one before it again at its end, also when the read throws. A null manager does nothing.
class SavedRoomPartScope {
public:
    SavedRoomPartScope(CRoomsManager* manager, const CRoomBase* room);
    ~SavedRoomPartScope();
    SavedRoomPartScope(const SavedRoomPartScope&) = delete;
    SavedRoomPartScope& operator=(const SavedRoomPartScope&) = delete;

private:
    CRoomsManager* mManager;
    const CRoomBase* mOuter;
};

// A room's part of a save that does not fit the room: logs "<operation>(). Room \"<room>\", the saved
// <what> does not fit the room" ("<operation>(). The saved <what> ..." without a room) and throws the
// archive's exception, code 11 naming the room and the part for a reference, code 4 for anything else, so
// the save is treated as damaged (the player told, the file kept aside, the case started afresh).
[[noreturn]] void RefuseSavedRoomPart(const CRoomBase* room, const std::wstring& operation, const std::wstring& what,
                                      bool reference);

// The saved forms of room and item references used by rooms, items and the investigation: the
// singleton's SerializeRoomPointer and SerializeItemPointer with must-exist set (without a rooms manager,
// references save by name and every non-empty one fails to restore).
void SerializeRoomRef(Qorv::aSerialize::aSerializeUnit& unit, CRoomBase*& room);
void SerializeSpyItemRef(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item);
