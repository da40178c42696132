/*
 * Runs the functions of one event script as a queue of operation chains, advanced step by step.
 * StartFunction puts a run at the back of mRunQueue; Execute works through the chain of the front
 * run and hands control back at a message or an unfinished wait; Next follows the chain and, at
 * its end, counts the run and starts the one behind it. mCurrentOp points into the front run's
 * chain, so it has to change together with the queue. Init must come before lookups of standard
 * functions, because it creates them.
 */
#include "game/SpyGame/Events/EventsData.h"

#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>

namespace {

// Namespace-scope lifetime matters: GetCurrentItemBlockName returns a reference to it, which a
// local empty string could not back.
const std::wstring emptyText;

// The DirectInput codes of the left and right Alt keys, which switch the developer trace on.
constexpr int kDataKeyLeftAlt = 56;
constexpr int kDataKeyRightAlt = 184;

// A null operation, or one not derived from cBaseOp, fails the cast and counts as immediate, so a
// step runs straight past it.
int KindOf(const cOperation* op)
{
    const auto* base = dynamic_cast<const cEventsData::cBaseOp*>(op);
    return base ? base->Kind() : cEventsData::cBaseOp::KIND_IMMEDIATE;
}

} // namespace

// The list and kStandardFunctionCount must change together. With too few names the array still
// compiles, but its tail holds null pointers from which Init would build map keys.
const wchar_t* const cEventsData::kStandardFunctionNames[kStandardFunctionCount] = {
    L"Reset",          L"Entry",           L"FirstEntry",         L"Exit",          L"ExecAllAA",
    L"TaskComplete",   L"ISpyComplete",    L"ClickItemOnItem",    L"ClickItemOnPers", L"AfterSubject",
    L"AfterPhoneCall", L"OnPickISpy",      L"OnPickQuest",        L"OnCrossOutTask", L"Click",
    L"OnAddToInventory", L"OnRemFromInventory", L"PressHint",     L"OnShowHint",    L"ClickInterface",
    L"CloseSubjects",  L"ChangeGameSettings", L"OnMouseUp",
};

cEventsData::cEventsData() = default;

cEventsData::~cEventsData() { Clear(); }

// A repeated call replaces the owners, name and path but keeps existing standard entries with
// their operations and counters, because try_emplace leaves a present key alone.
void cEventsData::Init(CRoomsManager* roomsManager, CPersonagesManager* personagesManager,
                       const std::wstring& scriptName, const Qorv::aFileSystem::aPath& scriptPath,
                       GameDialogSet* dialogSet)
{
    mRoomsManager = roomsManager;
    mPersonagesManager = personagesManager;
    mScriptName = scriptName;
    mScriptPath = scriptPath;
    mDialogSet = dialogSet;
    for (const wchar_t* name : kStandardFunctionNames) {
        const auto [entry, created] = mStandardFunctions.try_emplace(name);
        if (created) entry->second.mFunction.SetName(name);
    }
}

void cEventsData::Clear()
{
    // The runs in progress point into the operations deleted below.
    SetCurrentOperation(nullptr);
    mRunQueue.clear();
    mCurrentFunction = nullptr;
    mCurrentItemBlock = nullptr;

    mDialogPrefix.clear();
    // Standard entries are emptied in place, so pointers from FindStandardFunction outlive a
    // Clear. User functions and item blocks are destroyed, and pointers to those must not be kept
    // across it.
    for (auto& [name, holder] : mStandardFunctions)
        holder.mFunction.ClearOperations();
    mUserFunctions.clear();
    mItemBlocks.clear();
    mUserParams.clear();
}

// Rewinds play while keeping the loaded operations, so the script can run again without being
// parsed. A subject position of 0 means "not listed", the state from which SetSubjectEnabled
// starts numbering at 1.
void cEventsData::ResetRunState()
{
    SetCurrentOperation(nullptr);
    mRunQueue.clear();
    for (auto& [name, holder] : mStandardFunctions)
        holder.mCounter = 0;
    for (auto& [name, holder] : mUserFunctions)
        holder.mCounter = 0;
    for (auto& [name, block] : mItemBlocks) {
        block.mCounter = 0;
        block.mPickFunction.mCounter = 0;
        for (auto& [subjectName, subject] : block.mSubjects) {
            subject.mEnabled = 0;
            subject.mReserved = 0;
            subject.mPosition = 0;
            subject.mCounter = 0;
        }
    }
    for (auto& [name, param] : mUserParams)
        param.mCurrent = param.mInitial;
    mGoBackCount = 0;
    mLocationComplete = 0;
    mClickFlag = false;
    mCurrentFunction = nullptr;
    mCurrentItemBlock = nullptr;
}

// When the script is idle the first operation becomes current at once, though it executes in a
// later Execute. Otherwise the run waits behind those already queued, and Next starts it when its
// turn comes.
void cEventsData::StartFunction(FUNCT* holder, EXFUNC* itemBlock)
{
    if (!holder) return;
    if (mRunQueue.empty()) mCurrentFunction = holder;
    if (IsIdle()) {
        SetCurrentOperation(holder->mFunction.GetFirstOperation());
        // Still idle means the function has no operations. Such a run is counted as completed and
        // not queued, since there is no operation whose end would let Next remove it.
        if (IsIdle()) {
            holder->CountRun();
            return;
        }
    }
    // A null block does not clear the current one: the new frame inherits whatever block is
    // current, so a function started from an item's run still refers to that item.
    if (itemBlock) mCurrentItemBlock = itemBlock;
    mRunQueue.push_back({holder, mCurrentItemBlock, holder, CurrentReadingsRun()});
}

// The leading conditions are evaluated here to find out whether a real operation follows, and
// again when the run reaches them, so the branch taken later can differ from the one behind this
// answer. True does not mean the run has begun; it may be waiting in the queue.
bool cEventsData::RunFunction(FUNCT* holder)
{
    if (!holder) return false;
    StartFunction(holder, nullptr);
    // The leading conditions are read by the run being started, whatever run executes now.
    const ReadingsRunner runner(holder);
    return holder->mFunction.HasOperations() && !IsIdle() &&
           LookAhead(holder->mFunction.GetFirstOperation()) != nullptr;
}

const FUNCT* cEventsData::RunningFunction() const { return mRunQueue.empty() ? nullptr : mRunQueue.front().mHolder; }

// Executing a condition makes it choose its branch, and GetNext then follows that choice. Null
// therefore means the chosen path holds nothing but conditions.
cOperation* cEventsData::LookAhead(cOperation* op)
{
    // Bounded like a step: condition branches never loop in a chain built by the loader.
    for (int steps = 0; op && KindOf(op) == cBaseOp::KIND_CONDITION && steps < kMaxOperationsPerStep; ++steps) {
        op->Execute();
        op = op->GetNext();
    }
    return op;
}

// *functionEnded is set to true but not reset, so the caller must initialise it.
void cEventsData::Next(bool* functionEnded)
{
    cOperation* next = mCurrentOp ? mCurrentOp->GetNext() : nullptr;
    SetCurrentOperation(next);

    // Loops because a queued function may be empty. With A ending and B (no operations) and C
    // queued, the first pass counts A and finds no operation in B, the second counts B and makes
    // C's first operation current.
    while (!mCurrentOp && !mRunQueue.empty()) {
        mRunQueue.front().mHolder->CountRun();
        mEndedInStep.push_back(mRunQueue.front().mReadingsRun);
        mRunQueue.pop_front();
        if (!mRunQueue.empty()) {
            const RunFrame& frame = mRunQueue.front();
            mCurrentFunction = frame.mHolder;
            mCurrentItemBlock = frame.mItemBlock;
            SetCurrentOperation(frame.mHolder->mFunction.GetFirstOperation());
        }
        // With the queue empty the current function and item block keep their values: a later run started
        // without a block takes this one's.
        if (functionEnded) *functionEnded = true;
    }
}

// Returns true when the step stops at a message, held or delivered, or at a wait whose Update
// still returns true. *functionEnded reports a run closed by a delivered message; runs that end on
// other operations pass through Next(nullptr) and are not reported.
bool cEventsData::Execute(float dt, bool holdMessages, bool* moreMessages, bool* functionEnded, int* kind,
                          std::wstring* speaker, std::wstring* textId)
{
    if (moreMessages) *moreMessages = false;
    if (functionEnded) *functionEnded = false;
    bool result = false;
    int executed = 0;
    mEndedInStep.clear();
    while (mCurrentOp) {
        // The check precedes execution: operation 10000 still runs, and the 10001st is named in
        // the log instead of being executed.
        if (++executed > kMaxOperationsPerStep) {
            StopRunawayRuns(mCurrentOp, L"no wait after " + std::to_wstring(kMaxOperationsPerStep) + L" operations");
            break;
        }
        // StartFunction may have overwritten mCurrentItemBlock while queueing a run behind this
        // one, so the front run's own block is put back before its operation reads it.
        if (!mRunQueue.empty()) mCurrentItemBlock = mRunQueue.front().mItemBlock;
        cOperation* op = mCurrentOp;
        TraceOperation(*op);
        {
            const ReadingsRunner runner(BeginReadingsRun());
            op->Execute();
        }
        // With a dt of, say, 6.0 messages are passed without reaching the outputs and waits
        // without an Update, so the whole queue drains in one call, within the operation limit.
        if (dt >= 5.0f) {
            Next(nullptr);
            continue;
        }
        const int opKind = KindOf(op);
        if (opKind == cBaseOp::KIND_MESSAGE) {
            result = true;
            // A line waits while a transition runs or a screen shows over the room: it comes after them.
            const ScriptInvestigation* investigation = ScriptInvestigation::GetSingletonPtr();
            // A held message stays current, so its Execute runs again at the next step. The text
            // outputs are not written until it is let through.
            if (holdMessages || (investigation && investigation->IsScreenShowing())) break;
            SetBlockMode(CDialogSpyGamePanel::MODE_BLOCKED);
            if (const auto* message = dynamic_cast<const cMessageOp*>(op)) {
                std::wstring messageSpeaker;
                std::wstring messageText;
                message->GetMessage(messageSpeaker, messageText);
                if (speaker) *speaker = messageSpeaker;
                if (textId) *textId = messageText;
            }
            if (kind) *kind = cBaseOp::KIND_MESSAGE;
            bool ended = false;
            Next(&ended);
            if (functionEnded) *functionEnded = ended;
            // After the last line of a run the flag stays false even if the next queued run opens
            // with a message. A condition counts as more, because what follows it is unknown until
            // it executes.
            if (moreMessages && !ended && mCurrentOp) {
                const int nextKind = KindOf(mCurrentOp);
                *moreMessages = nextKind == cBaseOp::KIND_MESSAGE || nextKind == cBaseOp::KIND_CONDITION;
            }
            break;
        }
        if (opKind == cBaseOp::KIND_WAIT) {
            const bool tipShown = mDialogSet && mDialogSet->GetTipManager().IsTipShown();
            SetBlockMode(tipShown ? CDialogSpyGamePanel::MODE_NONE : CDialogSpyGamePanel::MODE_BLOCKED);
            if (speaker) speaker->clear();
            if (textId) textId->clear();
            // The static_cast relies on KIND_WAIT being reported by classes derived from
            // cBaseWaitOp alone. A finished wait does not end the step: the operation after it
            // runs in this same call.
            if (static_cast<cBaseWaitOp*>(op)->Update(dt)) {
                result = true;
                break;
            }
        }
        Next(nullptr);
    }

    // The event's operations start executing at the next call, as the loop above is over; just its
    // leading conditions are evaluated now. A name without a standard function gets an empty one,
    // which completes immediately.
    if (IsIdle() && !mPendingEvent.empty()) {
        const std::wstring name = std::move(mPendingEvent);
        mPendingEvent.clear();
        auto [entry, created] = mStandardFunctions.try_emplace(name);
        if (created) entry->second.mFunction.SetName(name);
        RunFunction(&entry->second);
    }
    return result;
}

// Settled once per frame. If A queues B and B queues C, and all run on within one step, B takes
// A's readings run, and C, queued under that same run, takes it too. If a message or wait ends the
// step between them, mEndedInStep is cleared and the later run keeps its own.
const void* cEventsData::BeginReadingsRun()
{
    if (mRunQueue.empty()) return nullptr;
    RunFrame& frame = mRunQueue.front();
    if (!frame.mBegun) {
        frame.mBegun = true;
        // Queued by a run that ended in this step, which goes on into it: part of that run.
        if (frame.mStartedBy && std::find(mEndedInStep.begin(), mEndedInStep.end(), frame.mStartedBy) != mEndedInStep.end())
            frame.mReadingsRun = frame.mStartedBy;
    }
    return frame.mReadingsRun;
}

// Changes of the current operation go through here so that a wait gets its Begin; assigning
// mCurrentOp directly would leave the wait with the state of its previous run.
void cEventsData::SetCurrentOperation(cOperation* op)
{
    mCurrentOp = op;
    if (auto* wait = dynamic_cast<cBaseWaitOp*>(op)) wait->Begin();
}

// The abandoned runs are not counted as completed. A pending event is kept, so Execute can start
// it right after the stop.
void cEventsData::StopRunawayRuns(const cOperation* at, const std::wstring& reason)
{
    Qorv::Log::LogError(mScriptName + L". Script runs stopped (" + reason + L"): \"" +
                        (at ? at->GetTraceLabel() : emptyText) + L"\"");
    SetCurrentOperation(nullptr);
    mRunQueue.clear();
    mCurrentFunction = nullptr;
    mCurrentItemBlock = nullptr;
}

void cEventsData::TraceOperation(const cOperation& op) const
{
    const Qorv::aApplication* application = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = application ? application->GetInputServer() : nullptr;
    if (!input || !(input->IsKeyDown(kDataKeyLeftAlt) || input->IsKeyDown(kDataKeyRightAlt))) return;
    Qorv::Log::LogError(mScriptName + L".exec: \"" + op.GetTraceLabel() + L"\"");
}

void cEventsData::SetBlockMode(std::int32_t mode) const
{
    if (mDialogSet) mDialogSet->GetGamePanel().SetMode(mode);
}

bool cEventsData::IsIdle() const { return mCurrentOp == nullptr; }

int cEventsData::GetCurrentOpKind() const { return mCurrentOp ? KindOf(mCurrentOp) : cBaseOp::KIND_IMMEDIATE; }

bool cEventsData::IsCurrentFunction(const FUNCT* holder) const { return holder && holder == mCurrentFunction; }

UserParam* cEventsData::FindUserParam(const std::wstring& name)
{
    const auto found = mUserParams.find(name);
    return found == mUserParams.end() ? nullptr : &found->second;
}

// "Intro_02_Guard" gives "Guard"; a line without an underscore is tried whole as a speaker name.
bool cEventsData::SplitSpeaker(const std::wstring& line, std::wstring& speaker) const
{
    const std::size_t underscore = line.rfind(L'_');
    speaker = underscore == std::wstring::npos ? line : line.substr(underscore + 1);
    if (IsSpeaker(speaker)) return true;
    speaker.clear();
    return false;
}

bool cEventsData::IsSpeaker(const std::wstring& name) const { return Qorv::HasStringResource(L"npc." + name, L""); }

std::wstring cEventsData::JoinTokens(const std::vector<std::wstring>& tokens)
{
    return Qorv::Text::JoinStrings(tokens, L" ");
}

// Listed subjects are numbered from 1 without gaps. With three at 1, 2 and 3, disabling the second
// moves the third to 2; enabling it again finds two listed and puts it at 3, the end of the list.
void cEventsData::SetSubjectEnabled(SUBJ* subject, const std::wstring& itemName, bool enable)
{
    if (!subject || (subject->mEnabled != 0) == enable) return;
    // The flag changes even when the block is missing; only the positions are left as they were.
    subject->mEnabled = enable ? 1 : 0;
    EXFUNC* block = FindItemBlock(itemName);
    if (!block) {
        Qorv::Log::LogError(mScriptName + L". Error Enable/Disable Subject for item \"" + itemName + L"\"");
        return;
    }
    if (enable) {
        std::int32_t listed = 0;
        for (const auto& [name, other] : block->mSubjects)
            if (other.mPosition > 0) ++listed;
        subject->mPosition = listed + 1;
        return;
    }
    for (auto& [name, other] : block->mSubjects)
        if (other.mEnabled && other.mPosition > subject->mPosition) --other.mPosition;
    subject->mPosition = 0;
}

CSpyItem* cEventsData::GetRoomItem(const std::wstring& name) const
{
    return mRoomsManager ? mRoomsManager->GetItem(mScriptName, name) : nullptr;
}


FUNCT* cEventsData::FindStandardFunction(const std::wstring& name)
{
    const auto found = mStandardFunctions.find(name);
    return found == mStandardFunctions.end() ? nullptr : &found->second;
}

FUNCT* cEventsData::FindUserFunction(const std::wstring& name)
{
    const auto found = mUserFunctions.find(name);
    return found == mUserFunctions.end() ? nullptr : &found->second;
}

EXFUNC* cEventsData::FindItemBlock(const std::wstring& name)
{
    const auto found = mItemBlocks.find(name);
    return found == mItemBlocks.end() ? nullptr : &found->second;
}

EXFUNC* cEventsData::GetCurrentItemBlock() const { return mCurrentItemBlock; }

const std::wstring& cEventsData::GetCurrentItemBlockName() const
{
    // A block does not carry its key here, so the table is searched for the entry with the same
    // address.
    for (const auto& [name, block] : mItemBlocks)
        if (&block == mCurrentItemBlock) return name;
    return emptyText;
}

const std::wstring& cEventsData::GetScriptName() const { return mScriptName; }
const Qorv::aFileSystem::aPath& cEventsData::GetScriptPath() const { return mScriptPath; }
const std::wstring& cEventsData::GetDialogPrefix() const { return mDialogPrefix; }
UserParamTable& cEventsData::GetUserParams() { return mUserParams; }
OperationContext* cEventsData::GetOperationContext() const { return mContext; }
CRoomsManager* cEventsData::GetRoomsManager() const { return mRoomsManager; }
CPersonagesManager* cEventsData::GetPersonagesManager() const { return mPersonagesManager; }
cGlobalEventsMan* cEventsData::GetGlobalEventsMan() const { return mGlobalEventsMan; }
GameDialogSet* cEventsData::GetDialogSet() const { return mDialogSet; }
Qorv::aResManager* cEventsData::GetResManager() const { return mResManager; }

bool cEventsData::GetClickFlag() const { return mClickFlag; }
void cEventsData::SetClickFlag(bool set) { mClickFlag = set; }
void cEventsData::AddGoBackCount(std::int32_t count) { mGoBackCount += count; }

// Reading and zeroing together means a request is handled once. Requests add up until then: one
// GoBack and one GoMap give 11.
std::int32_t cEventsData::TakeGoBackCount()
{
    const std::int32_t count = mGoBackCount;
    mGoBackCount = 0;
    return count;
}

std::int32_t& cEventsData::LocationComplete() { return mLocationComplete; }
void cEventsData::SetPendingEvent(const std::wstring& name) { mPendingEvent = name; }
bool cEventsData::IsEntered() const { return mEntered; }
bool cEventsData::IsFirstPass() const { return mFirstPass; }
