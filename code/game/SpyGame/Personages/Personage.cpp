#include "game/SpyGame/Personages/Personage.h"

#include "game/SpyGame/Pending.h"

void PersonageItemInfo::ResetCurrent()
{
    SPY_PENDING();
}

void PersonageRoomInfo::Reset()
{
    SPY_PENDING();
}

CPersonage::CPersonage(const std::wstring& name)
    : aSerializeEntity(L"<Personage:" + name + L">"), mName(name)
{
}

CPersonage::~CPersonage() = default;

void CPersonage::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

bool CPersonage::LoadRoomAiData(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void CPersonage::Reset(bool)
{
    SPY_PENDING();
}

void CPersonage::EnterToRoom(const std::wstring&)
{
    SPY_PENDING();
}

void CPersonage::ClearCurrentRoom()
{
    SPY_PENDING();
}

bool CPersonage::SetFocusedItem(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

std::wstring CPersonage::GetCurrentRoomName() const
{
    SPY_PENDING();
    return {};
}

const PersonageRoomInfo* CPersonage::GetRoomInfoConst(const std::wstring&) const
{
    SPY_PENDING();
    return nullptr;
}

bool CPersonage::HasItemInfo(const ItemKey&) const
{
    SPY_PENDING();
    return false;
}

std::wstring CPersonage::GetInvTask() const
{
    SPY_PENDING();
    return {};
}

std::wstring CPersonage::GetCurrentRoomTaskTitle()
{
    SPY_PENDING();
    return {};
}

void CPersonage::ParseTaskList(const std::wstring&, GroupItemsTaskList&, std::int32_t, bool)
{
    SPY_PENDING();
}

void CPersonage::PrepareRoomTasks(const std::wstring&, PersonageRoomInfo&)
{
    SPY_PENDING();
}

void CPersonage::InitRoomTaskList(const std::wstring&, PersonageRoomInfo&)
{
    SPY_PENDING();
}

void CPersonage::MarkItemInTasks(const ItemKey&)
{
    SPY_PENDING();
}

void CPersonage::MarkClickInTasks(const ItemKey&)
{
    SPY_PENDING();
}

void CPersonage::MarkUseInTasks(const ItemKey&)
{
    SPY_PENDING();
}

void CPersonage::MarkApplyInTasks(const ItemKey&)
{
    SPY_PENDING();
}

bool CPersonage::IsAllRoomTasksComplete(const std::wstring&, int*) const
{
    SPY_PENDING();
    return false;
}

bool CPersonage::IsRoomISpyComplete(const std::wstring&, int) const
{
    SPY_PENDING();
    return false;
}

void CPersonage::EraseRoomTask(const std::wstring&)
{
    SPY_PENDING();
}

void CPersonage::GenISpyTaskInRoom(const std::wstring&, int, bool)
{
    SPY_PENDING();
}

bool CPersonage::HasItemReaction(const ItemKey&) const
{
    SPY_PENDING();
    return false;
}

bool CPersonage::IsUseToOneself(const ItemKey&) const
{
    SPY_PENDING();
    return false;
}

bool CPersonage::IsUseToNone(const ItemKey&) const
{
    SPY_PENDING();
    return false;
}

bool CPersonage::HasUseToTarget(const std::wstring&, const ItemKey&) const
{
    SPY_PENDING();
    return false;
}

std::wstring CPersonage::GetItemClickUse(const ItemKey&) const
{
    SPY_PENDING();
    return {};
}

std::wstring CPersonage::GetThinkAboutItem(const ItemKey&)
{
    SPY_PENDING();
    return {};
}

std::int32_t CPersonage::GetItemActionCount(const ItemKey&) const
{
    SPY_PENDING();
    return 0;
}

std::int32_t CPersonage::GetItemTouchCount(const ItemKey&) const
{
    SPY_PENDING();
    return 0;
}

void CPersonage::OnClickAtFocusedItem(const ItemKey&)
{
    SPY_PENDING();
}

void CPersonage::OnApplyItemToFocusedItem(const std::wstring&)
{
    SPY_PENDING();
}

void CPersonage::OnPickFocusedItem()
{
    SPY_PENDING();
}

void CPersonage::ApplyItemScripts(const std::vector<ItemInfoChange>&)
{
    SPY_PENDING();
}

void CPersonage::ApplyChangeEntry(const ItemKey&, const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

void CPersonage::ChangeItemInfo(const ItemKey&, const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

void CPersonage::ChangeRoomInfo(const std::wstring&, const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}
