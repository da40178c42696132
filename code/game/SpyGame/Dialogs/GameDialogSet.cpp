/*
 * Owns the in-game dialogs and drives them as one unit: Init sets them up, Update advances them
 * each frame, Draw renders the GUI, and HideAll resets the screen. Most other methods are thin
 * forwards that let rooms, personages and inventories reach the game panel through narrow
 * interfaces without knowing its classes. Speech panels are the special case, because mSpeechHeld
 * freezes their update, drawing and clearing while another screen covers the room. The find-all
 * dialogs are not owned here but borrowed from the running investigation, if there is one.
 */
#include "game/SpyGame/Dialogs/GameDialogSet.h"

#include "game/SpyGame/Comics/ComicsPlayer.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Dialogs/DialogConfirmSaveExit.h"
#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/DialogHint.h"
#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/DialogsInvestigation.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Shell/PopUpHint.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"

// Members are built in their declaration order in the header, the game panel first, and destroyed
// in reverse, so the conversation goes first and the game panel last.
GameDialogSet::GameDialogSet()
    : mGamePanel(std::make_unique<CDialogSpyGamePanel>()),
      mInGameMenu(std::make_unique<CDialogInGameMenu>()),
      mCompleteMsg(std::make_unique<CInvestigationCompleteMsg>()),
      mHintDialog(std::make_unique<CDialogHint>()),
      mConfirmSaveExit(std::make_unique<CDialogConfirmSaveExit>()),
      mScenePlayer(std::make_unique<CScenePlayer>()),
      mTipManager(std::make_unique<CTipManager>()),
      mYesNo(std::make_unique<CDialogYesNo>()),
      mMessageBox(std::make_unique<CDialogOK>()),
      mPickItems(std::make_unique<CDialogPickItems>()),
      mSpeechManager(std::make_unique<CPersSpeechManager>()),
      mComicsPlayer(std::make_unique<CComicsPlayer>()),
      mConversation(std::make_unique<CDialogEventsAndSpeakPers>())
{
}

// Defaulted here because the header only forward-declares the dialog classes, and unique_ptr needs
// the complete types to delete them.
GameDialogSet::~GameDialogSet() = default;

void GameDialogSet::Init()
{
    // The panel receives this set, through which it can ask about the speech panels and have them
    // drawn.
    mGamePanel->Init(this);
    mInGameMenu->OneTimeInit();
    mCompleteMsg->Init();
    mConfirmSaveExit->OneTimeInit();
    mScenePlayer->OneTimeInit();
    mTipManager->Load(L"gamedata:tips.ini");
    mYesNo->Init(L"DialogYesNo");
    mMessageBox->Init(L"DialogOkRED");
    // Without a running investigation the find-all group is skipped, here and in HideAll. One that
    // starts after this call has to have its group set up separately.
    if (DialogsInvestigation* investigation = DialogsInvestigation::GetSingletonPtr())
        investigation->GetFindAllDialogs().Init();
    mConversation->Init(this);
    mPickItems->OneTimeInit();
    mSpeechManager->Init();
    mComicsPlayer->OneTimeInit();
    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    // Stays null without a GUI server, a root or such a window; the pause methods then do nothing
    // or report false.
    mPauseWindow = gui && gui->GetRoot() ? gui->GetRoot()->FindChild(kPauseWindowName, true) : nullptr;
    if (mPauseWindow)
        mPauseWindow->SetVisible(false);
}

void GameDialogSet::Update(float dt)
{
    // Goes first so that a click is already recorded when the dialogs below update in the same
    // frame.
    if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr())
        gui->Update(dt); // input reaches the widgets here, so bound commands are set here
    if (CPopUpHint* hint = CPopUpHint::GetSingletonPtr())
        hint->Update(dt);
    mTipManager->Update(dt);
    mGamePanel->Update(dt);
    mCompleteMsg->Update(dt);
    mScenePlayer->Update(dt);
    mConversation->Update(dt);
    if (!mInGameMenu->IsVisible() && !mSpeechHeld)
        mSpeechManager->Update(dt); // an open menu or a screen over the room freezes the speech panels
    mComicsPlayer->Update(dt);
}

bool GameDialogSet::IsSpeechIdle() const { return mSpeechManager->IsIdle(); }

void GameDialogSet::DrawSpeech()
{
    if (!mSpeechHeld) mSpeechManager->Draw();
}

void GameDialogSet::RoomTaskTitleChanged(const std::wstring& title, const std::wstring& roomName)
{
    mGamePanel->OnChangeRoomTaskTitle(title, roomName);
}

void GameDialogSet::RoomTaskListChanged() { mGamePanel->OnChangeRoomTaskList(false); }

void GameDialogSet::TaskListChanged() { mGamePanel->OnChangeTaskList(false); }

void GameDialogSet::ShowStripArrows(bool left, bool right) { mGamePanel->GetDynamicPanel().ShowArrows(left, right); }

InventoryPanel::Arrow GameDialogSet::GetClickedStripArrow() const
{
    // A click on an arrow shows up as the dynamic panel's state, so this reads the state and
    // consumes nothing. Any other state means no arrow.
    switch (mGamePanel->GetDynamicPanel().GetState()) {
    case CGamePanelDynamic::CMD_ARROW_LEFT: return Arrow::Left;
    case CGamePanelDynamic::CMD_ARROW_RIGHT: return Arrow::Right;
    default: return Arrow::None;
    }
}

bool GameDialogSet::IsStripSliding() const { return mGamePanel->GetDynamicPanel().IsSliding(); }

void GameDialogSet::SetStripActive(bool active) { mGamePanel->GetDynamicPanel().SetInventoryActive(active); }

bool GameDialogSet::IsPanelModeNone() const { return mGamePanel->IsModeNone(); }

void GameDialogSet::ResetPanelHideTimer() { mGamePanel->ResetHideTimer(); }

// Paired with ReleasePanel, which passes false to the same call.
void GameDialogSet::HoldPanel() { mGamePanel->HoldDynamicPanel(true); }

void GameDialogSet::SetRoomButtonsAlpha(float alpha) { mGamePanel->GetRoomButtons().SetAlpha(alpha); }

void GameDialogSet::SetGamePanelAlpha(float alpha) { mGamePanel->SetAlpha(alpha); }

void GameDialogSet::SetPanelMode(PanelMode mode)
{
    // Translates the rooms' own mode enum into the panel's, so rooms need not include the panel's
    // header. A new PanelMode value needs a case here, or the panel keeps its old mode.
    switch (mode) {
    case PanelMode::None: mGamePanel->SetMode(CDialogSpyGamePanel::MODE_NONE); break;
    case PanelMode::Blocked: mGamePanel->SetMode(CDialogSpyGamePanel::MODE_BLOCKED); break;
    case PanelMode::HoldingItem: mGamePanel->SetMode(CDialogSpyGamePanel::MODE_HOLDING_ITEM); break;
    }
}

bool GameDialogSet::IsOverPanel(int x, int y) const { return mGamePanel->HitTest(x, y); }

void GameDialogSet::SetPanelAutoHide(bool autoHide) { mGamePanel->SetAutoHide(autoHide); }

void GameDialogSet::OnIdleMouse() { mGamePanel->OnIdleMouse(); }

void GameDialogSet::ShowInventoryTab() { mGamePanel->ShowInventoryTab(); }

bool GameDialogSet::IsInventoryPartOpen() const
{
    const std::int32_t slide = mGamePanel->GetDynamicPanel().GetSlideState();
    // Held counts as open too; every other slide state counts as not open.
    return slide == CGamePanelDynamic::SLIDE_SHOWN || slide == CGamePanelDynamic::SLIDE_HELD;
}

void GameDialogSet::ReleasePanel() { mGamePanel->HoldDynamicPanel(false); }

void GameDialogSet::SetRoomTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup)
{
    mGamePanel->SetRoomTaskList(taskList, textGroup);
}

bool GameDialogSet::HasRoomTasks() const { return mGamePanel->HasRoomTasks(); }

void GameDialogSet::RefreshRoomTasks() { mGamePanel->RefreshRoomTasks(); }

void GameDialogSet::RefreshTasksFrame(float dt, bool hold) { mGamePanel->CallRefreshTasks(dt, hold); }

void GameDialogSet::UseHint() { mGamePanel->UseHint(); }

void GameDialogSet::EnableHintButton(bool enable) { mGamePanel->GetStaticPanel().EnableHints(enable); }

void GameDialogSet::ShowPanelForMap()
{
    mGamePanel->EnableMapButton(true);
    mGamePanel->ShowWithMapPanel(false);
}

void GameDialogSet::UpdateRoomButtons(float dt, float* elapsed, bool blocked, bool hold)
{
    mGamePanel->GetRoomButtons().Update(dt, elapsed, blocked, hold);
}

void GameDialogSet::ShowRoomButtons(bool show, float elapsed)
{
    cRoomButtons& buttons = mGamePanel->GetRoomButtons();
    buttons.Show(show, elapsed);
    // Room transitions can change the alpha through SetRoomButtonsAlpha, so it is set back to
    // opaque here, whether the buttons are being shown or hidden.
    buttons.SetAlpha(1.0f);
}

void GameDialogSet::ClearSpeech()
{
    // Ignored while held, so a room left under a covering screen does not lose its speech panels.
    if (!mSpeechHeld) mSpeechManager->Clear();
}

// Pictures pile up in the key-items window until its Hide empties the row, so HideAll also drops
// those not shown yet.
void GameDialogSet::AddPickedPicture(Qorv::aImage* picture) { mPickItems->AddItem(picture); }

void GameDialogSet::Draw()
{
    if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr())
        gui->Render();
    mCompleteMsg->Draw();
}

void GameDialogSet::HideAll()
{
    // The pop-up hint is a singleton outside this set, hence the null check.
    if (CPopUpHint* hint = CPopUpHint::GetSingletonPtr())
        hint->Hide();
    mInGameMenu->Hide();
    mCompleteMsg->SetIdle();
    mConfirmSaveExit->Hide();
    mScenePlayer->Hide();
    mTipManager->HideTip();
    mYesNo->Hide();
    mMessageBox->Hide();
    if (DialogsInvestigation* investigation = DialogsInvestigation::GetSingletonPtr())
        investigation->GetFindAllDialogs().HideAll();
    mConversation->Hide();
    mPickItems->Hide();
    // Calls the manager directly, because ClearSpeech would do nothing while the speech is held.
    mSpeechManager->Clear();
    // The hold ends with the clearing; otherwise the next room's speech would neither move nor
    // draw.
    mSpeechHeld = false;
    mComicsPlayer->Hide();
    if (mPauseWindow)
        mPauseWindow->SetVisible(false);
}

void GameDialogSet::HideAllAndGamePanel()
{
    // HideAll leaves the game panel alone, so hiding it takes this separate call.
    mGamePanel->Hide();
    HideAll();
}

void GameDialogSet::ShowPauseWindow(bool show)
{
    if (!mPauseWindow)
        return;
    mPauseWindow->SetVisible(show);
    // Raised on each showing, since other windows such as the in-game menu also bring themselves
    // to the front.
    if (show)
        mPauseWindow->BringToFront();
}

bool GameDialogSet::IsPauseWindowVisible() const
{
    return mPauseWindow && mPauseWindow->IsVisible(true);
}
