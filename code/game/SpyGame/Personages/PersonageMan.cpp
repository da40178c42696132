/*
 * Holds a pointer to one task list of the bound personage and runs the additions, lookups, marks
 * and erasures on it. Init and Reset point it at the investigation list, SetRoom at a room's list,
 * and without a personage it stays null and the operations return early. Adding only appends
 * records and raises the dirty flag; UpdateTaskPanel afterwards resolves the new records against
 * the room and tells the panel. The expected order is therefore select, add, update. The list
 * belongs to the personage, so nothing here deletes it.
 */
#include "game/SpyGame/Personages/PersonageMan.h"

#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonageTaskPanel.h"
#include "qorv/log/a_log.h"

cPersonageMan::cPersonageMan() = default;

cPersonageMan::~cPersonageMan() = default;

void cPersonageMan::Init(CPersonage* personage, PersonageTaskPanel* dialogSet, const std::wstring&)
{
    mPersonage = personage;
    mDialogSet = dialogSet;
    // A new binding starts on the personage's investigation list: selecting the room of the previous
    // binding again would give this personage a record of a room it never entered.
    Reset();
}

void cPersonageMan::SetRoom(const std::wstring& room)
{
    mRoomName = room;
    // Drops an update still pending for the list left behind, so UpdateTaskPanel has to run before
    // another room is selected.
    mDirty = false;
    mCurrentList = mPersonage ? &mPersonage->GetRoomInfo(room).roomTasks : nullptr;
}

void cPersonageMan::Reset()
{
    mCurrentList = mPersonage ? &mPersonage->GetInvTaskList() : nullptr;
    mDirty = false;
    mRoomName.clear();
}

void cPersonageMan::Add(const std::wstring& list, std::int32_t type, bool singleMode)
{
    if (!mPersonage || !mCurrentList) return;
    mPersonage->ParseTaskList(list, *mCurrentList, type, singleMode);
    // Raised even when the text produced no record, which is why UpdateTaskPanel checks for an
    // empty list before touching the last one.
    mDirty = true;
}

void cPersonageMan::AddRoomMustClickItem(const std::wstring& list) { Add(list, TASK_CLICK, false); }

void cPersonageMan::AddRoomMustUseItem(const std::wstring& list) { Add(list, TASK_USE, false); }

// Single mode turns a plain entry into a record of just that item. The other three commands store
// a record without items, which InitRoomTaskList later resolves to an item or a hidden-object
// group of the room.
void cPersonageMan::AddRoomMustPickItem(const std::wstring& list) { Add(list, TASK_PICK, true); }

void cPersonageMan::AddRoomMustPickGroup(const std::wstring& list) { Add(list, TASK_PICK, false); }

// Compares the name of each record's current item, not the group name, and returns the first
// match. The pointer leads into the list's own storage, so adding or erasing records can
// invalidate it.
CGroupItemsTask* cPersonageMan::FindTask(const std::wstring& name)
{
    if (!mCurrentList) return nullptr;
    for (CGroupItemsTask& task : *mCurrentList)
        if (task.GetCurrentItem().name == name) return &task;
    return nullptr;
}

bool cPersonageMan::IsRoomTaskExist(const std::wstring& name) { return FindTask(name) != nullptr; }

const CGroupItemsTask* cPersonageMan::PeekRoomTask(const std::wstring& room, const std::wstring& name) const
{
    if (!mPersonage) return nullptr;
    const auto& infos = mPersonage->GetRoomInfos();
    const auto info = infos.find(room);
    if (info == infos.end()) return nullptr;
    for (const CGroupItemsTask& task : info->second.roomTasks)
        if (task.GetCurrentItem().name == name) return &task;
    return nullptr;
}

bool cPersonageMan::IsRoomTaskComplete(const std::wstring& name)
{
    if (!mCurrentList) return false; // not bound yet
    if (const CGroupItemsTask* task = FindTask(name)) return task->IsComplete();
    Qorv::Log::LogError(L"cPersonageMan. Can't find task \"" + name + L"\"");
    return false;
}

// Tries two meanings of the name in turn. If it is some record's current item, the whole record is
// marked; otherwise it is taken as one member of a group, and only that member is marked.
bool cPersonageMan::MarkRoomTaskComplete(const std::wstring& name)
{
    if (!mCurrentList) return false;
    if (CGroupItemsTask* task = FindTask(name)) {
        if (task->IsComplete()) return false;
        task->MarkAll();
        return true;
    }
    const ItemKey key(name, mRoomName);
    for (CGroupItemsTask& task : *mCurrentList) {
        // Records without a group name are passed over; InitRoomTaskList clears the name of a
        // record it resolved to a single item.
        if (task.GetName().empty()) continue;
        bool wasDone = false;
        if (task.MarkAnyItem(key, wasDone)) return !wasDone;
    }
    Qorv::Log::LogError(L"cPersonageMan. Can't mark task \"" + name + L"\"");
    return false;
}

void cPersonageMan::MarkRoomTaskFromOtherRoom(const std::wstring& name)
{
    if (!mCurrentList) return;
    if (CGroupItemsTask* task = FindTask(name))
        task->SetFromOtherRoom(true);
    else
        Qorv::Log::LogError(L"cPersonageMan. Can't mark task \"" + name + L"\"");
}

void cPersonageMan::EraseRoomTask(const std::wstring& name)
{
    CGroupItemsTask* task = FindTask(name);
    if (!task) return;
    // The task's offset from the start of the storage is its index. FindTask returned a record, so
    // the list pointer cannot be null here.
    mCurrentList->erase(mCurrentList->begin() + (task - mCurrentList->data()));
    SendRoomTaskListChanged();
}

void cPersonageMan::EraseAllRoomTasks()
{
    if (!mPersonage) return;
    // The personage empties its investigation list as well as the room's lists. The vectors are
    // cleared, not destroyed, so mCurrentList stays usable.
    mPersonage->EraseRoomTask(mRoomName);
    SendRoomTaskListChanged();
}

void cPersonageMan::SetTaskForRoom(const std::wstring& title)
{
    if (!mPersonage) return;
    mPersonage->GetRoomInfo(mRoomName).roomTask = title;
    // The title is stored in any case, but the panel hears of it only while the personage stands
    // in that room.
    if (mDialogSet && mPersonage->GetCurrentRoomName() == mRoomName)
        mDialogSet->RoomTaskTitleChanged(title, mRoomName);
}

bool cPersonageMan::HasOpenVisibleTask() const
{
    if (!mCurrentList) return false;
    for (const CGroupItemsTask& task : *mCurrentList)
        if (!task.IsComplete() && task.GetWorkingReplaceFlag()) return true;
    return false;
}

void cPersonageMan::GenISpy(std::int32_t count)
{
    if (!mPersonage) return;
    mPersonage->GenISpyTaskInRoom(mRoomName, count, false);
    NotifyRoomTaskList();
}

void cPersonageMan::AddRoomISpy(std::int32_t count, std::int32_t limit)
{
    if (!mPersonage) return;
    auto& infos = mPersonage->GetRoomInfos();
    const auto info = infos.find(mRoomName);
    if (info == infos.end()) return;
    std::int32_t n = count;
    if (limit != 0) {
        // A limit of 0 means no cap. Otherwise all the room's tasks count towards it: with limit
        // 5, 3 tasks and count 4, n is 2; with count 1 it stays 1. A list already over the limit
        // gives a negative n, for which GenISpyTaskInRoom draws nothing.
        n = limit - static_cast<std::int32_t>(info->second.roomTasks.size());
        if (n >= count) n = count;
    }
    GenISpy(n);
}

void cPersonageMan::AddOneISpyTask()
{
    if (!mPersonage || !mPersonage->GetRoomInfos().contains(mRoomName)) return;
    GenISpy(1);
}

void cPersonageMan::RefreshTaskPanel()
{
    if (mDialogSet) mDialogSet->TaskListChanged();
}

void cPersonageMan::SendRoomTaskListChanged()
{
    if (mDialogSet) mDialogSet->RoomTaskListChanged();
}

void cPersonageMan::NotifyRoomTaskList()
{
    // The panel shows the current room's list: additions elsewhere leave it alone.
    if (!mPersonage || mPersonage->GetCurrentRoomName() != mRoomName) return;
    SendRoomTaskListChanged();
}

void cPersonageMan::UpdateTaskPanel()
{
    if (!mDirty || !mPersonage || !mCurrentList) return;
    // An add that made no record leaves nothing to reset.
    if (!mCurrentList->empty()) mCurrentList->back().Reset();
    // The room is found by the address of its list, not by mRoomName. The investigation list
    // belongs to no room, so it falls through to the general refresh below.
    for (auto& [room, info] : mPersonage->GetRoomInfos()) {
        if (&info.roomTasks != mCurrentList) continue;
        mPersonage->InitRoomTaskList(room, info);
        NotifyRoomTaskList();
        return;
    }
    RefreshTaskPanel();
}
