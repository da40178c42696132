#include "game/SpyGame/Dialogs/GamePanel/DialogTaskPanel.h"

#include "game/SpyGame/Pending.h"

CDialogTaskPanel::CDialogTaskPanel() = default;

CDialogTaskPanel::~CDialogTaskPanel() = default;

void CDialogTaskPanel::Init(Qorv::GUI::Widget*, const QE_Settings::TASK_PANEL::Settings*)
{
    SPY_PENDING();
}

void CDialogTaskPanel::SetAlpha(float)
{
    SPY_PENDING();
}

void CDialogTaskPanel::Update(float)
{
    SPY_PENDING();
}

void CDialogTaskPanel::ClearTaskLists()
{
    SPY_PENDING();
}

void CDialogTaskPanel::AddTaskList(GroupItemsTaskList*, const std::wstring&)
{
    SPY_PENDING();
}

void CDialogTaskPanel::RemoveTaskList(GroupItemsTaskList*)
{
    SPY_PENDING();
}

void CDialogTaskPanel::OnChangeTaskList(GroupItemsTaskList*, bool)
{
    SPY_PENDING();
}

void CDialogTaskPanel::StyleFromWidget(Qorv::GUI::Widget*)
{
    SPY_PENDING();
}

void CDialogTaskPanel::AddTaskRow(CGroupItemsTask*, const std::wstring&)
{
    SPY_PENDING();
}

void CDialogTaskPanel::Layout()
{
    SPY_PENDING();
}

CDialogTaskPanel::TaskListEntry* CDialogTaskPanel::FindTaskList(CGroupItemsTask*)
{
    SPY_PENDING();
    return nullptr;
}

void CDialogTaskPanel::OnRender()
{
    SPY_PENDING();
}

void CDialogTaskPanel::OnTaskEvent(CGroupItemsTask*, int, void*)
{
    SPY_PENDING();
}

void CDialogTaskPanel::OnTaskShownChanged(CGroupItemsTask*)
{
    SPY_PENDING();
}

void CDialogTaskPanel::OnTaskChanged(CGroupItemsTask*)
{
    SPY_PENDING();
}

void CDialogTaskPanel::OnTaskCompleted(CGroupItemsTask*)
{
    SPY_PENDING();
}

void CDialogTaskPanel::OnWindowMoved()
{
    SPY_PENDING();
}
