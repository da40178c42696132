/*
 * Carries out calls, branches and assignments of a script as operations linked into a chain. Calls
 * and branches steer the run by their links: Execute sets them up, so it has to come before
 * GetNext is followed. The user parameter operations look up their target once, when built, and
 * keep a plain pointer, so the parameter must outlive them. Assignments report the target through
 * NoteWritten before changing it.
 */
#include "game/SpyGame/Events/BuiltInOperations.h"

#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

#include <utility>
#include <vector>

void cUserFuncOp::Execute()
{
    if (mCalled) mCalled->SetNextForLastOp(mContinuation);
}

cOperation* cUserFuncOp::GetNext() const { return mCalled ? mCalled->GetFirstOperation() : nullptr; }

cIfOperation::cIfOperation(std::unique_ptr<CCheckAbstract> condition, std::unique_ptr<cFunction> thenFunction)
    : mThen(std::move(thenFunction)), mCondition(std::move(condition))
{
}

cIfOperation::~cIfOperation() = default;

void cIfOperation::Execute()
{
    const bool holds = mCondition && mCondition->Evaluate();
    ConditionReadings readings;
    std::vector<const void*> variables;
    if (mCondition) {
        // Readings are gathered whatever the outcome, so a condition that failed leaves its values
        // too.
        mCondition->AppendReadings(readings);
        mCondition->AppendVariables(variables);
    }
    mTaken.Take(std::move(readings), variables);
    // A missing condition counts as false. With no else-branch the run then goes on at mAfter.
    cFunction* branch = holds ? mThen.get() : mElse.get();
    // An empty branch has no first operation: taking it ends the run.
    mChosen = branch ? branch->GetFirstOperation() : mAfter;
}

void cIfOperation::SetNext(cOperation* op)
{
    mAfter = op;
    if (mThen) mThen->SetNextForLastOp(op);
    if (mElse) mElse->SetNextForLastOp(op);
}

cFunction& cIfOperation::AttachElse(std::unique_ptr<cFunction> elseFunction)
{
    mElse = std::move(elseFunction);
    if (mAfter) mElse->SetNextForLastOp(mAfter);
    return *mElse;
}

void cMessageOp::GetMessage(std::wstring& speaker, std::wstring& textId) const
{
    speaker = mSpeaker;
    textId = mTextId;
}

void SetParam::Execute()
{
    NoteWritten(&mTarget);
    mTarget = mValue;
}

SetUserParam::SetUserParam(OperationContext& context) : mValue(context.GetParam(1, {}))
{
    const std::wstring name = context.GetParam(0, {});
    // Without a table or a matching name the target stays null, which makes IsValid false and
    // Execute do nothing.
    if (!context.mParams) return;
    const auto found = context.mParams->find(name);
    if (found != context.mParams->end()) mTarget = &found->second;
}

void SetUserParam::Execute()
{
    if (!mTarget) return;
    NoteWritten(mTarget);
    mTarget->mCurrent = mValue;
}

SPY_SCRIPT_COMMAND(SetUserParam);

ModifyUserParam::ModifyUserParam(OperationContext& context) : mDelta(context.GetParam(1, {}))
{
    const std::wstring name = context.GetParam(0, {});
    cEventsData* script = context.mEventsData;
    if (!script) return;
    mTarget = script->FindUserParam(name);
    // The full name is tried first, so a dotted parameter of this script wins over another room's.
    // Otherwise the first dot splits it: "Hall.score" looks for "score" in room "Hall", and
    // ".score" in the owner room.
    const std::size_t dot = name.find(L'.');
    if (mTarget || dot == std::wstring::npos) return;
    const std::wstring roomName = name.substr(0, dot);
    CRoomBase* room = roomName.empty() ? context.mOwnerRoom
                                       : (context.mRoomsManager ? context.mRoomsManager->GetRoom(roomName) : nullptr);
    if (room) mTarget = room->GetEvents().FindUserParam(name.substr(dot + 1));
}

void ModifyUserParam::Execute()
{
    if (!mTarget) return;
    // Must precede the write, so that the reading holds the value before the sum.
    mTaken.Take({ReadTarget()}, {mTarget});
    NoteWritten(mTarget);
    // Wraps like the 32-bit sum it is.
    const auto sum = static_cast<std::uint32_t>(Qorv::Text::ToInt(mTarget->mCurrent)) +
                     static_cast<std::uint32_t>(Qorv::Text::ToInt(mDelta));
    // The sum is made unsigned because signed overflow is undefined: 2147483647 plus 1 gives
    // -2147483648.
    mTarget->mCurrent = Qorv::Text::IntToWString(static_cast<std::int32_t>(sum));
}

ConditionReading ModifyUserParam::ReadTarget() const
{
    if (!mTarget) return std::nullopt;
    return Qorv::Text::ToInt(mTarget->mCurrent);
}
