/*
 * Carries out the script commands that change rooms, move, zoom and fade them, count steps back,
 * set the end flags and flip a room's switches. Constructors resolve rooms, items and numbers at
 * load, and Execute applies them in one go. The two animations work in Update instead: they return
 * true while time is left, then reset their elapsed time so the command can run again. The room
 * commands use mRoom without testing it, so a line that resolved no room must be refused before it
 * runs.
 */
#include "game/SpyGame/Events/RoomCommands.h"

#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace {

// A float argument without a default: the leading number of the text (missing or not finite: 0).
float ReadFloat(const OperationContext& context, std::size_t index)
{
    return Qorv::Text::ToFloat(context.GetParam(index, {}));
}

// The time of a room animation: one shorter than the smallest normal float (0 and below among them)
// ends at once; one past an hour is an hour, since a float timer growing by a frame's dt stops growing
// after a few days (about 5e5 s at 0.02 s), and the animation would never end.
float AnimationSeconds(float seconds)
{
    constexpr float kLongest = 3600.0f;
    // The negated test also catches NaN, which fails every comparison. So -2 and NaN give 0, and
    // 7200 gives 3600. A duration of 0 makes the Update methods finish before they divide by it.
    if (!(seconds >= std::numeric_limits<float>::min())) return 0.0f;
    return std::min(seconds, kLongest);
}

// A script's zoom is bounded as the room's "RoomZoom" is, once when the line is read.
float ScriptZoom(const CRoomBase* room, const wchar_t* word, float zoom)
{
    // A null room is let through because constructors run before the line can be refused; the zoom
    // then stays unbounded.
    return room ? room->ClampedZoom(L"SetZoom", word, Qorv::aVector2(zoom, zoom)).x : zoom;
}

} // namespace

JumpRoom::JumpRoom(OperationContext& context)
    : mInvestigation(context.mInvestigation), mRoomsManager(context.mRoomsManager), mTarget(context.GetParam(0, {}))
{
    // The optional second argument is looked up directly in the resource manager, not through the
    // owner room as GetSoundParam does. A resource that is not a sound gives null.
    if (context.GetArgs().size() >= 2 && context.mResManager)
        mSound = dynamic_cast<Qorv::aSound*>(
            context.mResManager->GetResource(context.GetArgs()[1], L"", Qorv::ResKind::Sound, false));
}

bool JumpRoom::IsValid() const { return mInvestigation && mRoomsManager && mRoomsManager->IsRoomExist(mTarget); }

void JumpRoom::Execute()
{
    mInvestigation->JumpRoom(mTarget, nullptr, mSound);
    // Only the jump sets this; ZoomRoom leaves it alone.
    mInvestigation->SetAutoSaveProgress();
}

SPY_SCRIPT_COMMAND(JumpRoom);

// GetArgItem(1) reads the item from argument 1 and its room from argument 2. With the target alone
// it takes the item of the current item block, or null outside one, and IsValid does not ask for
// an item.
ZoomRoom::ZoomRoom(OperationContext& context)
    : mInvestigation(context.mInvestigation), mRoomsManager(context.mRoomsManager), mTarget(context.GetParam(0, {})),
      mItem(context.GetArgItem(1))
{
}

bool ZoomRoom::IsValid() const { return mInvestigation && mRoomsManager && mRoomsManager->IsRoomExist(mTarget); }

void ZoomRoom::Execute() { mInvestigation->ZoomRoom(mTarget, mItem); }

SPY_SCRIPT_COMMAND(ZoomRoom);

cScriptDataOp::cScriptDataOp(OperationContext& context)
    : mData(context.mEventsData), mInvestigation(context.mInvestigation)
{
}

// Picks the script when the command runs, not when it was loaded: the current room's script, so a
// line in the investigation's own script acts on the room being played. The loading script serves
// only when there is no investigation or no current room.
cEventsData* cScriptDataOp::RunningScript() const
{
    CRoomBase* room = mInvestigation ? mInvestigation->GetCurrentRoom() : nullptr;
    if (!room) return mData;
    cEventsData& script = room->GetEvents();
    return &script;
}

void GoBack::Execute()
{
    if (cEventsData* script = RunningScript()) script->AddGoBackCount(1);
}

SPY_SCRIPT_COMMAND(GoBack);

void GoMap::Execute()
{
    // Uses the same counter as GoBack but adds ten steps at once: GoBack followed by GoMap raises
    // it by 11.
    if (cEventsData* script = RunningScript()) script->AddGoBackCount(10);
}

SPY_SCRIPT_COMMAND(GoMap);

void InvEnd::Execute()
{
    // The flag belongs to the global events manager, so the loading script is enough to reach it
    // and RunningScript is not needed. Without a manager nothing happens.
    if (cGlobalEventsMan* global = mData ? mData->GetGlobalEventsMan() : nullptr) global->SetInvEnd(true);
}

SPY_SCRIPT_COMMAND(InvEnd);

void GameEnd::Execute()
{
    if (cGlobalEventsMan* global = mData ? mData->GetGlobalEventsMan() : nullptr) global->SetGameEnd(true);
}

SPY_SCRIPT_COMMAND(GameEnd);

// The place of the optional room differs by command, after the command's own arguments: 0 for
// ClearRoomResources, 1 for SetRoomZoom, 2 for SetRoomCoord.
cRoomBaseOp::cRoomBaseOp(OperationContext& context, std::size_t roomArgument)
    : mRoom(context.GetRoomParam(roomArgument))
{
}

// The base class is built first, so mRoom is already set when the zoom is bounded by it.
SetRoomZoom::SetRoomZoom(OperationContext& context)
    : cRoomBaseOp(context, 1), mZoom(ScriptZoom(mRoom, L"SetRoomZoom", ReadFloat(context, 0)))
{
}

void SetRoomZoom::Execute() { mRoom->SetZoom(Qorv::aVector2(mZoom, mZoom), true); }

SPY_SCRIPT_COMMAND(SetRoomZoom);

SetRoomCoord::SetRoomCoord(OperationContext& context)
    : cRoomBaseOp(context, 2), mX(ReadFloat(context, 0)), mY(ReadFloat(context, 1))
{
}

void SetRoomCoord::Execute() { mRoom->SetPosition(Qorv::aVector2(mX, mY), nullptr); }

SPY_SCRIPT_COMMAND(SetRoomCoord);

// Works on the owner room only, since the arguments after the zoom are the centre and the
// duration. mRoom has to be declared before mTargetZoom: members are initialised in declaration
// order and ScriptZoom reads mRoom.
SetRoomZoomCentered::SetRoomZoomCentered(OperationContext& context)
    : mRoom(context.mOwnerRoom), mTargetZoom(ScriptZoom(mRoom, L"SetRoomZoomCentered", ReadFloat(context, 0))),
      mCentreX(ReadFloat(context, 1)),
      mCentreY(ReadFloat(context, 2)), mDuration(AnimationSeconds(ReadFloat(context, 3)))
{
}

// Shifts the room so that the centre point stays where it was while the room scales from its
// origin. With zoom 1.5 and centre x 400 the point moves to 600, and the offset -(0.5 * 400) =
// -200 brings it back to 400. Zoom 1 gives no offset.
void SetRoomZoomCentered::Apply(float zoom)
{
    mRoom->SetZoom(Qorv::aVector2(zoom, zoom), false);
    mRoom->SetPosition(Qorv::aVector2(-(zoom - 1.0f) * mCentreX, -(zoom - 1.0f) * mCentreY), nullptr);
}

bool SetRoomZoomCentered::Update(float dt)
{
    // The frame the time runs out ends without applying the target: the last zoom is the previous frame's.
    if (!(mElapsed < mDuration)) {
        mElapsed = 0.0f;
        return false;
    }
    // Runs from zoom 1, whatever zoom the room had before. With target 2 and duration 1, an
    // elapsed time of 0.25 gives 1.25.
    Apply((mTargetZoom - 1.0f) * mElapsed / mDuration + 1.0f);
    // Added after Apply, so a run beginning at 0 shows zoom 1 in its first frame.
    mElapsed += dt;
    return true;
}

SPY_SCRIPT_COMMAND(SetRoomZoomCentered);

AnimateChangeRoomAlpha::AnimateChangeRoomAlpha(OperationContext& context)
    : mRoom(context.GetRoomParam(3)), mStart(ReadFloat(context, 0)), mEnd(ReadFloat(context, 1)),
      mDuration(AnimationSeconds(ReadFloat(context, 2)))
{
}

// Unlike the centred zoom, this sets the exact end value in its last call, so a duration of 0
// jumps straight to mEnd.
bool AnimateChangeRoomAlpha::Update(float dt)
{
    if (!(mElapsed < mDuration)) {
        mElapsed = 0.0f;
        mRoom->SetAlpha(mEnd);
        return false;
    }
    const float t = mElapsed / mDuration;
    // Linear blend: from 1 to 0 over 2 seconds, an elapsed time of 0.5 gives t = 0.25 and alpha
    // 0.75.
    mRoom->SetAlpha(mStart + t * (mEnd - mStart));
    mElapsed += dt;
    return true;
}

SPY_SCRIPT_COMMAND(AnimateChangeRoomAlpha);

ClearRoomResources::ClearRoomResources(OperationContext& context)
    : cRoomBaseOp(context, 0), mInvestigation(context.mInvestigation)
{
}

void ClearRoomResources::Execute()
{
    // Freeing the current room would take away resources while the player is in it, so the request
    // is logged and dropped. Scripts must leave the room first.
    if (mInvestigation && mInvestigation->GetCurrentRoom() == mRoom) {
        Qorv::Log::LogError(L"Zlosnaya popytka samounichtogeniya! \"" + mRoom->GetRoomName() +
                            L"\". Please erase room after exit from it!!!");
        return;
    }
    mRoom->FreeResources();
}

SPY_SCRIPT_COMMAND(ClearRoomResources);

void EnableSolveButton::Execute() { mRoom->SetSolveButtonEnabled(true); }
void DisableSolveButton::Execute() { mRoom->SetSolveButtonEnabled(false); }
void EnableBackButton::Execute() {}
void DisableBackButton::Execute() {}

void EnableHintsByRoom::Execute()
{
    mRoom->RoomHintsSwitch() = true;
    // Rebuilt after the switch is written, so the list is generated with the new value;
    // DisableHintsByRoom keeps the same order.
    mRoom->GenItemsListForHints();
}

void DisableHintsByRoom::Execute()
{
    mRoom->RoomHintsSwitch() = false;
    mRoom->GenItemsListForHints();
}

// A separate switch from the room hints one: it leaves the item list as it is.
void EnableHintsButton::Execute() { mRoom->HintButtonSwitch() = true; }
void DisableHintsButton::Execute() { mRoom->HintButtonSwitch() = false; }

SPY_SCRIPT_COMMAND(EnableSolveButton);
SPY_SCRIPT_COMMAND(DisableSolveButton);
SPY_SCRIPT_COMMAND(EnableBackButton);
SPY_SCRIPT_COMMAND(DisableBackButton);
SPY_SCRIPT_COMMAND(EnableHintsByRoom);
SPY_SCRIPT_COMMAND(DisableHintsByRoom);
SPY_SCRIPT_COMMAND(EnableHintsButton);
SPY_SCRIPT_COMMAND(DisableHintsButton);

RunUserFuncFromCode::RunUserFuncFromCode(OperationContext& context)
    : cRoomBaseOp(context, 1), mFunction(context.GetParam(0, {}))
{
}

void RunUserFuncFromCode::Execute() { mRoom->RunUserFuncFromCode(mFunction); }

SPY_SCRIPT_COMMAND(RunUserFuncFromCode);

// The room is the last word of the line: for "Open", "3", "Hall" index 2 names Hall. An empty line
// uses index 0, which is missing too and gives the owner room; the test keeps 0 - 1 from wrapping
// round.
RunUserFuncFromCodeArgs::RunUserFuncFromCodeArgs(OperationContext& context)
    : mArguments(context.GetArgs()),
      mRoom(context.GetRoomParam(context.GetArgs().empty() ? 0 : context.GetArgs().size() - 1))
{
}

// Passes the whole line, so the function name and the room name are among the words the room
// receives.
void RunUserFuncFromCodeArgs::Execute() { mRoom->RunUserFuncFromCodeArgs(mArguments); }

SPY_SCRIPT_COMMAND(RunUserFuncFromCodeArgs);
