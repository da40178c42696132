/*
 * Keeps the rooms by name and builds, finds, resets, removes and saves them. Init scans the
 * locations folder, reads a rooms list with its load groups and turns them into a plan, which
 * UpdateLoading works off one room per call through AddRoom. The list is remembered by folder, so
 * repeated calls for the same folder do not read its files again. Load groups tie rooms together:
 * asking for the resources of one also asks for those of its mates. While a save is read, a marker
 * names the room in progress, and references that would empty a pointer already set are refused.
 */
#include "game/SpyGame/Rooms/RoomsManager.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomInvestigation.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"

using Qorv::aFileSystem::aFileSys;
using Qorv::aFileSystem::aPath;
using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;

namespace {

// Folder names every scan skips.
bool IsSkippedFolder(const std::wstring& name)
{
    return name == L".." || name == L"." || name == L".svn";
}

std::vector<std::wstring> ListFolders(const aPath& folder)
{
    Qorv::aFileSystem::PathList found;
    aFileSys::FindFolders(folder, found, L"*", false);
    std::vector<std::wstring> names;
    for (const aPath& entry : found) {
        const std::wstring name = entry.GetText(false);
        if (!IsSkippedFolder(name)) names.push_back(name);
    }
    return names;
}

// The names of a load-group line: pieces between runs of commas and blanks.
std::vector<std::wstring> SplitNames(const std::wstring& line)
{
    // For "Hall, Attic,,Yard" the pieces start at 0, 6 and 13, so a run of separators gives no
    // empty name. A line of separators alone gives no names.
    std::vector<std::wstring> names;
    std::size_t position = 0;
    while (position < line.size()) {
        const std::size_t start = line.find_first_not_of(L", ", position);
        if (start == std::wstring::npos) break;
        const std::size_t end = line.find_first_of(L", ", start);
        names.push_back(line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        position = end == std::wstring::npos ? line.size() : end;
    }
    return names;
}

[[noreturn]] void ThrowUnknownObject(const std::wstring& name)
{
    throw aSerializeException(Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST, name);
}

// The reference forms, for a manager or none (then nothing resolves).
void SerializeRoomReference(const CRoomsManager* manager, aSerializeUnit& unit, CRoomBase*& room, bool mustExist)
{
    // A null room is written as an empty name, and an empty name reads back as null without an
    // error. Only a name that is given but not found can throw, and only when mustExist is set.
    std::wstring name = unit.IsWriting() && room ? room->GetRoomName() : std::wstring();
    unit.SerializeString(name);
    if (!unit.IsReading()) return;
    room = nullptr;
    if (name.empty()) return;
    if (manager && manager->IsRoomExist(name)) {
        room = manager->GetRoom(name);
        return;
    }
    if (mustExist) ThrowUnknownObject(name);
}

void SerializeItemReference(const CRoomsManager* manager, aSerializeUnit& unit, CSpyItem*& item, bool mustExist)
{
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(Qorv::aSerialize::EmptyEntityName());
    if (!child) return;
    // The version byte is written as 0 and read back without being looked at, but it holds its
    // place ahead of the two names.
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    std::wstring roomName = unit.IsWriting() && item ? item->GetRoomName() : std::wstring();
    std::wstring itemName = unit.IsWriting() && item ? item->GetName() : std::wstring();
    child->SerializeString(roomName);
    child->SerializeString(itemName);
    if (child->IsReading()) {
        // The earlier pointer is remembered because item is cleared before the lookup. If nothing
        // is found, it tells a reference that was empty all along, which stays null, from one the
        // room had already set, which is refused while a room's saved part is being read.
        const CSpyItem* const before = item;
        item = nullptr;
        if (!roomName.empty() && !itemName.empty()) {
            if (manager && manager->HasItem(roomName, itemName))
                item = manager->GetItem(roomName, itemName);
            else if (mustExist)
                ThrowUnknownObject(roomName + L":" + itemName);
        }
        // What the room's data set, the room goes on using: a save cannot empty it.
        if (!item && before && manager && manager->GetSavedPartRoom())
            RefuseSavedRoomPart(manager->GetSavedPartRoom(), L"CRoomsManager::Serialize",
                                L"reference to " + before->GetName(), true);
    }
    child->Finish();
}

} // namespace

CRoomsManager::CRoomsManager() = default;

CRoomsManager::~CRoomsManager()
{
    ClearRooms();
}

bool CRoomsManager::Create(CPersonagesManager* personagesManager, RoomDialogs* dialogs)
{
    mPersonagesManager = personagesManager;
    mDialogs = dialogs;
    return ScanFolders();
}

bool CRoomsManager::ScanFolders()
{
    mRoomGroups.clear();
    const aPath root(kLocationsFolder);
    for (const std::wstring& group : ListFolders(root)) {
        // The entry is made before its rooms are listed, so a group folder without rooms still
        // counts in the result.
        auto& rooms = mRoomGroups[group];
        for (const std::wstring& room : ListFolders(aPath(root.Combine(group))))
            rooms.insert(room);
    }
    return !mRoomGroups.empty();
}

void CRoomsManager::Init(const aPath& folder, const std::wstring& investigationName,
                         const std::vector<std::wstring>& roomsToLoadAtOnce)
{
    SetEntityName(L"<RoomsManager : " + investigationName + L">");
    SetStaticClassEntity(false);
    ScanFolders();
    LoadRoomsList(folder);

    mLoadPlan.clear();
    const std::set<std::wstring> atOnce(roomsToLoadAtOnce.begin(), roomsToLoadAtOnce.end());
    for (const std::wstring& room : mRoomsList.GetLines()) {
        // emplace leaves an existing entry alone, so a room already marked by a mate stays marked
        // when its own line comes. With lines A, B, C, only B wanted at once and A grouped with B,
        // A enters as false, B as true and then turns A to true, and C stays false. A mate that
        // the list does not name joins the plan too.
        const auto entry = mLoadPlan.emplace(room, atOnce.count(room) != 0).first;
        if (!entry->second) continue;
        const auto mates = mLoadGroups.find(room);
        if (mates == mLoadGroups.end()) continue;
        for (const std::wstring& mate : mates->second)
            mLoadPlan[mate] = true;
    }
    mLoadPlanCursor = mLoadPlan.begin();
}

// Returns whether rooms are left after this one, so three planned rooms give true, true, false,
// and the last false still did work. A room that cannot be built is logged by AddRoom and passed
// over, and the cursor moves on regardless.
bool CRoomsManager::UpdateLoading()
{
    if (mLoadPlanCursor == mLoadPlan.end()) return false;
    const std::wstring ownerName =
        mListFolder.IsEmpty() ? std::wstring() : mListFolder.GetComponent(mListFolder.GetLastIndex());
    const std::wstring dataFolder = mListFolder.GetChildText(mLoadPlanCursor->first) + L"/";
    AddRoom(mLoadPlanCursor->first, ownerName, dataFolder, mLoadPlanCursor->second);
    ++mLoadPlanCursor;
    return mLoadPlanCursor != mLoadPlan.end();
}

std::shared_ptr<CRoomBase> CRoomsManager::CreateRoomOfClass(const std::wstring& className,
                                                            const std::wstring& roomName) const
{
    // A class marked as not built yet is replaced by the plain base room so that the room still
    // loads. A class that is simply unknown gives null, and AddRoom then fails.
    if (IsRoomClassNotBuilt(className)) {
        Qorv::Log::LogError(L"CRoomsManager::AddRoom(). Class " + className + L" for room " + roomName +
                            L" is not built yet, the room loads as " + CRoomBase::GetClassStaticName());
        return std::make_shared<CRoomBase>();
    }
    const auto& registry = RoomClassRegistry();
    const auto creator = registry.find(className);
    std::shared_ptr<CRoomBase> room;
    if (creator != registry.end()) room = creator->second();
    if (!room)
        Qorv::Log::LogError(L"CRoomsManager::AddRoom(). Not find class " + className + L" for room " + roomName);
    return room;
}

bool CRoomsManager::AddRoom(const std::wstring& roomName, const std::wstring& ownerName,
                            const std::wstring& dataFolder, bool loadResources)
{
    const std::wstring* group = nullptr;
    // The first group holding the room decides its folder.
    for (const auto& [name, rooms] : mRoomGroups) {
        if (rooms.count(roomName) != 0) {
            group = &name;
            break;
        }
    }
    if (!group) {
        Qorv::Log::LogError(L"CRoomsManager::AddRoom(). Not found resources for room " + roomName);
        return false;
    }
    const std::wstring roomFolder = std::wstring(kLocationsFolder) + *group + L"/" + roomName + L"/";
    const aPath roomFile(roomFolder + L"room.ini");
    Qorv::aFileSystem::aOptionsFile roomIni;
    roomIni.Load(roomFile);
    const std::wstring className = roomIni.GetSectionValue(L"Room", L"Class");

    const std::shared_ptr<CRoomBase> room = CreateRoomOfClass(className, roomName);
    if (!room) return false;
    room->Create(this, mPersonagesManager, mDialogs);
    room->Load(roomName, ownerName, roomFolder, dataFolder, roomFile, loadResources);
    // The room enters the map only after Load, so until then lookups by name do not return it. A
    // room already kept under this name is replaced.
    mRooms[roomName] = room;

    if (className != room->GetClassName() && !IsRoomClassNotBuilt(className))
        Qorv::Log::LogError(L"Warning, class " + className +
                            L" return difference names in methods GetClassStaticName() and GetClassName().");
    return true;
}

void CRoomsManager::LoadRoomsList(const aPath& folder)
{
    // The same folder again keeps the list, the groups and the list cursor as they are. An empty
    // remembered folder does not match, which is how RemoveRooms forces the next call to read the
    // files.
    if (!mListFolder.IsEmpty() && folder == mListFolder) return;
    mListFolder = folder;
    mRoomsList.Clear();
    const aPath listFile(folder.Combine(std::wstring(kRoomsListFile)));
    if (aFileSys::IsFileExist(listFile)) mRoomsList.LoadFromFile(listFile, false, 0);
    mRoomsListCursor = 0;

    // Cleared before the file is looked for, so a folder without load groups does not inherit
    // those of the folder before it.
    mLoadGroups.clear();
    const aPath groupsFile(folder.Combine(std::wstring(kLoadGroupsFile)));
    if (!aFileSys::IsFileExist(groupsFile)) return;
    Qorv::aFileSystem::aStringFile groups;
    groups.LoadFromFile(groupsFile, true, 0);
    for (const std::wstring& line : groups.GetLines())
        AddLoadGroupLine(line);
}

void CRoomsManager::AddLoadGroupLine(const std::wstring& line)
{
    const std::vector<std::wstring> names = SplitNames(line);
    for (const std::wstring& a : names) {
        for (const std::wstring& b : names) {
            if (a == b) continue;
            // Links every name to every other, both ways: "A, B, C" gives A the mates B and C, B
            // the mates A and C, and C the mates A and B. A failed insert means the pair was
            // linked before, by another line or by a name repeated in this one; it is logged and
            // the link stays.
            if (mLoadGroups[a].insert(b).second) continue;
            Qorv::Log::LogError(L"CRoomsManager::LoadRoomsList(). Error in file " + std::wstring(kLoadGroupsFile) +
                                L", room " + b + L" is mentioned in several groups!");
        }
    }
}

bool CRoomsManager::IsRoomExist(const std::wstring& roomName) const
{
    return mRooms.count(roomName) != 0;
}

CRoomBase* CRoomsManager::FindRoom(const std::wstring& roomName) const
{
    const auto it = mRooms.find(roomName);
    return it == mRooms.end() ? nullptr : it->second.get();
}

CRoomBase* CRoomsManager::GetRoom(const std::wstring& roomName) const
{
    // Differs from FindRoom only in logging a miss, so callers for whom a missing room is normal
    // use FindRoom.
    CRoomBase* room = FindRoom(roomName);
    if (!room) Qorv::Log::LogError(L"CRoomsManager::GetRoom(). Cannot find room: " + roomName);
    return room;
}

bool CRoomsManager::GetRoomView(const std::wstring& roomName, Qorv::aVector2*& position, Qorv::aVector2*& zoom)
{
    CRoomBase* room = GetRoom(roomName);
    if (!room) return false;
    // The caller gets pointers to the vectors the room hands out by reference, not copies. For an
    // unknown room both pointers are left as they were.
    position = &room->GetPositionRef();
    zoom = &room->GetZoomRef();
    return true;
}

bool CRoomsManager::IsRoomRunning(const std::wstring& roomName) const
{
    const CRoomBase* room = FindRoom(roomName);
    if (!room) return false;
    const RoomInvestigation* investigation = room->GetRoomInvestigation();
    // A room played without an investigation runs while it is entered.
    return investigation ? investigation->GetCurrentRoom() == room : room->IsActive();
}

bool CRoomsManager::IsItemCarried(const CSpyItem& item) const
{
    // The room being played steps the item it holds (CRoomBase::UpdateHeldItem), the investigation the
    // current personage's strip (CInventory::Update).
    for (const auto& [name, room] : mRooms)
        if (room && room->GetHeldItem() == &item && IsRoomRunning(room->GetRoomName())) return true;
    const CPersonage* personage = mPersonagesManager ? mPersonagesManager->GetCurrentPersonage() : nullptr;
    return personage && personage->GetInventory().HasItem(&item);
}

void CRoomsManager::ItemAddedToInventory(CSpyItem* item)
{
    // The room told is the one the item names as its own, whichever room is being played. If it is
    // not in the map, nothing happens.
    if (CRoomBase* room = FindRoom(item->GetRoomName())) room->OnAddToInventory(item);
}

void CRoomsManager::ItemRemovedFromInventory(CSpyItem* item)
{
    if (CRoomBase* room = FindRoom(item->GetRoomName())) room->OnRemFromInventory(item);
}

void CRoomsManager::SerializeInventoryItem(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item) const
{
    // An item that is not found reads as null instead of throwing, except where
    // SerializeItemReference refuses to empty a pointer during a room's saved part.
    SerializeItemPointer(unit, item, false);
}

const CSpyItemManager* CRoomsManager::FindRoomItems(const std::wstring& room) const
{
    CRoomBase* found = FindRoom(room);
    return found ? &found->GetItems() : nullptr;
}

std::vector<std::wstring> CRoomsManager::GetRoomNames() const
{
    std::vector<std::wstring> names;
    for (const auto& [name, room] : mRooms)
        names.push_back(name);
    return names;
}

bool CRoomsManager::IsRoomEveryFullReset(const std::wstring& room) const
{
    const CRoomBase* found = FindRoom(room);
    return found && found->IsEveryFullReset();
}

bool CRoomsManager::HasItem(const std::wstring& roomName, const std::wstring& itemName) const
{
    CRoomBase* room = FindRoom(roomName);
    // Asks without logging a missing room, which lets SerializeItemReference test a saved name
    // before it calls GetItem.
    return room && room->GetItems().ItemExists(itemName);
}

CSpyItem* CRoomsManager::GetItem(const std::wstring& roomName, const std::wstring& itemName) const
{
    CRoomBase* room = GetRoom(roomName);
    return room ? room->GetItems().GetItemConst(itemName, true) : nullptr;
}

bool CRoomsManager::AfterLoadInitRoom(const std::wstring& roomName, CRoomBase* argument)
{
    CRoomBase* room = GetRoom(roomName);
    if (!room) return false;
    room->AfterLoadInit(argument);
    return true;
}

bool CRoomsManager::HasRooms(const aPath& folder)
{
    LoadRoomsList(folder);
    // LoadRoomsList leaves the cursor alone when the folder is unchanged, so it is put back here.
    // Without this a second round of AfterLoadInitRooms over the same list would find it already
    // used up.
    mRoomsListCursor = 0;
    return mRoomsList.GetLineCount() != 0;
}

bool CRoomsManager::AfterLoadInitRooms(CRoomBase* argument)
{
    if (mRoomsListCursor >= mRoomsList.GetLineCount()) return false;
    if (CRoomBase* room = GetRoom(mRoomsList.GetLine(mRoomsListCursor))) room->AfterLoadInit(argument);
    // The cursor moves on even if the room was not found. The result tells whether lines are left,
    // so a list of two gives true, then false.
    ++mRoomsListCursor;
    return mRoomsListCursor < mRoomsList.GetLineCount();
}

void CRoomsManager::ResetRooms(const aPath& folder, bool full)
{
    LoadRoomsList(folder);
    for (const std::wstring& name : mRoomsList.GetLines())
        if (CRoomBase* room = GetRoom(name)) room->Reset(full);
}

void CRoomsManager::RemoveRooms(const aPath& folder)
{
    LoadRoomsList(folder);
    for (const std::wstring& name : mRoomsList.GetLines()) {
        const auto it = mRooms.find(name);
        if (it == mRooms.end()) continue;
        // Erasing makes iterators to the entry invalid, so a cursor standing on it is moved to the
        // end first.
        if (mRoomCursor == it) mRoomCursor = mRooms.end();
        mRooms.erase(it);
    }
    // Forgetting the folder makes the next LoadRoomsList read the files again, even for the same
    // folder.
    mListFolder = aPath();
}

void CRoomsManager::ActivateOne(CRoomBase* room)
{
    if (!room->IsLoadingOrLoaded()) room->InitResources();
}

void CRoomsManager::ActivateRoom(CRoomBase* room)
{
    if (!room) return;
    ActivateOne(room);
    const auto mates = mLoadGroups.find(room->GetRoomName());
    if (mates == mLoadGroups.end()) return;
    // Only direct mates are asked for their resources; ActivateOne skips rooms that are loading or
    // loaded.
    for (const std::wstring& mate : mates->second)
        if (CRoomBase* mateRoom = GetRoom(mate)) ActivateOne(mateRoom);
}

void CRoomsManager::CollectRoomNames(std::vector<std::wstring>& names, bool onlyLoading) const
{
    for (const auto& [name, room] : mRooms)
        if (!onlyLoading || room->IsLoadingOrLoaded()) names.push_back(name);
}

void CRoomsManager::ClearRooms()
{
    // Each room leaves the map before it is destroyed, so the map never lends out a room being destroyed.
    while (!mRooms.empty()) {
        std::shared_ptr<CRoomBase> last = mRooms.begin()->second;
        mRooms.erase(mRooms.begin());
        last.reset();
    }
    // The erasures may have taken the entry the cursor stood on, and the end is what
    // IsRoomCursorAtEnd reads as finished.
    mRoomCursor = mRooms.end();
}

void CRoomsManager::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    // Rooms are neither created nor removed here, so those to be read must be in the map
    // beforehand. The walk uses the shared cursor, so nothing called for a room may move it.
    for (ResetRoomCursor(); !IsRoomCursorAtEnd(); AdvanceRoomCursor()) {
        CRoomBase* room = GetRoomAtCursor();
        // The marker is set only while reading, and the scope takes it back even if the room's
        // data throws.
        const SavedRoomPartScope part(this, unit.IsReading() ? room : nullptr);
        Qorv::aSerialize::SerializeNamedEntity(unit, *room);
        room->UpdateScreenPosition();
    }
}

void CRoomsManager::SerializeRoomPointer(aSerializeUnit& unit, CRoomBase*& room, bool mustExist) const
{
    SerializeRoomReference(this, unit, room, mustExist);
}

void CRoomsManager::SerializeItemPointer(aSerializeUnit& unit, CSpyItem*& item, bool mustExist) const
{
    SerializeItemReference(this, unit, item, mustExist);
}

void CRoomsManager::ResetRoomCursor()
{
    mRoomCursor = mRooms.begin();
}

bool CRoomsManager::IsRoomCursorAtEnd() const
{
    return mRoomCursor == mRooms.end();
}

CRoomBase* CRoomsManager::GetRoomAtCursor() const
{
    return mRoomCursor == mRooms.end() ? nullptr : mRoomCursor->second.get();
}

void CRoomsManager::AdvanceRoomCursor()
{
    if (mRoomCursor != mRooms.end()) ++mRoomCursor;
}

SavedRoomPartScope::SavedRoomPartScope(CRoomsManager* manager, const CRoomBase* room)
    : mManager(manager), mOuter(manager ? manager->mSavedPartRoom : nullptr)
{
    // The constructor has already kept the former marker in mOuter, so scopes can nest and each
    // restores the one around it. Without a manager the scope does nothing.
    if (mManager) mManager->mSavedPartRoom = room;
}

SavedRoomPartScope::~SavedRoomPartScope()
{
    if (mManager) mManager->mSavedPartRoom = mOuter;
}

void RefuseSavedRoomPart(const CRoomBase* room, const std::wstring& operation, const std::wstring& what, bool reference)
{
    // This function does not return: it logs, then throws. For the room hall and "reference to
    // key" the log ends with: Room "hall", the saved reference to key does not fit the room. The
    // reference flag picks the exception for a missing object, which carries the names, over the
    // one for a wrong size or type.
    const std::wstring name = room ? room->GetRoomName() : std::wstring();
    const std::wstring where = room ? L"(). Room \"" + name + L"\", the saved " : std::wstring(L"(). The saved ");
    Qorv::Log::LogError(operation + where + what + L" does not fit the room");
    if (reference) throw aSerializeException(Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST, name + L": " + what);
    throw aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
}

void SerializeRoomRef(aSerializeUnit& unit, CRoomBase*& room)
{
    // Goes through the singleton, for callers that hold no manager. If there is none, nothing
    // resolves, and reading a name that is not empty throws.
    SerializeRoomReference(CRoomsManager::GetSingletonPtr(), unit, room, true);
}

void SerializeSpyItemRef(aSerializeUnit& unit, CSpyItem*& item)
{
    // Reading is strict here, unlike SerializeInventoryItem: a saved item that no longer exists
    // throws. A reference saved as null still reads as null where the pointer was null before.
    SerializeItemReference(CRoomsManager::GetSingletonPtr(), unit, item, true);
}
