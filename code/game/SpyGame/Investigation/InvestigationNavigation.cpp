// Moving between rooms: jump and zoom requests, the transitions that carry them out, the room stack,
// going back, the global map and entering a room.
#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/log/a_log.h"

namespace {

const wchar_t* const kBackTarget = L"_BACK";

void PlaySound(Qorv::aSound* sound)
{
    if (sound) sound->Play(false, false);
}

} // namespace

void CInvestigation::SetCurrentRoom(CRoomBase* room)
{
    if (mCurrentRoom && mCurrentRoom->IsFreeResourcesRequested() && mCurrentRoom->GetEvents().LocationComplete() != 0)
        mCurrentRoom->FreeResources();
    mPreviousRoom = mCurrentRoom;
    mCurrentRoom = room;
}

CRoomBase* CInvestigation::GetCurrentRoom() const { return mCurrentRoom; }
CRoomBase* CInvestigation::GetPreviousRoom() const { return mPreviousRoom; }
CRoomBase* CInvestigation::GetParentRoom() const { return mParentRoom; }

void CInvestigation::EnterRoom(CRoomBase* room, std::int32_t pendingState, std::uint8_t transition)
{
    // The screens of the room left are over: the room entered starts with nothing interrupted or waiting.
    mInterrupted.clear();
    mWaitingStarts.clear();
    mMapRefusedIn = nullptr;
    mPendingState = pendingState;
    mCurrentRoom = room;
    mPendingTransition = transition;
    mState = STATE_ENTERING_ROOM;
    if (room) room->WarmUpParticleGroups(0.0f, true);
}

void CInvestigation::OnRoomLoaded()
{
    if (mState != STATE_ENTERING_ROOM || !mCurrentRoom) return;
    if (mDialogSet) {
        mDialogSet->GetConversation().ClearMessages();
        if (!mDialogSet->GetScenePlayer().IsVisible()) StartPendingMusic();
    }
    mCurrentRoom->Enter(mCurrentRoom->GetEntryItem());
    UpdatePanelForRoom();

    mState = mPendingState;
    mPendingState = -1;
    if (mState == STATE_ENTERING_ROOM || mState < 0) mState = IsInGlobalMap() ? STATE_GLOBAL_MAP : STATE_IN_ROOM;

    if (!mCurrentRoom->GetEvents().IsIdle()) {
        BeginRoomEvents();
        if (mState == STATE_ROOM_EVENTS) StepRoomEvents(0.0f);
    }

    // The room's own transition: the message gives way to it (see StartTransition).
    if (mRunningTransition == TRANSITION_MESSAGE_SHOW) SetAsideRunningMessage();
    if (!IsTransitionRunning() && mPendingTransition != TRANSITION_NONE) {
        StartTransition(mCurrentRoom, mPendingTransition);
        if (CDialogSpyGamePanel* panel = GetGamePanel()) {
            float& skipTimer = mCurrentRoom->GetSkipTimer();
            panel->GetRoomButtons().Update(0.0f, &skipTimer, mCurrentRoom->GetEvents().LocationComplete() != 0, false);
        }
    }
    mPendingTransition = TRANSITION_NONE;

    if (mFindAllMode) ShowFindAllMessage(false);
    mMouseFreeze->Interrupt(false);
    if (auto* map = dynamic_cast<CGlobalMap*>(mGlobalMap); map && map->HasNoNewLocations())
        if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetFlashForMap(false);
}

void CInvestigation::UpdatePanelForRoom()
{
    if (!mCurrentRoom) return;
    ShowRoomButtons();
    mCurrentRoom->GetEvents().Entry();
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->EnableHelpPuzzle(mCurrentRoom->GetPuzzleHelp());
}

void CInvestigation::ShowRoomButtons()
{
    CDialogSpyGamePanel* panel = GetGamePanel();
    if (!panel || !mCurrentRoom) return;
    const bool shown = mCurrentRoom->GetFlags().solveButton && mCurrentRoom->GetEvents().LocationComplete() == 0;
    panel->GetRoomButtons().Show(shown, mCurrentRoom->GetSkipTimer());
}

// Requests.

void CInvestigation::JumpRoom(const std::wstring& name, CSpyItem* item, Qorv::aSound* sound)
{
    if (mJumpKind != JUMP_NONE || !mCurrentRoom || name == mCurrentRoom->GetRoomName()) return;
    if (!mRoomsManager || !mRoomsManager->IsRoomExist(name)) return;
    CRoomBase* target = mRoomsManager->GetRoom(name);
    target->SetArrivalItemName(item ? item->GetRoomName() + L":" + item->GetName() : std::wstring());
    mJumpKind = JUMP_JUMP;
    mJumpTarget = name;
    mJumpRequestSound = sound;
    CloseRoomInteraction();
}

void CInvestigation::ZoomRoom(const std::wstring& name, CSpyItem* item)
{
    if (mJumpKind != JUMP_NONE || !mCurrentRoom || name == mCurrentRoom->GetRoomName()) return;
    if (!mRoomsManager || !mRoomsManager->IsRoomExist(name)) return;
    CRoomBase* target = mRoomsManager->GetRoom(name);
    target->SetArrivalItemName(item ? item->GetRoomName() + L":" + item->GetName() : std::wstring());
    mJumpKind = JUMP_ZOOM;
    mJumpTarget = name;
}

void CInvestigation::CloseRoomInteraction()
{
    if (!mCurrentRoom) return;
    if (mDialogSet) mDialogSet->GetTipManager().HideTip();
    mCurrentRoom->FinishAllItemFlights();
    // "Exit" pairs the room's "Entry": a room already closed by an earlier request is not exited again.
    if (mCurrentRoom->GetEvents().IsEntered()) mCurrentRoom->GetEvents().Exit();
}

void CInvestigation::RequestGoBack()
{
    CloseRoomInteraction();
    mMouseFreeze->Reset(false);
    mGoBackRequest = std::max(mGoBackRequest, 1);
}

void CInvestigation::PressMapButton()
{
    // A move or an end a script asked for and that waits for the lines is made first, as it would have been
    // before any press could come; the press is taken at the idle point once nothing is recorded. The press
    // empties the panels once: lines said after the move it makes are kept.
    if (IsWaitingForSpeech()) {
        if (mDialogSet) mDialogSet->GetSpeechManager().Clear();
        mMapButtonPending = true;
        CheckRoomsAndRequests();
        return;
    }
    RequestGlobalMap();
    mMapButtonRequest = true;
}

bool CInvestigation::TakeMapButtonPress()
{
    if (!mMapButtonPending || mJumpKind != JUMP_NONE || mGoBackRequest > 0 || mGlobalMapRequest > 0 || IsEndRecorded())
        return false;
    mMapButtonPending = false;
    // The move made may have led where the map button is not offered (the map itself).
    if (IsInGlobalMap() || !IsMapOffered()) return false;
    RequestGlobalMap();
    mMapButtonRequest = true;
    return true;
}

void CInvestigation::RequestGlobalMap()
{
    CloseRoomInteraction();
    mGlobalMapRequest = 1;
}

// Transitions.

void CInvestigation::StartTransition(CRoomBase* room, std::uint8_t number)
{
    if (number != TRANSITION_MESSAGE_SHOW) SetAsideRunningMessage();
    mTransitions->Start(room, number, false);
    mRunningTransition = number;
}

void CInvestigation::StopTransition()
{
    mTransitions->StopCurrent();
    mRunningTransition = TRANSITION_NONE;
}

bool CInvestigation::UpdateTransition(float dt)
{
    if (!IsTransitionRunning()) return false;
    // A transition the set does not run (or no longer runs) has ended.
    if (mTransitions->GetCurrentIndex() == mRunningTransition && mTransitions->Update(mCurrentRoom, dt)) return true;
    const std::uint8_t number = mRunningTransition;
    StopTransition();
    EndTransition(number);
    return false;
}

void CInvestigation::EndTransition(std::uint8_t number)
{
    CDialogSpyGamePanel* panel = GetGamePanel();
    switch (number) {
    case TRANSITION_ZOOM_IN_SHOW:
        if (panel) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
        // A script run or a screen over the close-up goes on: it returns to the room view when it ends.
        if (mState == STATE_GLOBAL_MAP) mState = STATE_IN_ROOM;
        break;
    case TRANSITION_ZOOM_OUT_HIDE:
        if (mCurrentRoom) mCurrentRoom->SetAlpha(1.0f);
        LandOnStackTop(TRANSITION_NONE);
        break;
    case TRANSITION_BACK_HIDE:
        DoRequestedBack();
        break;
    case TRANSITION_JUMP_HIDE: {
        const std::wstring target = mCurrentRoom ? mCurrentRoom->TakeJumpTarget() : std::wstring();
        if (target == kBackTarget) {
            RequestGoBack();
            break;
        }
        if (!mRoomsManager || !mRoomsManager->IsRoomExist(target)) {
            Qorv::Log::LogError(L"Can't find room to jump \"" + target + L"\"");
            // The room has already left: it is entered again rather than left without input.
            if (mCurrentRoom) {
                EnterRoom(mCurrentRoom, mState, TRANSITION_JUMP_SHOW);
                if (!IsTransitionRunning()) StartTransition(mCurrentRoom, TRANSITION_JUMP_SHOW);
            }
            break;
        }
        SetCurrentRoom(mRoomsManager->GetRoom(target));
        if (panel) panel->EnableMapButton(IsMapOffered());
        mRoomStack.clear();
        if (mState == STATE_GLOBAL_MAP) {
            mLastJumpTarget = mCurrentRoom->GetRoomName();
            mState = STATE_IN_ROOM;
        }
        EnterRoom(mCurrentRoom, mState, TRANSITION_JUMP_SHOW);
        if (!IsTransitionRunning()) StartTransition(mCurrentRoom, TRANSITION_JUMP_SHOW);
        break;
    }
    default:
        break;
    }
}

// The top of the stack becomes current after a zoom-out (or a scripted go-back popping a level).
void CInvestigation::LandOnStackTop(std::uint8_t transition)
{
    CRoomBase* top = mRoomStack.empty() ? nullptr : mRoomStack.back();
    CDialogSpyGamePanel* panel = GetGamePanel();
    if (top && top == mGlobalMap) {
        // Back onto the map: the map request, carried out (or refused) where every way onto the map is; the
        // room left stays current until then.
        if (panel) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
        mState = STATE_IN_ROOM;
        mGlobalMapRequest = 1;
        return;
    }
    if (top && mRoomsManager && mRoomsManager->IsRoomExist(top->GetRoomName()))
        SetCurrentRoom(mRoomsManager->GetRoom(top->GetRoomName()));
    else
        SetCurrentRoom(top);
    if (!mRoomStack.empty()) mRoomStack.pop_back();
    if (panel) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
    if (!mCurrentRoom) return;
    mState = STATE_IN_ROOM;
    EnterRoom(mCurrentRoom, STATE_IN_ROOM, transition);
    EnableMapButtonForStack();
}

void CInvestigation::EnableMapButtonForStack()
{
    CDialogSpyGamePanel* panel = GetGamePanel();
    if (!panel) return;
    if (mRoomStack.empty())
        panel->EnableMapButton(IsMapOffered());
    else
        panel->GetRoomButtons().SetAlpha(1.0f);
}

bool CInvestigation::PerformRoomChange()
{
    if (mJumpKind == JUMP_NONE || mJumpTarget.empty() || !mCurrentRoom) return false;
    const std::wstring target = mJumpTarget;
    const std::int32_t kind = mJumpKind;
    if (kind == JUMP_JUMP) {
        PlaySound(mJumpRequestSound ? mJumpRequestSound : mJumpSound);
        // The room asks back for the jump; the request still recorded makes that a no-op.
        mCurrentRoom->JumpToRoom(target);
        mLastJumpTarget = target;
        mParentRoom = nullptr;
        StartTransition(mCurrentRoom, TRANSITION_JUMP_HIDE);
    } else {
        mCurrentRoom->ZoomToRoom(target);
    }
    mJumpKind = JUMP_NONE;
    mJumpTarget.clear();
    mJumpRequestSound = nullptr;
    if (kind == JUMP_ZOOM) ZoomIntoCloseUp();
    return true;
}

void CInvestigation::ZoomIntoCloseUp()
{
    mParentRoom = mCurrentRoom;
    mRoomStack.push_back(mCurrentRoom);
    if (!mCurrentRoom->GetBackSound()) PlaySound(mZoomInSound);
    const std::wstring target = mCurrentRoom->TakeZoomTarget();
    SetCurrentRoom(mRoomsManager && mRoomsManager->IsRoomExist(target) ? mRoomsManager->GetRoom(target) : nullptr);
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
    mState = STATE_IN_ROOM;
    if (!mCurrentRoom) {
        // The zoom target is gone: back to the room it was made from.
        Qorv::Log::LogError(L"Can't find room to jump \"" + target + L"\"");
        mCurrentRoom = mRoomStack.back();
        mRoomStack.pop_back();
        mParentRoom = nullptr;
        EnterRoom(mCurrentRoom, STATE_IN_ROOM, TRANSITION_NONE);
        return;
    }
    ShowRoomButtons();
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->EnableHelpPuzzle(mCurrentRoom->GetPuzzleHelp());
    EnterRoom(mCurrentRoom, STATE_IN_ROOM, TRANSITION_ZOOM_IN_SHOW);
}

void CInvestigation::GoBack(std::int32_t levels)
{
    mParentRoom = nullptr;
    if (mCurrentRoom) {
        mCurrentRoom->Leave();
        PlaySound(mCurrentRoom->GetBackSound() ? mCurrentRoom->GetBackSound() : mZoomOutSound);
    }
    // Past the bottom of the stack lies the map; the stack is kept for the room should the map be refused
    // (entering the map empties it).
    if (static_cast<std::size_t>(std::max(levels, 1)) > mRoomStack.size()) {
        RequestGlobalMap();
        return;
    }
    while (levels > 1) {
        --levels;
        mRoomStack.pop_back();
    }
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
    mState = STATE_IN_ROOM;
    StartTransition(mCurrentRoom, TRANSITION_ZOOM_OUT_HIDE);
}

bool CInvestigation::CheckRoomsAndRequests(bool* roomChanged)
{
    // A request waits for every screen over the room, a transition and the script run that recorded it.
    if (!mCurrentRoom || (mState != STATE_IN_ROOM && mState != STATE_GLOBAL_MAP) || IsTransitionRunning())
        return false;
    cDialogEvents& script = mCurrentRoom->GetEvents();
    if (!script.IsIdle() || (mDialogSet && mDialogSet->GetConversation().IsOpen())) {
        BeginRoomEvents();
        return false;
    }
    // The message that waited for the room plays before anything that would take the room away.
    if (mWaitingMessage && IsRoomIdleForMessage()) {
        ShowWaitingMessage();
        return true;
    }
    if (mGlobalMapRequest == 0) mMapButtonRequest = false;
    // A move a script asked for waits until the lines said before it are read, as the end does.
    if (IsMoveWaitingForSpeech()) return false;
    // The room's "Exit" the request starts runs before the room is left.
    if (TakeMapButtonPress()) return true;
    if (RefuseMapLeadingNowhere()) return true;
    if (PerformRoomChange()) {
        if (roomChanged) *roomChanged = true;
        return true;
    }
    // A go-back or a map request recorded before "End" runs is carried out first: an "End" that runs at every
    // check never holds it back.
    if (mGoBackRequest > 0 || mGlobalMapRequest > 0) {
        if (mRoomStack.empty()) {
            mGoBackRequest = 0;
            mGlobalMapRequest = 1;
            StartTransition(mCurrentRoom, TRANSITION_BACK_HIDE);
        } else {
            DoRequestedBack();
        }
        return true;
    }
    if (RunEndWhenChanged()) return true;
    mMapRefusedIn = nullptr; // the room takes input
    return CheckEndFlags();
}

void CInvestigation::DoRequestedBack()
{
    if (mGlobalMapRequest > 0) {
        mGlobalMapRequest = 0;
        mGoBackRequest = 0;
        GoToGlobalMap();
        return;
    }
    const std::int32_t levels = mGoBackRequest;
    mGoBackRequest = 0;
    GoBack(levels);
}

void CInvestigation::GoToGlobalMap()
{
    if (!mGlobalMap) return;
    SetAutoSaveProgress();
    mRoomStack.clear();
    if (mCurrentRoom) mCurrentRoom->Leave();
    SetCurrentRoom(mGlobalMap);
    if (CDialogSpyGamePanel* panel = GetGamePanel()) {
        panel->EnableMapButton(false);
        panel->ShowWithMapPanel(true);
    }
    mState = STATE_GLOBAL_MAP;
    EnterRoom(mGlobalMap, STATE_GLOBAL_MAP, TRANSITION_JUMP_SHOW);
    if (!IsTransitionRunning()) StartTransition(mGlobalMap, TRANSITION_JUMP_SHOW);
}

bool CInvestigation::MapLeadsIntoCase() const
{
    if (!mGlobalMap) return false;
    const auto* map = dynamic_cast<const CGlobalMap*>(mGlobalMap);
    return !map || map->LeadsIntoCase();
}

bool CInvestigation::IsMapMoveRecorded() const
{
    if (mJumpKind != JUMP_NONE && !mJumpTarget.empty())
        return mGlobalMap && mRoomsManager && mRoomsManager->IsRoomExist(mJumpTarget) &&
               mRoomsManager->GetRoom(mJumpTarget) == mGlobalMap;
    return mGlobalMapRequest > 0 || (mGoBackRequest > 0 && mRoomStack.empty());
}

// Every way onto the map (the map button, a request taken earlier, GoMap, GoBack past the stack's bottom, a
// jump or zoom to the map, a zoom-out onto it) starts here, after the room's "Exit" has run: that run may
// hide the last location leading into the case. Refused, the moves recorded are dropped and the player
// stays in the room, a close-up too (its stack kept): a room closed by the request has run its Exit, so
// it is entered again (it has not faded nor left yet), its Entry pairing that Exit. A room whose own entry
// asks for the map again at once is refused without a second entry, so it cannot loop.
bool CInvestigation::RefuseMapLeadingNowhere()
{
    if (!mCurrentRoom || mCurrentRoom == mGlobalMap || !IsMapMoveRecorded() || MapLeadsIntoCase()) return false;
    LogMapLeadsNowhere();
    const bool exited = mJumpKind != JUMP_ZOOM; // a zoom request leaves the room open
    mJumpKind = JUMP_NONE;
    mJumpTarget.clear();
    mJumpRequestSound = nullptr;
    mGoBackRequest = mGlobalMapRequest = 0;
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->EnableMapButton(IsMapOffered());
    if (!exited || mMapRefusedIn == mCurrentRoom) return true;
    CRoomBase* room = mCurrentRoom;
    room->Leave();
    EnterRoom(room, STATE_IN_ROOM, TRANSITION_NONE);
    mMapRefusedIn = room;
    return true;
}

void CInvestigation::FollowMapLocations()
{
    const bool leads = MapLeadsIntoCase();
    if (leads == mMapLeadsIntoCase) return;
    mMapLeadsIntoCase = leads;
    if (IsInGlobalMap()) return;
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->EnableMapButton(mMapButtonEnabled && leads);
}

void CInvestigation::LogMapLeadsNowhere() const
{
    const std::wstring room = mCurrentRoom ? mCurrentRoom->GetRoomName() : std::wstring();
    Qorv::Log::LogError(L"CInvestigation::GoToGlobalMap(). The map shows no location of this investigation; "
                        L"staying in \"" + room + L"\"");
}

// The room the map was opened from when it is a room entered at the start or by a jump; otherwise (a
// close-up, whose way back would lead to the map again) the room last jumped to, or the start room.
CRoomBase* CInvestigation::RoomToLeaveTheMapFor() const
{
    const auto caseRoom = [this](const std::wstring& name) -> CRoomBase* {
        if (name.empty() || !mRoomsManager || !mRoomsManager->IsRoomExist(name)) return nullptr;
        CRoomBase* room = mRoomsManager->GetRoom(name);
        return room && !room->IsGlobalRoom() ? room : nullptr;
    };
    const std::wstring opened = mPreviousRoom ? mPreviousRoom->GetRoomName() : std::wstring();
    if (opened == mStartRoomName || opened == mLastJumpTarget)
        if (CRoomBase* room = caseRoom(opened)) return room;
    if (CRoomBase* room = caseRoom(mLastJumpTarget)) return room;
    return caseRoom(mStartRoomName);
}

void CInvestigation::LeaveMapLeadingNowhere()
{
    if (!IsInGlobalMap() || MapLeadsIntoCase() || mState == STATE_FINISHED_NEXT || mState == STATE_FINISHED_GAME)
        return;
    CRoomBase* room = RoomToLeaveTheMapFor();
    if (!room) return; // nowhere else to go on: the game stays as saved
    Qorv::Log::LogError(L"CInvestigation::Serialize(). The saved map shows no location of this investigation; "
                        L"the game goes on in \"" + room->GetRoomName() + L"\"");
    StopTransition();
    mInterrupted.clear();
    mGoBackRequest = mGlobalMapRequest = 0;
    mMapButtonPending = false;
    mJumpKind = JUMP_NONE;
    mJumpTarget.clear();
    mGlobalMap->Leave();
    mRoomStack.clear();
    mParentRoom = nullptr;
    SetCurrentRoom(room);
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
    mState = STATE_IN_ROOM;
    EnterRoom(room, STATE_IN_ROOM, TRANSITION_NONE);
}

// The developer console: "Room" or "Room.Item" typed while in a room moves there at once.
void CInvestigation::OnDebugInput(Qorv::Platform::Window*, std::uint32_t message, std::uintptr_t kind,
                                  std::intptr_t character)
{
    const CGameIni* gameIni = CGameIni::GetSingletonPtr();
    if (mState != STATE_IN_ROOM || message != kDebugInputMessage || !gameIni || !gameIni->EnableCheatKeys) return;
    if (kind == 0) {
        mDebugText.clear();
        return;
    }
    if (kind == 1) {
        mDebugText.push_back(static_cast<wchar_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(character & 0xFF))));
        return;
    }
    if (kind != 2 || !mRoomsManager) return;
    const std::size_t dot = mDebugText.find(L'.');
    const std::wstring roomName = dot == std::wstring::npos ? mDebugText : mDebugText.substr(0, dot);
    if (!mRoomsManager->IsRoomExist(roomName)) return;
    CRoomBase* room = mRoomsManager->GetRoom(roomName);
    if (mGlobalMap && mCurrentRoom != mGlobalMap && room == mGlobalMap) {
        // The map is reached by its request, through the gate of every way onto it.
        RequestGlobalMap();
        return;
    }
    CRoomBase* old = mCurrentRoom;
    SetCurrentRoom(room);
    if (old != room) {
        if (old) {
            mRoomStack.push_back(old);
            old->Leave();
        }
        EnterRoom(room, mState, TRANSITION_JUMP_SHOW);
    }
}
