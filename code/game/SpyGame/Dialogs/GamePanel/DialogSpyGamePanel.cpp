/*
 * Puts the static panel, the dynamic panel, the room buttons and three input blockers together as
 * one dialog and hands most calls straight on to the sub-panel concerned. Init has to come first:
 * it finds the widgets, sets up the sub-panels and starts in the blocked mode. The stored mode
 * then drives two things: SetMode shows or hides the blockers, and Update gives the sub-panels
 * either their full update or a reduced one. The map flag kept by the static panel decides in Show
 * whether the map or the two ordinary panels are up. After each rendering of the panel's widget
 * OnRendered draws the speech.
 */
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"

#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelSpeech.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelWidgets.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

using Qorv::GUI::Widget;

// The sub-panels exist from construction on, so forwarders never meet a null pointer, even before
// Init.
CDialogSpyGamePanel::CDialogSpyGamePanel()
    : aSerializeEntity(L"<SpyGameInterface>"),
      mRoomButtons(std::make_unique<cRoomButtons>()),
      mStaticPanel(std::make_unique<CGamePanelStatic>()),
      mDynamicPanel(std::make_unique<CGamePanelDynamic>())
{
}

// Defined here because the header only forward-declares the sub-panel types, and unique_ptr needs
// them complete to delete them. The dynamic panel is declared last of the three and so dies first,
// before the static panel whose pointer it was given.
CDialogSpyGamePanel::~CDialogSpyGamePanel() = default;

void CDialogSpyGamePanel::Show()
{
    CDialogBase::Show();
    // Setting the map flag to its own value changes no choice; it makes the static panel apply it
    // again now that the dialog is shown.
    mStaticPanel->ShowMapPanel(mStaticPanel->IsMapPanelShown());
    if (mStaticPanel->IsMapPanelShown()) {
        mDynamicPanel->Hide();
        mStaticPanel->Hide();
    } else {
        mDynamicPanel->Show();
        mStaticPanel->Show();
    }
    // Raised after the panels have been shown, so the blockers end up in front. They are null
    // until Init has found them.
    for (Widget* blocker : {mBlocker, mBlockerL, mBlockerR})
        if (blocker)
            blocker->BringToFront();
}

// Takes effect once: outside STATE_NOT_SET_UP the call returns, and a different dialogSet passed
// then is ignored. The pointer is kept without ownership and may be null.
void CDialogSpyGamePanel::Init(PanelSpeech* dialogSet)
{
    static const wchar_t* const kFunction = L"CDialogSpyGamePanel::Init";
    if (m_state != STATE_NOT_SET_UP)
        return;
    mDialogSet = dialogSet;
    m_widget = GamePanel::Find(GetRootWidget(), L"SpyGameInterface", kFunction);
    if (m_widget) {
        m_widget->SetWidth(static_cast<uint16_t>(GamePanel::ScreenWidth()));
        m_widget->SetHeight(static_cast<uint16_t>(GamePanel::ScreenHeight()));
        // The EndRender event bound below leads to OnRendered.
        m_widget->SetNotifyRender(true);
        BindEvent(m_widget, L"EndRender",
                  std::make_unique<Qorv::GUI::_memberBinder<CDialogSpyGamePanel>>(this, &CDialogSpyGamePanel::OnRendered));
    }
    mRoomButtons->Init(this, m_widget, CMD_HELP_PUZZLE, CMD_SKIP, dialogSet);
    mStaticPanel->Init(m_widget);
    // The static panel is set up first because the dynamic panel receives a pointer to it.
    mDynamicPanel->Init(m_widget, mStaticPanel.get());

    mBlocker = GamePanel::Find(m_widget, L"GamePanelBlocker", kFunction);
    if (mBlocker) {
        mBlocker->SetWidth(m_widget->GetWidth());
        // The layout's own height has to be read before SetMode below stretches the blocker to the
        // whole screen; MODE_HOLDING_ITEM puts it back.
        mBlockerHeight = mBlocker->GetHeight();
    }
    mBlockerL = GamePanel::Find(m_widget, L"GamePanelBlockerL", kFunction);
    mBlockerR = GamePanel::Find(m_widget, L"GamePanelBlockerR", kFunction);

    // SetMode ignores the mode already stored, so this makes sure MODE_BLOCKED is really applied,
    // even if mMode held it before.
    mMode = MODE_NONE;
    SetMode(MODE_BLOCKED);
    OneTimeInit();
    m_state = STATE_AFTER_INIT;
}

// Reading and writing share one order: static panel, dynamic panel, mode, visibility, room
// buttons. Changing it breaks existing saves. The version argument is unused, since each
// sub-panel's child unit starts with a version byte of its own.
void CDialogSpyGamePanel::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    std::uint8_t version = 0;
    if (const auto child = unit.GetChildSystem(L"")) {
        child->SerializeBytes(&version, 1);
        mStaticPanel->Serialize(*child, version);
    }
    if (const auto child = unit.GetChildSystem(L"")) {
        // Reading has left the static panel's version here, so it is cleared before the dynamic
        // panel's byte.
        version = 0;
        child->SerializeBytes(&version, 1);
        mDynamicPanel->Serialize(*child, version);
    }
    unit.SerializeBytes(&mMode, sizeof(mMode));
    // When writing, this is the value stored; when reading, it is only the start value that the
    // saved flag replaces.
    bool visible = m_widget && m_widget->IsVisible(true);
    if (unit.IsReading()) {
        ClearRoomTaskList();
        Qorv::aSerialize::SerializeFlag(unit, visible);
        if (visible)
            Show();
        else
            Hide();
        // The mode is restored as a number only: the blockers keep the visibility they have.
    } else {
        Qorv::aSerialize::SerializeFlag(unit, visible);
    }
    mRoomButtons->Serialize(unit);
}

void CDialogSpyGamePanel::Reset(bool giveHint)
{
    SetMode(MODE_NONE);
    mDynamicPanel->SetInventoryActive(true);
    mStaticPanel->SetAlpha(1.0f);
    mDynamicPanel->SetAlpha(1.0f);
    mRoomButtons->SetAlpha(0.0f);
    // Resetting comes before the hint is given, so the count of 1 stands whatever the reset
    // leaves.
    mStaticPanel->Reset();
    mDynamicPanel->Reset();
    if (giveHint)
        mStaticPanel->SetHintCount(1);
    ClearRoomTaskList();
}

// A number outside Mode is still stored: the blockers stay as they are, but IsModeNone turns false
// and Update takes the blocked path.
void CDialogSpyGamePanel::SetMode(int32_t mode)
{
    if (mode == mMode)
        return;
    mMode = mode;
    ApplyMode(mode);
}

void CDialogSpyGamePanel::ApplyMode(int32_t mode)
{
    switch (mode) {
    case MODE_NONE:
        for (Widget* blocker : {mBlocker, mBlockerL, mBlockerR})
            GamePanel::SetVisible(blocker, false);
        break;
    case MODE_BLOCKED:
        if (mBlocker) {
            mBlocker->SetHeight(static_cast<uint16_t>(GamePanel::ScreenHeight()));
            mBlocker->SetVisible(true);
        }
        // The main blocker already spans the screen's height here, so the side ones are not used.
        GamePanel::SetVisible(mBlockerL, false);
        GamePanel::SetVisible(mBlockerR, false);
        break;
    case MODE_HOLDING_ITEM:
        if (mBlocker) {
            mBlocker->SetHeight(mBlockerHeight);
            mBlocker->SetVisible(true);
        }
        GamePanel::SetVisible(mBlockerL, true);
        GamePanel::SetVisible(mBlockerR, true);
        break;
    default:
        break;
    }
}

bool CDialogSpyGamePanel::IsModeNone() const
{
    return mMode == MODE_NONE;
}

bool CDialogSpyGamePanel::HitTest(int x, int y) const
{
    return mRoomButtons->HitTest(x, y) || mStaticPanel->HitTest(x, y) || mDynamicPanel->HitTest(x, y);
}

bool CDialogSpyGamePanel::IsMouseOnArrows() const
{
    return mDynamicPanel->IsMouseOnArrows();
}

void CDialogSpyGamePanel::ShowInventoryTab()
{
    mDynamicPanel->ShowInventoryTab();
}

void CDialogSpyGamePanel::ShowTasksTab()
{
    mDynamicPanel->ShowTasksTab();
}

void CDialogSpyGamePanel::OnIdleMouse()
{
    mDynamicPanel->OnIdleMouse();
}

void CDialogSpyGamePanel::SetAutoHide(bool autoHide)
{
    mDynamicPanel->SetAutoHide(autoHide);
}

void CDialogSpyGamePanel::ResetHideTimer()
{
    mDynamicPanel->ResetHideTimer();
}

void CDialogSpyGamePanel::ClearRoomTaskList()
{
    mDynamicPanel->ClearRoomTaskList();
}

void CDialogSpyGamePanel::SetRoomTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup)
{
    mDynamicPanel->SetRoomTaskList(taskList, textGroup);
}

void CDialogSpyGamePanel::OnChangeRoomTaskList(bool reuseRows)
{
    mDynamicPanel->OnChangeRoomTaskList(reuseRows);
}

void CDialogSpyGamePanel::RefreshRoomTasks()
{
    if (m_state != STATE_NOT_SET_UP)
        mDynamicPanel->RefreshRoomTasks();
}

bool CDialogSpyGamePanel::HasRoomTasks() const
{
    return mDynamicPanel->HasRoomTasks();
}

// The room buttons are not touched; Reset sets their alpha separately.
void CDialogSpyGamePanel::SetAlpha(float alpha)
{
    mStaticPanel->SetAlpha(alpha);
    mDynamicPanel->SetAlpha(alpha);
}

void CDialogSpyGamePanel::HoldDynamicPanel(bool hold)
{
    mDynamicPanel->SetHold(hold);
}

void CDialogSpyGamePanel::EnableHelpPuzzle(bool enable)
{
    mRoomButtons->EnableHelp(enable);
}

void CDialogSpyGamePanel::ShowDynamicPanel(bool show)
{
    if (show)
        mDynamicPanel->Show();
    else
        mDynamicPanel->Hide();
}

bool CDialogSpyGamePanel::AddTask(const std::wstring& taskId)
{
    return mStaticPanel->GetTasks().AddTask(taskId);
}

bool CDialogSpyGamePanel::MarkTaskComplete(const std::wstring& taskId)
{
    return mStaticPanel->GetTasks().DelTask(taskId);
}

bool CDialogSpyGamePanel::TaskExists(const std::wstring& taskId) const
{
    return mStaticPanel->GetTasks().TaskExists(taskId);
}

bool CDialogSpyGamePanel::IsTaskComplete(const std::wstring& taskId) const
{
    return mStaticPanel->GetTasks().IsTaskComplete(taskId);
}

void CDialogSpyGamePanel::ClearAllTasks()
{
    mStaticPanel->GetTasks().ClearAllTasks();
}

bool CDialogSpyGamePanel::HasNewTasks() const
{
    return mStaticPanel->GetTasks().HasNewTasks();
}

void CDialogSpyGamePanel::ShowTasks(bool show, bool force)
{
    mStaticPanel->GetTasks().ShowTasks(show, force);
}

bool CDialogSpyGamePanel::IsTaskAnimating() const
{
    return mStaticPanel->GetTasks().IsTaskAnimating();
}

bool CDialogSpyGamePanel::IsTasksVisible() const
{
    return mStaticPanel->GetTasks().IsVisible();
}

void CDialogSpyGamePanel::UpdateTasks(float dt)
{
    mStaticPanel->GetTasks().Update(dt);
}

// Toggles the help of the static panel's tasks, whereas EnableHelpPuzzle concerns the room
// buttons.
void CDialogSpyGamePanel::ToggleHelpPuzzle()
{
    mStaticPanel->GetTasks().ToggleHelp();
}

void CDialogSpyGamePanel::UseHint()
{
    mStaticPanel->UseHint();
}

void CDialogSpyGamePanel::EnableMapButton(bool enable)
{
    mStaticPanel->EnableMapButton(enable);
}

void CDialogSpyGamePanel::SetFlashForMap(bool flash)
{
    mStaticPanel->SetFlashForMap(flash);
}

bool CDialogSpyGamePanel::IsFlashForMap() const
{
    return mStaticPanel->IsFlashForMap();
}

// Show reads the flag stored here, so the order matters. The dialog is shown in both cases; false
// just brings back the ordinary panels instead of the map.
void CDialogSpyGamePanel::ShowWithMapPanel(bool show)
{
    mStaticPanel->ShowMapPanel(show);
    Show();
}

void CDialogSpyGamePanel::CallRefreshTasks(float, bool)
{
    RefreshRoomTasks();
}

void CDialogSpyGamePanel::SetInventory(CInventory* inventory)
{
    mDynamicPanel->SetInventory(inventory);
}

// In MODE_NONE the static panel goes first, so a map opened or closed during its update already
// decides how the dynamic panel is updated in the same frame. In the other modes the dynamic panel
// only slides and the static one gets its blocked update.
void CDialogSpyGamePanel::Update(float dt)
{
    if (mMode == MODE_NONE) {
        mStaticPanel->Update(dt);
        if (mStaticPanel->IsMapPanelShown())
            mDynamicPanel->UpdateSlideOnly(dt);
        else
            mDynamicPanel->Update(dt);
        return;
    }
    mDynamicPanel->UpdateSlideOnly(dt);
    mStaticPanel->UpdateBlocked(dt);
}

int32_t CDialogSpyGamePanel::GetMode() const
{
    return mMode;
}

// The first rendering moves the state from STATE_AFTER_INIT to STATE_SHOWN. Speech is drawn here
// so that it lies over the finished panel.
bool CDialogSpyGamePanel::OnRendered(const Qorv::GUI::EventArgs&)
{
    m_state = STATE_SHOWN;
    if (mDialogSet)
        mDialogSet->DrawSpeech();
    return true;
}
