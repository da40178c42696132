// The room script and conversation driver: the states in which the current room's script runs (10) and
// in which the player chooses a subject (11), scripted go-backs and the two ends of an investigation.
#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Script steps one frame may take in state 10.
constexpr int kMaxStepsPerFrame = 1000;

bool HasRoomTarget(const CRoomBase& room) { return !room.GetTargetRoomName().empty(); }

} // namespace

bool CInvestigation::IsBusy() const
{
    if (IsTransitionRunning()) return true;
    if (!mDialogSet) return false;
    const CPersSpeechManager& speech = mDialogSet->GetSpeechManager();
    return speech.IsBusy() || speech.TookClick() || mDialogSet->GetConversation().IsOpen() || IsWaitingForSpeech();
}

bool CInvestigation::IsSpeechIdle() const { return !mDialogSet || mDialogSet->GetSpeechManager().IsIdle(); }

bool CInvestigation::IsMoveWaitingForSpeech() const
{
    if (IsSpeechIdle()) return false;
    return mJumpKind != JUMP_NONE || mGoBackRequest > 0 || (mGlobalMapRequest > 0 && !mMapButtonRequest);
}

bool CInvestigation::IsEndRecorded() const
{
    return mGlobalEvents && (mGlobalEvents->IsGameEnd() || mGlobalEvents->IsInvEnd());
}

bool CInvestigation::IsMoveOrEndRecorded() const
{
    return mJumpKind != JUMP_NONE || mGoBackRequest > 0 || (mGlobalMapRequest > 0 && !mMapButtonRequest) ||
           mMapButtonPending || IsEndRecorded();
}

bool CInvestigation::IsWaitingForSpeech() const
{
    if (IsMoveWaitingForSpeech()) return true;
    return !IsSpeechIdle() && IsEndRecorded();
}

bool CInvestigation::IsSpeechCoveringState(std::int32_t state)
{
    return state == STATE_VIDEO || state == STATE_COMICS || state == STATE_KEY_ITEMS || state == STATE_SOLVE_CONFIRM ||
           state == STATE_FINDALL_FIRST || state == STATE_FINDALL_SECOND || state == STATE_COMPLETE_MESSAGE;
}

void CInvestigation::FollowSpeechHold()
{
    if (mDialogSet) mDialogSet->HoldSpeech(IsSpeechCoveringState(mState));
}

void CInvestigation::BeginRoomEvents()
{
    if (!mCurrentRoom) return;
    if (mDialogSet) {
        CPersonage* personage = GetCurrentPersonage();
        mDialogSet->GetConversation().AttachScript(&mCurrentRoom->GetEvents(),
                                                   personage ? personage->GetName() : std::wstring(),
                                                   mCurrentRoom->GetRoomName(), mName);
    }
    PushState(STATE_ROOM_EVENTS);
}

void CInvestigation::ContinueRoomEvents()
{
    if (!mCurrentRoom || mCurrentRoom->GetEvents().IsIdle()) return;
    // Under another screen the run goes on once that screen ends (it returns to state 10).
    if (mState != STATE_IN_ROOM && mState != STATE_GLOBAL_MAP && mState != STATE_ROOM_EVENTS) return;
    BeginRoomEvents();
    StepRoomEvents(0.0f);
}

void CInvestigation::UpdateRoomEvents(float dt)
{
    UpdateTransition(dt);
    if (mCurrentRoom) mCurrentRoom->Update(dt, IsBusy());
    if (mDialogSet) mDialogSet->Update(dt);
    ShowRoomButtons();
    if (CInventory* inventory = GetCurrentInventory()) inventory->Update(dt);

    for (int steps = 0; steps < kMaxStepsPerFrame && mState == STATE_ROOM_EVENTS && mCurrentRoom; ++steps) {
        CDialogEventsAndSpeakPers* conversation = mDialogSet ? &mDialogSet->GetConversation() : nullptr;
        const int kind = mCurrentRoom->GetEvents().GetCurrentOpKind();
        if (conversation && conversation->IsOpen() && conversation->IsPending() &&
            kind != cEventsData::cBaseOp::KIND_MESSAGE && kind != cEventsData::cBaseOp::KIND_CONDITION) {
            conversation->SetPending(false);
            break;
        }
        StepRoomEvents(dt);
        if (!mCurrentRoom || mCurrentRoom->GetEvents().IsIdle() || !conversation || !conversation->IsPending()) break;
    }
}

void CInvestigation::StepRoomEvents(float dt)
{
    if (!mCurrentRoom || IsRoomScriptHeld()) return;
    cDialogEvents& script = mCurrentRoom->GetEvents();
    CDialogEventsAndSpeakPers* conversation = mDialogSet ? &mDialogSet->GetConversation() : nullptr;

    if (conversation && conversation->UpdateConversation(dt, IsTransitionRunning())) {
        if (conversation->IsPending() && script.IsIdle() && !HasRoomTarget(*mCurrentRoom) &&
            script.GetGoBackCount() <= 0)
            OpenSubjectsDialog();
    } else {
        // The conversation is over.
        if (mState != STATE_ROOM_EVENTS) return;
        if (CDialogSpyGamePanel* panel = GetGamePanel())
            panel->SetMode(mCurrentRoom->GetHeldItem() ? CDialogSpyGamePanel::MODE_HOLDING_ITEM
                                                       : CDialogSpyGamePanel::MODE_NONE);
        LeaveState(STATE_ROOM_EVENTS);
        if (mState == STATE_ROOM_EVENTS) mState = STATE_IN_ROOM;
        mCurrentRoom->GenItemsListForHints();

        if (script.GetGoBackCount() > 0) {
            script.SetCurrentItemBlock(nullptr);
            if (conversation) conversation->ClearQuestionContext();
            RequestScriptedGoBacks(script.TakeGoBackCount());
            return;
        }
        if (!HasRoomTarget(*mCurrentRoom)) OpenSubjectsDialog();
    }
    // The end flags are read at the idle point (CheckRoomsAndRequests), once the room entered or returned to
    // has nothing left to run.
}

bool CInvestigation::IsRoomScriptHeld() const
{
    return mCurrentRoom &&
           (mCurrentRoom->GetState() == RoomState::ItemThought || !mCurrentRoom->GetItemFlights().IsIdle());
}

bool CInvestigation::CheckEndFlags()
{
    if (!mCurrentRoom || (!mGlobalEvents->IsGameEnd() && !mGlobalEvents->IsInvEnd())) return false;
    // The line a script said before asking for the end is read first: leaving the room empties the panels.
    if (!IsSpeechIdle()) return false;
    mMapButtonPending = false; // the case ends before the player's map press is taken
    if (mGlobalEvents->IsGameEnd()) {
        mCurrentRoom->Leave();
        Leave();
        mState = STATE_FINISHED_GAME;
        return true;
    }
    StartScreen(STATE_COMPLETE_MESSAGE, [this] {
        if (mCurrentRoom) mCurrentRoom->Leave();
        if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
        if (mDialogSet) mDialogSet->GetCompleteMsg().Show(mFindAllMode);
        return true;
    });
    return true;
}

ConditionReadings CInvestigation::ReadEndConditions() const
{
    const FUNCT* end = mGlobalEvents ? mGlobalEvents->FindGlobalFunction(L"End") : nullptr;
    return end ? ReadConditions(end->mFunction) : ConditionReadings{};
}

bool CInvestigation::HasEndReadingMoved() const
{
    if (!mEndRan) return true;
    // Only what "End"'s own runs read counts: a function or an item block another block runs too reads for that
    // block's run.
    const FUNCT* end = mGlobalEvents ? mGlobalEvents->FindGlobalFunction(L"End") : nullptr;
    return end && TakenReadingsMoved(end->mFunction, end, mEndStamp);
}

bool CInvestigation::AreAllRoomsComplete() const
{
    for (const auto& [name, room] : mRoomsManager->GetRooms())
        if (room && !room->IsGlobalRoom() && room->GetEvents().LocationComplete() == 0) return false;
    return true;
}

bool CInvestigation::RunEndWhenChanged()
{
    if (!mCurrentRoom || mGlobalEvents->IsInvEnd() || mGlobalEvents->IsGameEnd() || !mRoomsManager) return false;
    if (!AreAllRoomsComplete()) {
        mEndRan = false;
        return false;
    }
    // A run that sets no flag is not repeated every frame: it runs again once a value it read reads otherwise
    // (its own changes that it read before making them too, so a staged "End" goes on to its next stage); a
    // random draw is drawn anew at every check.
    const ConditionReadings now = ReadEndConditions();
    const bool drawn = std::find(now.begin(), now.end(), std::nullopt) != now.end();
    if (!drawn && !HasEndReadingMoved()) return false;
    // An item on its way to the strip lands first: its flight and its landing are one change.
    if (IsRoomScriptHeld()) return false;
    const std::int32_t state = mState;
    const std::int32_t goBacks = mGoBackRequest;
    const std::int32_t mapRequest = mGlobalMapRequest;
    mEndRan = true;
    mEndStamp = OpenReadingsStamp();
    mCurrentRoom->GetEvents().RunGlobalEnd();
    ContinueRoomEvents();
    return mState != state || !mCurrentRoom || !mCurrentRoom->GetEvents().IsIdle() || mJumpKind != JUMP_NONE ||
           mGoBackRequest > goBacks || mGlobalMapRequest > mapRequest || IsTransitionRunning() ||
           mWaitingMessage.has_value();
}

// A request per unit of the count; a request only makes sure one level is left, so several of them
// lead back one level unless a zoom-out is already running (then each further one pops a level now).
void CInvestigation::RequestScriptedGoBacks(std::int32_t count)
{
    while (count > 0) {
        --count;
        RequestGoBack();
        if (mRunningTransition == TRANSITION_ZOOM_OUT_HIDE && count > 0) {
            const bool ontoMap = mGlobalMap && !mRoomStack.empty() && mRoomStack.back() == mGlobalMap;
            LandOnStackTop(TRANSITION_JUMP_SHOW);
            if (ontoMap) break; // the map request is recorded
        }
        if (mCurrentRoom == mGlobalMap && mGlobalMap) break;
    }
}

void CInvestigation::OpenSubjectsDialog()
{
    if (!mCurrentRoom || !mDialogSet) return;
    cDialogEvents& script = mCurrentRoom->GetEvents();
    CDialogEventsAndSpeakPers& conversation = mDialogSet->GetConversation();
    if (conversation.IsClosedOnALine()) {
        // "Close" over a line ends the conversation: its questions would open over an emptied log, a window
        // with nothing to press but a second "Close". It ends as the questions closed without a choice do.
        conversation.HideDialogImage();
        script.SetClickFlag(false);
        script.CloseSubjects();
        ContinueRoomEvents();
        return;
    }
    const std::wstring selected = conversation.GetQuestionContext();
    if (!selected.empty()) script.SelectDialogItem(selected);

    std::vector<DialogSubject> subjects;
    if (script.GetSubjectList(subjects)) {
        // The subjects are the current item block's: the choice belongs to its item.
        StartScreen(STATE_SUBJECTS, [this, subjects, item = script.GetDialogItemName(),
                                     room = mCurrentRoom->GetRoomName()] {
            if (!mDialogSet) return false;
            mDialogSet->GetConversation().Start(subjects, item, room);
            if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
            return true;
        });
    } else {
        conversation.HideDialogImage();
    }
}

void CInvestigation::UpdateSubjects(float dt)
{
    if (mDialogSet) mDialogSet->Update(dt);
    if (mCurrentRoom) mCurrentRoom->Update(dt, true);
    if (!mDialogSet || !mCurrentRoom) return;
    CDialogEventsAndSpeakPers& conversation = mDialogSet->GetConversation();
    // Closed by a choice, "next" or "close"; a window that could not open counts as closed.
    if (conversation.GetState() != 1 && conversation.IsOpen()) return;

    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetMode(CDialogSpyGamePanel::MODE_NONE);
    LeaveState(STATE_SUBJECTS);
    cDialogEvents& script = mCurrentRoom->GetEvents();
    // Closed without a choice: by "close" or "skip" (which clear the item name), or never opened.
    if (conversation.GetQuestionContext().empty() || conversation.GetState() == CDialogBase::STATE_NOT_SET_UP) {
        script.SetClickFlag(false);
        script.CloseSubjects();
    }
    if (script.RunSubject(conversation.GetCurrentQuestion())) {
        ContinueRoomEvents();
    } else if (!IsScreenState(mState)) {
        // A screen started meanwhile has its turn first; the idle point closes the conversation after it.
        BeginRoomEvents();
        StepRoomEvents(0.0f);
    }
}
