/*
 * Tracks which items of a task are done and how many are still open. The marking methods find an
 * item by name, set its flag and pass the new count to SetOpenCount, which sends the events. Reset
 * takes the count from the list and sends none. The same Serialize code reads and writes a record,
 * with each item in a child unit of its own.
 */
#include "game/SpyGame/Personages/ItemsTask.h"

#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>

using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;

namespace {

// A count of elements that are child units each: reading checks it against the children that remain.
std::size_t SerializeChildCount(aSerializeUnit& unit, std::size_t count)
{
    std::int32_t value = static_cast<std::int32_t>(count);
    unit.SerializeInt(value);
    if (!unit.IsReading()) return count;
    // Checked before the caller resizes its list, so a damaged count cannot ask for a huge
    // allocation.
    if (value < 0 || static_cast<std::size_t>(value) > unit.GetRemainingChildren())
        throw aSerializeException(Qorv::aSerialize::EXC_NO_MORE_CHILDREN);
    return static_cast<std::size_t>(value);
}

} // namespace

// A record made by a load has no type in the save; it counts as a pick task like generated ones.
CGroupItemsTask::CGroupItemsTask() : mType(TASK_PICK) {}

// A single-item task stays unnamed, and GetCurrentItem uses that to return the item itself.
CGroupItemsTask::CGroupItemsTask(const std::wstring& itemName, std::int32_t type, bool replace)
    : mType(type), mReplace(replace), mWorkingReplace(replace)
{
    mTasksList.emplace_back(itemName, type);
}

CGroupItemsTask::CGroupItemsTask(const std::wstring& name, const std::vector<RoomTaskItem>& items,
                                 std::int32_t type, bool replace)
    : mName(name), mType(type), mTasksList(items), mReplace(replace), mWorkingReplace(replace)
{
}

// A named group is presented as one item with the group's name and type. It is built on the spot,
// hence the return by value.
RoomTaskItem CGroupItemsTask::GetCurrentItem() const
{
    if (mName.empty() && !mTasksList.empty()) return mTasksList.front();
    return RoomTaskItem(mName, mType);
}

// The list must not be empty, so a placeholder record may not be asked.
const RoomTaskItem& CGroupItemsTask::GetFindItem() const
{
    QORV_VERIFY(!mTasksList.empty());
    return mTasksList.front();
}

RoomTaskItem* CGroupItemsTask::FindItem(const ItemKey& key)
{
    // Searches from the back, so of two entries with one name the later is found. The key's room
    // plays no part.
    const auto found = std::find_if(mTasksList.rbegin(), mTasksList.rend(),
                                    [&key](const RoomTaskItem& item) { return item.name == key.item; });
    return found == mTasksList.rend() ? nullptr : &*found;
}

bool CGroupItemsTask::IsPlaceholder() const
{
    return !mName.empty() && mTasksList.empty();
}

void CGroupItemsTask::Reset()
{
    for (RoomTaskItem& item : mTasksList)
        item.done = false;
    // A named record that nothing resolved has no items: it counts as complete.
    mOpenCount = static_cast<std::int32_t>(mTasksList.size());
    // Restores the working flag from the value given at construction.
    mWorkingReplace = mReplace;
    mFromOtherRoom = false;
}

void CGroupItemsTask::SetOpenCount(std::int32_t n)
{
    // Stored before the events go out, so a listener reads the new count. At zero, the changed
    // event comes before the completed one.
    mOpenCount = n;
    SendEvent(EVENT_CHANGED, nullptr);
    if (n == 0) SendEvent(EVENT_COMPLETED, nullptr);
}

bool CGroupItemsTask::MarkTyped(const ItemKey& key, std::int32_t type)
{
    RoomTaskItem* item = FindItem(key);
    // An item already done is refused, so a repeated action cannot lower the count twice.
    if (!item || item->type != type || item->done) return false;
    item->done = true;
    SetOpenCount(mOpenCount - 1);
    return true;
}

bool CGroupItemsTask::MarkPickItem(const ItemKey& key) { return MarkTyped(key, TASK_PICK); }

bool CGroupItemsTask::MarkClickItem(const ItemKey& key) { return MarkTyped(key, TASK_CLICK); }

bool CGroupItemsTask::MarkUseItem(const ItemKey& key) { return MarkTyped(key, TASK_USE); }

bool CGroupItemsTask::MarkApplyItem(const ItemKey& key) { return MarkTyped(key, TASK_APPLY); }

// Ignores the item's type. A known item returns true even if it was done before, which wasDone
// tells apart; for an unknown one wasDone is left untouched.
bool CGroupItemsTask::MarkAnyItem(const ItemKey& key, bool& wasDone)
{
    RoomTaskItem* item = FindItem(key);
    if (!item) return false;
    wasDone = item->done;
    if (!item->done) {
        item->done = true;
        SetOpenCount(mOpenCount - 1);
    }
    return true;
}

void CGroupItemsTask::MarkAll()
{
    for (RoomTaskItem& item : mTasksList)
        item.done = true;
    // One call for the whole list, so listeners get one change, not one per item.
    SetOpenCount(0);
}

void CGroupItemsTask::AddItem(const std::wstring& itemName, std::int32_t type)
{
    mTasksList.emplace_back(itemName, type);
    // Adding to a finished record raises the count from 0 to 1, which makes it open again.
    SetOpenCount(mOpenCount + 1);
}

void CGroupItemsTask::Serialize(aSerializeUnit& unit)
{
    unit.SerializeString(mName);
    unit.SerializeBytes(&mOpenCount, 4);
    SerializeFlag(unit, mWorkingReplace);
    const std::size_t count = SerializeChildCount(unit, mTasksList.size());
    // Sized before the loop, which then fills the slots when reading and writes them when saving.
    if (unit.IsReading()) mTasksList.resize(count);
    for (RoomTaskItem& item : mTasksList)
        Qorv::aSerialize::SerializeInUnnamedChild(unit, [&item](aSerializeUnit& child) {
            child.SerializeString(item.name);
            child.SerializeBytes(&item.type, 4);
            SerializeFlag(child, item.done);
        });
    SerializeFlag(unit, mFromOtherRoom);
}

void SerializeTaskList(aSerializeUnit& unit, GroupItemsTaskList& list)
{
    const std::size_t count = SerializeChildCount(unit, list.size());
    // Added records come from the default constructor, which gives them their type, as Serialize
    // does not carry it.
    if (unit.IsReading()) list.resize(count);
    for (CGroupItemsTask& task : list)
        Qorv::aSerialize::SerializeInUnnamedChild(unit, [&task](aSerializeUnit& child) { task.Serialize(child); });
}
