#include "game/SpyGame/Personages/ItemsTask.h"

#include "game/SpyGame/Pending.h"

CGroupItemsTask::CGroupItemsTask() = default;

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

RoomTaskItem CGroupItemsTask::GetCurrentItem() const
{
    SPY_PENDING();
    return {};
}

const RoomTaskItem& CGroupItemsTask::GetFindItem() const
{
    SPY_PENDING();
    static const RoomTaskItem none;
    return none;
}

RoomTaskItem* CGroupItemsTask::FindItem(const ItemKey&)
{
    SPY_PENDING();
    return nullptr;
}

void CGroupItemsTask::Reset()
{
    SPY_PENDING();
}

void CGroupItemsTask::SetOpenCount(std::int32_t)
{
    SPY_PENDING();
}

bool CGroupItemsTask::MarkPickItem(const ItemKey&)
{
    SPY_PENDING();
    return false;
}

bool CGroupItemsTask::MarkClickItem(const ItemKey&)
{
    SPY_PENDING();
    return false;
}

bool CGroupItemsTask::MarkUseItem(const ItemKey&)
{
    SPY_PENDING();
    return false;
}

bool CGroupItemsTask::MarkApplyItem(const ItemKey&)
{
    SPY_PENDING();
    return false;
}

bool CGroupItemsTask::MarkAnyItem(const ItemKey&, bool& wasDone)
{
    SPY_PENDING();
    wasDone = false;
    return false;
}

void CGroupItemsTask::MarkAll()
{
    SPY_PENDING();
}

void CGroupItemsTask::AddItem(const std::wstring&, std::int32_t)
{
    SPY_PENDING();
}

void CGroupItemsTask::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}

void SerializeTaskList(Qorv::aSerialize::aSerializeUnit&, GroupItemsTaskList&)
{
    SPY_PENDING();
}
