#include "game/SpyGame/Personages/PersonageMan.h"

#include "game/SpyGame/Pending.h"

cPersonageMan::cPersonageMan() = default;

cPersonageMan::~cPersonageMan() = default;

void cPersonageMan::Init(CPersonage*, GameDialogSet*, const std::wstring&)
{
    SPY_PENDING();
}

void cPersonageMan::SetRoom(const std::wstring&)
{
    SPY_PENDING();
}

void cPersonageMan::Reset()
{
    SPY_PENDING();
}

void cPersonageMan::AddRoomMustClickItem(const std::wstring&)
{
    SPY_PENDING();
}

void cPersonageMan::AddRoomMustUseItem(const std::wstring&)
{
    SPY_PENDING();
}

void cPersonageMan::AddRoomMustPickItem(const std::wstring&)
{
    SPY_PENDING();
}

void cPersonageMan::AddRoomMustPickGroup(const std::wstring&)
{
    SPY_PENDING();
}

CGroupItemsTask* cPersonageMan::FindTask(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}

bool cPersonageMan::IsRoomTaskExist(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool cPersonageMan::IsRoomTaskComplete(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool cPersonageMan::MarkRoomTaskComplete(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void cPersonageMan::MarkRoomTaskFromOtherRoom(const std::wstring&)
{
    SPY_PENDING();
}

void cPersonageMan::EraseRoomTask(const std::wstring&)
{
    SPY_PENDING();
}

void cPersonageMan::EraseAllRoomTasks()
{
    SPY_PENDING();
}

void cPersonageMan::SetTaskForRoom(const std::wstring&)
{
    SPY_PENDING();
}

bool cPersonageMan::HasOpenVisibleTask() const
{
    SPY_PENDING();
    return false;
}

void cPersonageMan::AddRoomISpy(std::int32_t, std::int32_t)
{
    SPY_PENDING();
}

void cPersonageMan::AddOneISpyTask()
{
    SPY_PENDING();
}

void cPersonageMan::RefreshTaskPanel()
{
    SPY_PENDING();
}

void cPersonageMan::UpdateTaskPanel()
{
    SPY_PENDING();
}
