/*
 * Keeps a personage's state: where it is and what it looks at, its per-item, per-room and
 * pending-flight records, and the way all of it is saved, loaded and reset. CPersonage::Serialize
 * drives the helpers below, which use one code path for both directions, so the order of their
 * calls is the save format. Script files supply the initial values and a save holds the current
 * ones; Reset copies the former over the latter. Every constructed personage is also entered in
 * one shared list until its destructor runs.
 */
#include "game/SpyGame/Personages/Personage.h"

#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>

using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;

namespace {

// The list is a function-local static, so it is built on first use and exists even for a personage
// made during static initialization.
std::vector<CPersonage*>& LivePersonages()
{
    static std::vector<CPersonage*> live;
    return live;
}

// A count of entries that take at least childrenEach child units each; reading checks it against the
// children that remain, so a damaged count never makes entries the save cannot hold.
std::size_t SerializeEntryCount(aSerializeUnit& unit, std::size_t count, std::size_t childrenEach)
{
    std::int32_t value = static_cast<std::int32_t>(count);
    unit.SerializeInt(value);
    if (!unit.IsReading()) return count;
    // The sign is tested before the cast, because -1 as size_t would be a huge count. Example: a
    // count of 3 with childrenEach 2 needs 6 children, so 5 remaining ones throw and 6 pass.
    if (value < 0 || static_cast<std::size_t>(value) * childrenEach > unit.GetRemainingChildren())
        throw aSerializeException(Qorv::aSerialize::EXC_NO_MORE_CHILDREN);
    return static_cast<std::size_t>(value);
}

void SerializeKey(aSerializeUnit& unit, ItemKey& key)
{
    // The room goes first, although the ItemKey constructor takes the item first.
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&key](aSerializeUnit& child) {
        child.SerializeString(key.room);
        child.SerializeString(key.item);
    });
}

void SerializeKeyList(aSerializeUnit& unit, std::vector<ItemKey>& keys)
{
    const std::size_t count = SerializeEntryCount(unit, keys.size(), 1);
    // Sizing the list with blank keys lets the loop below serve both directions: it fills them
    // when reading and writes the existing ones when saving.
    if (unit.IsReading()) keys.assign(count, ItemKey());
    for (ItemKey& key : keys)
        SerializeKey(unit, key);
}

void SerializeItemInfo(aSerializeUnit& unit, PersonageItemInfo& info)
{
    // Only current values are written. Initial texts, change entries and scores come from the
    // script file and are not in the save.
    unit.SerializeBytes(&info.actionCount, 4);
    unit.SerializeBytes(&info.touchCount, 4);
    unit.SerializeString(info.about);
    unit.SerializeString(info.clickUse);
    SerializeKeyList(unit, info.useTo);
    unit.SerializeString(info.successApply);
    unit.SerializeString(info.badUse);
}

void SerializeRoomInfo(aSerializeUnit& unit, PersonageRoomInfo& info)
{
    // The task template and the initial texts are left out here too; both working task lists are
    // saved in full.
    unit.SerializeBytes(&info.enterCount, 4);
    unit.SerializeString(info.firstEnter);
    unit.SerializeString(info.enterToRoom);
    unit.SerializeString(info.roomTask);
    SerializeTaskList(unit, info.iSpyTasks);
    SerializeTaskList(unit, info.roomTasks);
}

void SerializeRoomState(aSerializeUnit& unit, PersonageRoomState& state)
{
    const std::size_t count = SerializeEntryCount(unit, state.entries.size(), 1);
    if (unit.IsReading()) state.entries.assign(count, PersonageRoomState::Entry());
    for (PersonageRoomState::Entry& entry : state.entries)
        Qorv::aSerialize::SerializeInUnnamedChild(unit, [&entry](aSerializeUnit& child) {
            SerializeKey(child, entry.key);
            Qorv::aSerialize::SerializeFloat(child, entry.delay);
        });
    Qorv::aSerialize::SerializeFlag(unit, state.released);
    Qorv::aSerialize::SerializeFloat(unit, state.delay);
}

// Map entries: count, then per entry its key and an element child with the value. Reading finds or makes
// the entry of each key and overwrites what the save holds.
template <class Map, class KeyFn, class ValueFn>
void SerializeMapEntries(aSerializeUnit& unit, Map& map, std::size_t childrenEach, KeyFn&& serializeKey,
                         ValueFn&& serializeValue)
{
    const std::size_t count = SerializeEntryCount(unit, map.size(), childrenEach);
    if (!unit.IsReading()) {
        for (auto& entry : map) {
            // Map keys are const while the serializers take a reference they can write to, so a
            // copy is passed.
            auto key = entry.first;
            serializeKey(unit, key);
            Qorv::aSerialize::SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { serializeValue(child, entry.second); });
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        typename Map::key_type key{};
        serializeKey(unit, key);
        // An existing entry is reused, not replaced, so its unsaved script fields survive a load.
        // Entries whose key the save lacks stay as they were.
        auto& value = map[key];
        Qorv::aSerialize::SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { serializeValue(child, value); });
    }
}

} // namespace

// Script loading fills only the initial fields, so the reaction texts and use targets stay empty
// until this has run. Change entries and scores have no current copy and are untouched.
void PersonageItemInfo::ResetCurrent()
{
    actionCount = 0;
    touchCount = 0;
    about = aboutInitial;
    clickUse = clickUseInitial;
    useTo = useToInitial;
    successApply = successApplyInitial;
    badUse = badUseInitial;
}

// The task records stay in their lists and are only reopened; the template they may be prepared
// from is not read here.
void PersonageRoomInfo::Reset()
{
    enterCount = 0;
    firstEnter = firstEnterInitial;
    enterToRoom = enterToRoomInitial;
    roomTask = roomTaskInitial;
    for (CGroupItemsTask& task : iSpyTasks)
        task.Reset();
    for (CGroupItemsTask& task : roomTasks)
        task.Reset();
}

// The entity id is built from the parameter, since the base is constructed before mName. The name
// "Hero" gives "<Personage:Hero>".
CPersonage::CPersonage(const std::wstring& name)
    : aSerializeEntity(L"<Personage:" + name + L">"), mName(name)
{
    LivePersonages().push_back(this);
}

CPersonage::~CPersonage()
{
    std::vector<CPersonage*>& live = LivePersonages();
    // remove keeps the order of the others, which preserves the creation order GetLivePersonages
    // promises.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// This is the live list itself, not a copy: making or destroying a personage while looping over it
// invalidates the iterators.
const std::vector<CPersonage*>& CPersonage::GetLivePersonages()
{
    return LivePersonages();
}

// Adding, dropping or moving a step changes the save format for both directions. The investigation
// title and the flight delay are not saved.
void CPersonage::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    SerializeKey(unit, mFocusedItem);

    const std::size_t params = unit.SerializeCount(mParams.size(), 4);
    if (unit.IsReading()) {
        // Unlike the maps further down, the parameters are cleared first, so keys the save lacks
        // disappear.
        mParams.clear();
        for (std::size_t i = 0; i < params; ++i) {
            std::wstring key, value;
            unit.SerializeString(key);
            unit.SerializeString(value);
            mParams[key] = value;
        }
    } else {
        for (const auto& [key, value] : mParams) {
            std::wstring k = key, v = value;
            unit.SerializeString(k);
            unit.SerializeString(v);
        }
    }

    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](aSerializeUnit& child) { SerializeTaskList(child, mInvTaskList); });

    // The inventory has its own child, found by its entity id; when there is none, the inventory
    // is skipped and keeps its contents. The version byte is written as 0, and reading it moves
    // the child on to the data LoadSelf expects.
    if (const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(mInventory.GetEntityId())) {
        std::uint8_t version = 0;
        child->SerializeBytes(&version, 1);
        mInventory.LoadSelf(*child, unit.IsReading() ? CInventory::kModeRestore : CInventory::kModeSave);
        child->Finish();
    }

    // An item entry takes two children, one for its key and one for its value. Room entries take
    // one, as the room name is a plain string in the unit itself.
    SerializeMapEntries(unit, mItemInfos, 2, SerializeKey, SerializeItemInfo);
    SerializeMapEntries(
        unit, mRoomInfos, 1, [](aSerializeUnit& u, std::wstring& room) { u.SerializeString(room); },
        SerializeRoomInfo);
    SerializeMapEntries(
        unit, mRoomStates, 1, [](aSerializeUnit& u, std::wstring& room) { u.SerializeString(room); },
        SerializeRoomState);
}

void CPersonage::Reset(bool prepareRooms)
{
    for (CGroupItemsTask& task : mInvTaskList)
        task.Reset();
    // Preparation comes before the room infos are reset, so any records it leaves in the room
    // lists are reset by the later loop as well. It must not erase from mRoomInfos, which is being
    // iterated.
    if (prepareRooms)
        for (auto& [room, info] : mRoomInfos)
            PrepareRoomTasks(room, info);
    for (auto& [key, info] : mItemInfos)
        info.ResetCurrent();
    for (auto& [room, info] : mRoomInfos)
        info.Reset();
    mInventory.Clear();
    mParams = mDefaultParams;
    // Unfinished flights are dropped together with the running delay; the focused item key is
    // kept.
    mRoomStates.clear();
    mFlightDelay = 0.0f;
}

void CPersonage::EnterToRoom(const std::wstring& room)
{
    // An empty name would create an info under an empty key and wipe the current room;
    // ClearCurrentRoom is the call for leaving.
    if (room.empty()) {
        Qorv::Log::LogError(L"CPersonage::EnterToRoom(). Error enter to empty room!");
        return;
    }
    mFocusedItem.room = room;
    // A room without an info gets one here, so its first entry counts as 1.
    ++mRoomInfos[room].enterCount;
}

// The item part stays. Until the next EnterToRoom, SetFocusedItem looks its item up under an empty
// room name.
void CPersonage::ClearCurrentRoom()
{
    mFocusedItem.room.clear();
}

// The name is stored even when the result is false. With current room "Hall", focusing "Lamp"
// looks up the pair Lamp and Hall, so EnterToRoom has to come first.
bool CPersonage::SetFocusedItem(const std::wstring& itemName)
{
    mFocusedItem.item = itemName;
    return HasItemInfo(ItemKey(itemName, mFocusedItem.room));
}

std::wstring CPersonage::GetCurrentRoomName() const
{
    return mFocusedItem.room;
}

const PersonageRoomInfo* CPersonage::GetRoomInfoConst(const std::wstring& room) const
{
    // find keeps the map unchanged, whereas GetRoomInfo would insert. The returned pointer holds
    // as long as the entry stays in the map.
    const auto found = mRoomInfos.find(room);
    if (found != mRoomInfos.end()) return &found->second;
    Qorv::Log::LogError(L"CPersonage::GetRoomInfoConst(): Error, personage '" + mName + L"', info for room '" + room +
                        L"' not exist!");
    return nullptr;
}

bool CPersonage::HasItemInfo(const ItemKey& key) const
{
    return mItemInfos.count(key) != 0;
}

// A missing item is not logged, unlike a missing room in GetRoomInfoConst.
const PersonageItemInfo* CPersonage::FindItemInfo(const ItemKey& key) const
{
    const auto found = mItemInfos.find(key);
    return found == mItemInfos.end() ? nullptr : &found->second;
}

std::wstring CPersonage::GetInvTask() const
{
    return mInvTask;
}

// Not const because operator[] may insert: an unknown room gains a default info and yields an
// empty title.
std::wstring CPersonage::GetCurrentRoomTaskTitle()
{
    return mRoomInfos[mFocusedItem.room].roomTask;
}
