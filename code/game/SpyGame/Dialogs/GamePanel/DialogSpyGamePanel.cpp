#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"

#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "game/SpyGame/Pending.h"

CDialogSpyGamePanel::CDialogSpyGamePanel()
    : aSerializeEntity(L"<SpyGameInterface>"),
      mRoomButtons(std::make_unique<cRoomButtons>()),
      mStaticPanel(std::make_unique<CGamePanelStatic>()),
      mDynamicPanel(std::make_unique<CGamePanelDynamic>())
{
}

CDialogSpyGamePanel::~CDialogSpyGamePanel() = default;

void CDialogSpyGamePanel::Show()
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::Init(GameDialogSet*)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::Reset(bool)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::SetMode(int32_t)
{
    SPY_PENDING();
}

bool CDialogSpyGamePanel::IsModeNone() const
{
    SPY_PENDING();
    return true;
}

bool CDialogSpyGamePanel::HitTest(int, int) const
{
    SPY_PENDING();
    return false;
}

bool CDialogSpyGamePanel::IsMouseOnArrows() const
{
    SPY_PENDING();
    return false;
}

void CDialogSpyGamePanel::ShowInventoryTab()
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::ShowTasksTab()
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::OnIdleMouse()
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::SetAutoHide(bool)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::ResetHideTimer()
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::ClearRoomTaskList()
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::SetRoomTaskList(GroupItemsTaskList*, const std::wstring&)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::OnChangeRoomTaskList(bool)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::RefreshRoomTasks()
{
    SPY_PENDING();
}

bool CDialogSpyGamePanel::HasRoomTasks() const
{
    SPY_PENDING();
    return false;
}

void CDialogSpyGamePanel::SetAlpha(float)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::HoldDynamicPanel(bool)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::EnableHelpPuzzle(bool)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::ShowDynamicPanel(bool)
{
    SPY_PENDING();
}

bool CDialogSpyGamePanel::AddTask(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool CDialogSpyGamePanel::MarkTaskComplete(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool CDialogSpyGamePanel::TaskExists(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

bool CDialogSpyGamePanel::IsTaskComplete(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

void CDialogSpyGamePanel::ClearAllTasks()
{
    SPY_PENDING();
}

bool CDialogSpyGamePanel::HasNewTasks() const
{
    SPY_PENDING();
    return false;
}

void CDialogSpyGamePanel::ShowTasks(bool, bool)
{
    SPY_PENDING();
}

bool CDialogSpyGamePanel::IsTaskAnimating() const
{
    SPY_PENDING();
    return false;
}

bool CDialogSpyGamePanel::IsTasksVisible() const
{
    SPY_PENDING();
    return false;
}

void CDialogSpyGamePanel::UpdateTasks(float)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::ToggleHelpPuzzle()
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::UseHint()
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::EnableMapButton(bool)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::SetFlashForMap(bool)
{
    SPY_PENDING();
}

bool CDialogSpyGamePanel::IsFlashForMap() const
{
    SPY_PENDING();
    return false;
}

void CDialogSpyGamePanel::ShowWithMapPanel(bool)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::CallRefreshTasks(float, bool)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::SetInventory(CInventory*)
{
    SPY_PENDING();
}

void CDialogSpyGamePanel::Update(float)
{
    SPY_PENDING();
}

int32_t CDialogSpyGamePanel::GetMode() const
{
    SPY_PENDING();
    return MODE_NONE;
}
