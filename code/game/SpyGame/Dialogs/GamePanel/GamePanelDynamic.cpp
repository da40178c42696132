#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"

#include "game/SpyGame/Dialogs/GamePanel/DialogTaskPanel.h"
#include "game/SpyGame/Pending.h"

CGamePanelDynamic::CGamePanelDynamic() : mTaskPanel(std::make_unique<CDialogTaskPanel>()) {}

CGamePanelDynamic::~CGamePanelDynamic() = default;

void CGamePanelDynamic::Init(Qorv::GUI::Widget*, CGamePanelStatic*)
{
    SPY_PENDING();
}

void CGamePanelDynamic::SetAlpha(float)
{
    SPY_PENDING();
}

void CGamePanelDynamic::ShowArrows(bool, bool)
{
    SPY_PENDING();
}

void CGamePanelDynamic::SetInventoryActive(bool)
{
    SPY_PENDING();
}

bool CGamePanelDynamic::IsSliding() const
{
    SPY_PENDING();
    return false;
}

bool CGamePanelDynamic::IsMouseOnArrows() const
{
    SPY_PENDING();
    return false;
}

void CGamePanelDynamic::SetTab(int32_t)
{
    SPY_PENDING();
}

void CGamePanelDynamic::ShowInventoryTab()
{
    SPY_PENDING();
}

void CGamePanelDynamic::ShowTasksTab()
{
    SPY_PENDING();
}

void CGamePanelDynamic::SetAutoHide(bool)
{
    SPY_PENDING();
}

void CGamePanelDynamic::ResetHideTimer()
{
    SPY_PENDING();
}

void CGamePanelDynamic::SetHold(bool)
{
    SPY_PENDING();
}

void CGamePanelDynamic::SetRoomTaskList(GroupItemsTaskList*, const std::wstring&)
{
    SPY_PENDING();
}

void CGamePanelDynamic::OnChangeRoomTaskList(bool)
{
    SPY_PENDING();
}

void CGamePanelDynamic::ClearRoomTaskList()
{
    SPY_PENDING();
}

void CGamePanelDynamic::RefreshRoomTasks()
{
    SPY_PENDING();
}

bool CGamePanelDynamic::HasRoomTasks() const
{
    SPY_PENDING();
    return false;
}

bool CGamePanelDynamic::HitTest(int, int) const
{
    SPY_PENDING();
    return false;
}

void CGamePanelDynamic::OnIdleMouse()
{
    SPY_PENDING();
}

void CGamePanelDynamic::Reset()
{
    SPY_PENDING();
}

void CGamePanelDynamic::Update(float)
{
    SPY_PENDING();
}

void CGamePanelDynamic::UpdateSlideOnly(float)
{
    SPY_PENDING();
}

void CGamePanelDynamic::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void CGamePanelDynamic::SetInventory(CInventory*)
{
    SPY_PENDING();
}

CInventory* CGamePanelDynamic::GetInventory() const
{
    SPY_PENDING();
    return nullptr;
}

Qorv::aShortRect CGamePanelDynamic::GetInventoryStripRect() const
{
    SPY_PENDING();
    return {};
}
