// The screens over the room and the controls of the room view: the panel's buttons, clicks on the
// inventory strip, pause, the in-game menu, video, comics, key items, the solve question, the find-all
// messages and the investigation's music.
#include "game/SpyGame/Comics/ComicsPlayer.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guikeyboard.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv_base/math/a_float_convert.h"

#include <cmath>
#include <utility>

namespace {

// The frame time that runs a transition to its end at once.
constexpr float kFinishAtOnce = 1000.0f;
// Keys of the developer console (keyboard scan codes).
constexpr int kKeyBackspace = 0x0E;
constexpr int kKeyReturn = 0x1C;
constexpr int kKeyNumpadEnter = 0x9C;
// Half the side of the square around a held item's centre whose corners may touch the strip.
constexpr int kDropHalfSide = 37;

bool IsScreenMusicOn()
{
    const CGameIni* gameIni = CGameIni::GetSingletonPtr();
    return !gameIni || gameIni->Music;
}

Qorv::aGraphServer* Graphics()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

const Qorv::aInputServer* Input()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

bool Contains(const Qorv::aShortRect& rect, int x, int y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

} // namespace

// Modal states.

void CInvestigation::UpdateScreenState(float dt)
{
    // A window that cannot answer ends its state at once (the players' states in their own frame).
    if (mState != STATE_VIDEO && mState != STATE_COMICS && !IsStateScreenUp(mState)) {
        EndStateUnanswered();
        return;
    }
    CDialogSpyGamePanel* panel = GetGamePanel();
    switch (mState) {
    case STATE_VIDEO:
    case STATE_COMICS:
        UpdatePlayerState(dt);
        break;
    case STATE_SOLVE_CONFIRM: {
        if (mDialogSet) mDialogSet->Update(dt);
        if (mCurrentRoom) mCurrentRoom->Update(dt, true);
        const std::int32_t answer = mDialogSet ? mDialogSet->GetYesNo().GetState() : CDialogYesNo::CMD_NO;
        if (answer == CDialogYesNo::CMD_YES && mCurrentRoom) {
            mCurrentRoom->SkipPuzzle();
            const bool solveShown =
                mCurrentRoom->GetFlags().solveButton && mCurrentRoom->GetEvents().LocationComplete() == 0;
            if (!solveShown && panel) panel->GetRoomButtons().Show(false, mCurrentRoom->GetSkipTimer());
        }
        if (answer == CDialogYesNo::CMD_YES || answer == CDialogYesNo::CMD_NO) {
            if (panel) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
            if (mDialogSet) mDialogSet->GetYesNo().Hide();
            LeaveState(STATE_SOLVE_CONFIRM);
        }
        break;
    }
    case STATE_COMPLETE_MESSAGE:
        if (mDialogSet) mDialogSet->Update(dt);
        if (mCurrentRoom) mCurrentRoom->Update(dt, true);
        if (!mDialogSet || !mDialogSet->GetCompleteMsg().IsShowing()) {
            if (panel) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
            LeaveState(STATE_COMPLETE_MESSAGE);
            Finish(mGlobalEvents->IsGameEnd());
        }
        break;
    case STATE_FINDALL_FIRST:
    case STATE_FINDALL_SECOND: {
        const bool second = mState == STATE_FINDALL_SECOND;
        if (!second && UpdateTransition(dt)) break;
        if (mDialogSet) mDialogSet->Update(dt);
        if (mCurrentRoom) mCurrentRoom->Update(dt, true);
        CDialogOK& message = second ? mFindAllDialogs->GetFoundItem() : mFindAllDialogs->GetIntro();
        if (message.GetState() == CDialogOK::CMD_OK) {
            message.Hide();
            LeaveState(second ? STATE_FINDALL_SECOND : STATE_FINDALL_FIRST);
        }
        break;
    }
    case STATE_KEY_ITEMS: {
        // Only the GUI and the room: the rest of the dialog set (panel, tips, speech) stands still.
        if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr()) gui->Update(dt);
        if (mCurrentRoom) mCurrentRoom->Update(dt, true);
        if (mDialogSet && mDialogSet->GetPickItems().GetState() == CDialogPickItems::CMD_CONTINUE) {
            if (mCurrentRoom) mCurrentRoom->GoBackRoom();
            if (panel) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
            mDialogSet->GetPickItems().Hide();
            LeaveState(STATE_KEY_ITEMS);
        }
        break;
    }
    default:
        break;
    }
}

void CInvestigation::UpdatePlayerState(float dt)
{
    const std::int32_t state = mState;
    if (mDialogSet) {
        mDialogSet->Update(dt);
        const bool playing = mState == STATE_COMICS ? mDialogSet->GetComicsPlayer().IsVisible()
                                                    : mDialogSet->GetScenePlayer().IsVisible();
        if (playing && IsStateScreenUp(mState)) return;
        if (playing) EndStateUnanswered(); // a comics without its buttons, put away as a closed one
        // A player the layouts do not show is never visible: hidden here, its track stops as well. Only this
        // state's player: the one of a screen waiting has not started.
        if (state == STATE_COMICS)
            mDialogSet->GetComicsPlayer().Hide();
        else
            mDialogSet->GetScenePlayer().Hide();
        mDialogSet->GetGamePanel().Show();
    }
    if (mCurrentRoom) mCurrentRoom->Enter(nullptr);
    // Back to the state interrupted first: the transition that ran under the player ends there (one ended
    // now may enter a room, state 8, in its place), and only then does a screen started under this one
    // have its turn, so that transition's end step never undoes what that screen's start shows.
    DropState(state);
    if (IsTransitionRunning()) UpdateTransition(kFinishAtOnce);
    StartRunningScreen();
    ContinueRoomEvents();
    FinishPlayerState();
}

void CInvestigation::FinishPlayerState()
{
    // Back in the room view with nothing left to run: the idle point at once, so a jump or the case's end
    // recorded meanwhile follows the film without a frame of the room.
    if (mState != STATE_IN_ROOM && mState != STATE_GLOBAL_MAP) {
        if (mState != STATE_VIDEO) StartPendingMusic();
        return;
    }
    CheckRoomsAndRequests();
    if (mRunningTransition == TRANSITION_ZOOM_OUT_HIDE || mRunningTransition == TRANSITION_BACK_HIDE ||
        mRunningTransition == TRANSITION_JUMP_HIDE)
        UpdateTransition(kFinishAtOnce);
    StartPendingMusic();
}

bool CInvestigation::IsMediaState(std::int32_t state) { return state == STATE_VIDEO || state == STATE_COMICS; }

void CInvestigation::StartMedia(std::int32_t state, ScreenStart start)
{
    if (!IsMediaState(mState)) {
        StartScreen(state, std::move(start));
        return;
    }
    // In place of the one playing: the state it interrupted stays the one to go back to.
    HideMediaPlayers();
    mState = state;
    start(); // one that cannot open ends in the player's frame
    ArrangeStateScreens();
}

void CInvestigation::HideMediaPlayers()
{
    if (!mDialogSet) return;
    mDialogSet->GetScenePlayer().Hide();
    mDialogSet->GetComicsPlayer().Hide();
}

bool CInvestigation::BeginVideo(const std::wstring& name, bool restoreMusic)
{
    // The lines queued wait under the film for the room to come back.
    if (mDialogSet) mDialogSet->HoldSpeech(true);
    if (mCurrentRoom) mCurrentRoom->Leave();
    if (mDialogSet) {
        mDialogSet->GetGamePanel().Hide();
        mDialogSet->GetScenePlayer().ShowAndPlayVideo(L"video:" + name, restoreMusic);
    }
    // A film that cannot play ends in the player's frame.
    return true;
}

bool CInvestigation::BeginComics(const std::wstring& name)
{
    if (!mDialogSet || !mDialogSet->GetComicsPlayer().Open(name)) return false;
    mDialogSet->HoldSpeech(true);
    if (mCurrentRoom) mCurrentRoom->Leave();
    if (Qorv::aGraphServer* graphics = Graphics()) graphics->ShowCursor(true);
    mDialogSet->GetGamePanel().Hide();
    return true;
}

bool CInvestigation::BeginKeyItems()
{
    if (mDialogSet) {
        mDialogSet->HoldSpeech(true);
        mDialogSet->GetGamePanel().SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
        mDialogSet->GetPickItems().Show();
    }
    return true;
}

void CInvestigation::PlayVideo(const std::wstring& name, bool restoreMusic)
{
    StartMedia(STATE_VIDEO, [this, name, restoreMusic] { return BeginVideo(name, restoreMusic); });
}

void CInvestigation::PlayComics(const std::wstring& name)
{
    // One that cannot open changes nothing: the film or comics playing goes on, the one waiting keeps its turn.
    if (!mDialogSet || !CComicsPlayer::CanOpen(name)) return;
    StartMedia(STATE_COMICS, [this, name] { return BeginComics(name); });
}

void CInvestigation::ShowKeyItems()
{
    StartScreen(STATE_KEY_ITEMS, [this] { return BeginKeyItems(); });
}

void CInvestigation::CheckFindAllDialog()
{
    if (mFindAllMode) ShowFindAllMessage(true);
}

void CInvestigation::ShowFindAllMessage(bool second)
{
    Profile& profile = Profile::GetCurrent();
    if (!profile.IsFindAllChosen()) return;
    if (second ? profile.IsFindAllSecondNoticeShown() : profile.IsFindAllRoomNoticeShown()) return;
    if (second)
        profile.SetFindAllSecondNoticeShown(true);
    else
        profile.SetFindAllRoomNoticeShown(true);
    StartScreen(second ? STATE_FINDALL_SECOND : STATE_FINDALL_FIRST, [this, second] {
        (second ? mFindAllDialogs->GetFoundItem() : mFindAllDialogs->GetIntro()).Show();
        return true;
    });
}

// Pause and the in-game menu.

void CInvestigation::SetPause(bool pause)
{
    if (pause == (mState == STATE_PAUSED)) return;
    if (mDialogSet && mDialogSet->GetCompleteMsg().IsShowing()) return;
    if (pause) {
        if (Qorv::aGraphServer* graphics = Graphics()) {
            graphics->SetCursor(L"arrow", L"");
            graphics->ShowCursor(true);
        }
        PushState(STATE_PAUSED);
    } else {
        LeaveState(STATE_PAUSED);
    }
    if (mDialogSet) mDialogSet->ShowPauseWindow(pause);
    Qorv::aSound::GetEngine().SetGlobalPause(pause);
}

bool CInvestigation::OpenMenu()
{
    if (mState == STATE_MENU) return false;
    // A move or an end recorded (one waiting for the lines said before it) is made before the menu can save:
    // the press that dismisses such a line opens nothing.
    if (IsMoveOrEndRecorded()) return false;
    if (mCurrentRoom) {
        if (!mCurrentRoom->GetItemFlights().IsIdle() || mCurrentRoom->GetHeldItem()) return false;
        if (!mCurrentRoom->GetEvents().IsIdle()) return false;
    }
    if (!mEventScript->IsIdle()) return false;
    if (mCurrentRoom) {
        if (mDialogSet) mDialogSet->GetTipManager().HideTip();
        mCurrentRoom->FinishAllItemFlights();
    }
    if (mDialogSet) {
        mDialogSet->GetGamePanel().ShowTasks(false, true);
        mDialogSet->GetGamePanel().SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
        mDialogSet->GetInGameMenu().Show();
    }
    PushState(STATE_MENU);
    return true;
}

void CInvestigation::Resume()
{
    if (mState == STATE_MENU) LeaveState(STATE_MENU);
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
}

// The room view's controls.

bool CInvestigation::UpdateRoomControls(float dt)
{
    if (mDialogSet) mDialogSet->Update(dt);
    if (CInventory* inventory = GetCurrentInventory()) inventory->Update(dt);
    return UpdatePanelCommands();
}

void CInvestigation::UpdateRoomAfter(float dt)
{
    CDialogSpyGamePanel* panel = GetGamePanel();
    if (panel && panel->HasNewTasks()) panel->ShowTasks(true, false);
    if (mCurrentRoom && mCurrentRoom->GetFlags().showInventory && mCurrentRoom->GetState() != RoomState::ItemThought &&
        mCurrentRoom->GetItemFlights().IsIdle() &&
        (!panel || panel->GetDynamicPanel().GetState() == CDialogBase::STATE_SHOWN))
        UpdateInventoryClick();
    if (mRoomsManager)
        for (const auto& [roomName, room] : mRoomsManager->GetRooms())
            if (room && room->WarmUpParticleGroups(dt / 2.0f, false)) break;
}

void CInvestigation::KeepMapPressDuringMove()
{
    CDialogSpyGamePanel* panel = GetGamePanel();
    if (!panel || panel->GetStaticPanel().GetState() != CGamePanelStatic::CMD_MAP) return;
    panel->GetStaticPanel().DropCommand();
    mMapButtonPending = true;
}

bool CInvestigation::UpdatePanelCommands()
{
    CDialogSpyGamePanel* panel = GetGamePanel();
    if (!panel) return false;
    switch (panel->GetStaticPanel().GetState()) {
    case CGamePanelStatic::CMD_MAP:
        PressMapButton();
        return true;
    case CGamePanelStatic::CMD_MENU:
        if (OpenMenu()) return true;
        // Over a move or an end that waits for the lines, the press only dismisses the line: it opens no menu
        // later either (after the end the panel no longer draws).
        if (IsMoveOrEndRecorded()) panel->GetStaticPanel().DropCommand();
        break;
    case CGamePanelStatic::CMD_HINT:
        if (mCurrentRoom) {
            const bool roomBusy =
                mCurrentRoom->GetState() == RoomState::ItemThought || !mCurrentRoom->GetItemFlights().IsIdle();
            if (!(roomBusy && mCurrentRoom->GetEvents().HasPressHint())) mCurrentRoom->PressHint(L"", true, true);
        }
        break;
    default:
        break;
    }
    switch (panel->GetState()) {
    case CDialogSpyGamePanel::CMD_SKIP:
        panel->SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
        if (mDialogSet) mDialogSet->GetYesNo().Open(L"solve_confirm", L"");
        PushState(STATE_SOLVE_CONFIRM);
        break;
    case CDialogSpyGamePanel::CMD_HELP_PUZZLE:
        panel->ToggleHelpPuzzle();
        break;
    default:
        break;
    }
    return false;
}

void CInvestigation::UpdateInventoryClick()
{
    const Qorv::aInputServer* input = Input();
    if (!input || input->GetButtonState(0) != Qorv::aInputServer::STATE_PRESSED) return;
    if (!mCurrentRoom || IsInGlobalMap()) return;
    CDialogSpyGamePanel* panel = GetGamePanel();
    if (panel && panel->GetDynamicPanel().IsMouseOnArrows()) return;
    // While the sliding strip shows the room's tasks the inventory is hidden under them: its cells take
    // nothing and give nothing.
    if (panel && panel->GetDynamicPanel().GetTab() == CGamePanelDynamic::TAB_TASKS) return;
    CInventory* inventory = GetCurrentInventory();
    if (!inventory) return;
    const int cursorX = input->mMouseX;
    const int cursorY = input->mMouseY;

    CSpyItem* held = mCurrentRoom->GetHeldItem();
    if (!held) {
        CSpyItem* item = inventory->GetItemAt(cursorX, cursorY);
        if (!item) return;
        cGlobalEventsMan::cBaseItemsList& tryGet = mGlobalEvents->GetInventoryItemFunctions();
        if (tryGet.Has(item->GetName())) {
            mCurrentRoom->GetEvents().RunFunction(tryGet.GetFunction(item->GetName()));
            return;
        }
        if (CSpyItem* taken = inventory->TakeItemAt(cursorX, cursorY)) mCurrentRoom->SetHeldItem(taken);
        return;
    }

    if (!held->IsQuestItem() || !(held->IsIconState() || held->IsCursorState())) return;
    const Qorv::aVector2 centre = held->GetCenter();
    // The centre follows the cursor less the item's hot spot, a number from data: held at 16 bits.
    const int centreX = Qorv::Math::SaturatingCast<std::int16_t>(centre.x);
    const int centreY = Qorv::Math::SaturatingCast<std::int16_t>(centre.y);
    const int points[6][2] = {{cursorX, cursorY},
                              {centreX, centreY},
                              {centreX - kDropHalfSide, centreY - kDropHalfSide},
                              {centreX + kDropHalfSide, centreY - kDropHalfSide},
                              {centreX - kDropHalfSide, centreY + kDropHalfSide},
                              {centreX + kDropHalfSide, centreY + kDropHalfSide}};
    const Qorv::aShortRect strip = inventory->GetStripRect();
    const int* point = nullptr;
    for (const auto& candidate : points)
        if (Contains(strip, candidate[0], candidate[1])) {
            point = candidate;
            break;
        }
    if (!point) return;

    if (CSpyItem* target = inventory->GetItemAt(point[0], point[1])) {
        cGlobalEventsMan::cUseItemOnInventoryItem& pairs = mGlobalEvents->GetItemPairFunctions();
        FUNCT* function = nullptr;
        if (pairs.HasPair(target->GetName(), held->GetName()))
            function = pairs.GetPairFunction(target->GetName(), held->GetName());
        else if (pairs.HasPair(held->GetName(), target->GetName()))
            function = pairs.GetPairFunction(held->GetName(), target->GetName());
        if (function) {
            // Both items are used up; the script gives back what it wants.
            mCurrentRoom->SetHeldItem(nullptr);
            inventory->PopItem(target->GetName());
            mCurrentRoom->GetEvents().RunFunction(function);
            return;
        }
    }
    if (inventory->InsertItem(point[0], point[1], held)) mCurrentRoom->SetHeldItem(nullptr);
}

// Music.

void CInvestigation::PlayMusic(const std::wstring& name, bool loop, float volume, float pan)
{
    if (!IsScreenMusicOn()) return;
    mMusicLoop = loop;
    if (Qorv::aMusicPlayer* music = Qorv::aMusicPlayer::GetSingletonPtr())
        music->PlayMusic(name, L"", 2, 3, volume, pan, loop);
}

void CInvestigation::StopMusic()
{
    if (Qorv::aMusicPlayer* music = Qorv::aMusicPlayer::GetSingletonPtr()) music->PauseMusic(true, 0);
}

void CInvestigation::StartPendingMusic()
{
    if (mCurrentMusic.empty() || !mMusicStartPending) return;
    if (IsScreenMusicOn())
        if (Qorv::aMusicPlayer* music = Qorv::aMusicPlayer::GetSingletonPtr())
            music->PlayMusic(mCurrentMusic, L"", 2, 3, 1.0f, 0.5f, mMusicLoop);
    mMusicStartPending = false;
}

void CInvestigation::ApplyChangedGameSettings(bool particlesChanged)
{
    if (particlesChanged && mRoomsManager)
        for (const auto& [roomName, room] : mRoomsManager->GetRooms())
            if (room) room->CollectParticleGroups();
    if (!mCurrentRoom) return;
    mCurrentRoom->WarmUpParticleGroups(0.0f, true);
    mCurrentRoom->GetEvents().ChangeGameSettings();
}

// The click penalty counts clicks in the room view only, and stops while the room cannot take clicks.
void CInvestigation::FeedMouseFreeze(float dt)
{
    if (IsBusy() || (mCurrentRoom && mCurrentRoom->GetHeldItem())) {
        mMouseFreeze->Interrupt(false);
        return;
    }
    const Qorv::aInputServer* input = Input();
    if (mCurrentRoom && input && mCurrentRoom->IsPointInView(input->mMouseX, input->mMouseY))
        mMouseFreeze->CountClick(dt);
}

// The text of the states that draw no screen.
void CInvestigation::DrawStateError()
{
    Qorv::aDrawHelper* helper = Qorv::aDrawHelper::GetSingletonPtr();
    Qorv::aFont* font = helper ? helper->GetFont() : nullptr;
    if (font) font->DrawText(Qorv::aVector2(0.0f, 0.0f), L"Error - unknown state!", true, 0xFFFF0000u);
}

void CInvestigation::ReadDebugConsole()
{
    const CGameIni* gameIni = CGameIni::GetSingletonPtr();
    const Qorv::aInputServer* input = Input();
    if (!gameIni || !gameIni->EnableCheatKeys || !input) return;
    const std::uint32_t modifiers = Qorv::GUI::KeyModifierFlags(input);
    for (int code = 0; code < Qorv::aInputServer::kKeyCount && mState == STATE_IN_ROOM; ++code) {
        if (input->GetKeyState(code) != Qorv::aInputServer::STATE_PRESSED) continue;
        if (code == kKeyBackspace) {
            OnDebugInput(nullptr, kDebugInputMessage, 0, 0);
        } else if (code == kKeyReturn || code == kKeyNumpadEnter) {
            OnDebugInput(nullptr, kDebugInputMessage, 2, 0);
        } else if (const std::uint16_t character = Qorv::GUI::ScanCodeToChar(static_cast<std::uint32_t>(code), modifiers)) {
            OnDebugInput(nullptr, kDebugInputMessage, 1, character);
        }
    }
}
