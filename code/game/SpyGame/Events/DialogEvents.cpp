/*
 * Turns game events such as clicks, pickups, room entry and exit and finished tasks into runs of
 * script functions. Most entry points look a function up by name and hand it to RunFunction or
 * StartFunction; the started work then advances through Execute, which the conversation step and
 * the reset loop call. Dialogue subjects depend on a current item block, so one must be selected
 * or clicked before they can be listed or started. The two completion events use their function's
 * counter as a latch, which the rearm methods clear.
 */
#include "game/SpyGame/Events/DialogEvents.h"

#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/log/a_log.h"

namespace {

// Every room makes its script here.
std::unique_ptr<RoomScript> MakeRoomScript() { return std::make_unique<cDialogEvents>(); }

// Registration is a side effect of initialising this constant during static initialisation.
// Nothing reads the value itself, hence the attribute.
[[maybe_unused]] const bool kRoomScriptMaker = RoomScript::SetMaker(&MakeRoomScript);

} // namespace

cDialogEvents::cDialogEvents() = default;
cDialogEvents::~cDialogEvents() = default;

void cDialogEvents::Init(CRoomsManager* roomsManager, CPersonagesManager* personagesManager,
                         const std::wstring& scriptName, const Qorv::aFileSystem::aPath& scriptPath,
                         GameDialogSet* dialogSet)
{
    // The class name must stay in this call: unqualified, it would find this override again and
    // recurse without end. The same holds for the other forwarding methods below.
    cEventsData::Init(roomsManager, personagesManager, scriptName, scriptPath, dialogSet);
}

void cDialogEvents::SetPendingEvent(const std::wstring& name) { cEventsData::SetPendingEvent(name); }

bool cDialogEvents::IsIdle() const { return cEventsData::IsIdle(); }

std::int32_t& cDialogEvents::LocationComplete() { return cEventsData::LocationComplete(); }

void cDialogEvents::Serialize(Qorv::aSerialize::aSerializeUnit& unit) { cEventsData::Serialize(unit); }

bool cDialogEvents::ResetRoomScript()
{
    // Old run state goes first, so the loop in RunReset does not play leftovers of an earlier run.
    // The entered flag is cleared last and keeps its former value while "Reset" runs.
    ResetRunState();
    const bool result = RunReset();
    SetEntered(false);
    return result;
}

// A step of 10 s passes every operation at once, so the first step runs the queue to its end; the loop
// only guards a step that stopped at a message or a wait.
bool cDialogEvents::RunReset()
{
    // The answer is taken before the loop, so it tells about starting "Reset", not about how the
    // fast-forward ended. The null outputs mean that lines passed on the way are reported to
    // nobody.
    const bool result = RunFunction(FindStandardFunction(L"Reset"));
    while (Execute(10.0f, false, nullptr, nullptr, nullptr, nullptr, nullptr)) {
    }
    return result;
}

// The lookup result goes on unchecked, so RunFunction has to accept null for a script without that
// function. The global events rely on this too.
bool cDialogEvents::RunStandard(const wchar_t* name) { return RunFunction(FindStandardFunction(name)); }

bool cDialogEvents::Entry()
{
    SetEntered(true);
    // "FirstEntry" starts until "Entry" has completed once, so also on a re-entry before that.
    FUNCT* entry = FindStandardFunction(L"Entry");
    // "FirstEntry" is handed over before "Entry" to come first. Its condition reads the counter of
    // "Entry", so a script without "Entry" does not start "FirstEntry" either.
    if (entry && entry->mCounter == 0) RunFunction(FindStandardFunction(L"FirstEntry"));
    return RunFunction(entry);
}

bool cDialogEvents::Exit()
{
    // Checked before the exit function starts, so a completion that is due goes ahead of "Exit",
    // while the entered flag is still set.
    CheckTaskComplete();
    SetEntered(false);
    return RunStandard(L"Exit");
}

bool cDialogEvents::CheckTaskComplete()
{
    FUNCT* taskComplete = FindStandardFunction(L"TaskComplete");
    if (!taskComplete || taskComplete->mCounter >= 1) return false;
    ScriptInvestigation* investigation = GetScriptInvestigation();
    CPersonage* personage = mPersonagesManager ? mPersonagesManager->GetCurrentPersonage() : nullptr;
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    if (!personage || !room) return false;
    int taskCount = 0;
    if (!personage->IsAllRoomTasksComplete(room->GetRoomName(), &taskCount)) return false;
    // A room without tasks can pass the test above with a count of 0, and then fires only in
    // find-all mode; with 3 tasks, all done, the mode is not asked. The investigation cannot be
    // null here, since the room came from it.
    if (taskCount == 0 && !investigation->IsFindAllMode()) return false;
    // Latched before the start, so another check made while the function is still running stops at
    // the counter test.
    taskComplete->SetCounter(1);
    return RunFunction(taskComplete);
}

bool cDialogEvents::CheckISpyComplete()
{
    FUNCT* iSpyComplete = FindStandardFunction(L"ISpyComplete");
    if (!iSpyComplete || iSpyComplete->mCounter >= 1) return false;
    ScriptInvestigation* investigation = GetScriptInvestigation();
    CPersonage* personage = mPersonagesManager ? mPersonagesManager->GetCurrentPersonage() : nullptr;
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    if (!personage || !room) return false;
    // An empty list never counts as complete here, and no mode makes an exception.
    if (personage->GetRoomInfo(personage->GetCurrentRoomName()).iSpyTasks.empty()) return false;
    if (!personage->IsRoomISpyComplete(room->GetRoomName(), -1)) return false;
    iSpyComplete->SetCounter(1);
    investigation->SetAutoSaveProgress();
    return RunFunction(iSpyComplete);
}

bool cDialogEvents::StepConversation(float dt, bool holdMessages, Line& line)
{
    // Starts at -1 so that a step which reports no operation is not taken for a spoken line.
    int kind = -1;
    const bool ran = Execute(dt, holdMessages, &line.moreLines, &line.runEnded, &kind, &line.speaker, &line.textId);
    line.isMessage = kind == cBaseOp::KIND_MESSAGE;
    return ran;
}

// While the script is busy these three events are dropped, not kept for later.
bool cDialogEvents::OnClick() { return IsIdle() && RunStandard(L"Click"); }
bool cDialogEvents::OnMouseUp() { return IsIdle() && RunStandard(L"OnMouseUp"); }
bool cDialogEvents::ClickInterface() { return IsIdle() && RunStandard(L"ClickInterface"); }
// From here on the events start without an idle test, so they can join work already under way.
bool cDialogEvents::ExecAllAA() { return RunStandard(L"ExecAllAA"); }
bool cDialogEvents::ClickItemOnItem() { return RunStandard(L"ClickItemOnItem"); }
bool cDialogEvents::OnAddToInventory() { return RunStandard(L"OnAddToInventory"); }
bool cDialogEvents::OnRemFromInventory() { return RunStandard(L"OnRemFromInventory"); }
bool cDialogEvents::PressHint() { return RunStandard(L"PressHint"); }
bool cDialogEvents::OnShowHint() { return RunStandard(L"OnShowHint"); }
bool cDialogEvents::OnCrossOutTask() { return RunStandard(L"OnCrossOutTask"); }
bool cDialogEvents::ChangeGameSettings() { return RunStandard(L"ChangeGameSettings"); }
bool cDialogEvents::CloseSubjects() { return RunStandard(L"CloseSubjects"); }

bool cDialogEvents::ClickItem(const std::wstring& itemName)
{
    EXFUNC* block = FindItemBlock(itemName);
    // Nothing was started, so the answer only reflects work from before.
    if (!block) return !IsIdle();
    if (CRoomBase* room = OwnerRoom())
        if (room->HasItem(itemName)) room->StopHintForItem(room->GetItem(itemName));
    // A click whose function is already queued last is not queued again.
    if (!mRunQueue.empty() && mRunQueue.back().mHolder == block && mRunQueue.back().mItemBlock == block)
        return !IsIdle();
    // GetSubjectList offers nothing unless this flag is set.
    SetClickFlag(true);
    // Only the last queue entry was compared: with A then B queued, another click on A is queued
    // again.
    StartFunction(block, block);
    return !IsIdle();
}

bool cDialogEvents::PickItem(CSpyItem* item)
{
    // Done before the null test, so the panel is refreshed even without an item.
    if (mDialogSet) mDialogSet->GetGamePanel().RefreshRoomTasks();
    if (!item) return !IsIdle();
    if (item->IsQuestItem()) {
        RunStandard(L"OnPickQuest");
        RunFunction(mGlobalEventsMan ? mGlobalEventsMan->FindGlobalFunction(L"OnPickQuest") : nullptr);
    }
    // Not an alternative to the quest test: an item that is both fires both pairs of events.
    if (item->IsISpyItem()) {
        RunStandard(L"OnPickISpy");
        RunFunction(mGlobalEventsMan ? mGlobalEventsMan->FindGlobalFunction(L"OnPickISpy") : nullptr);
    }
    if (EXFUNC* block = FindItemBlock(item->GetName())) {
        if (CRoomBase* room = OwnerRoom()) room->StopHintForItem(item);
        // Unlike a click, a pick neither sets the click flag nor looks for a duplicate in the
        // queue.
        StartFunction(&block->mPickFunction, block);
    }
    return !IsIdle();
}

void cDialogEvents::SelectDialogItem(const std::wstring& itemName)
{
    // An unknown name leaves the previous block current.
    if (EXFUNC* block = FindItemBlock(itemName)) SetCurrentItemBlock(block);
}

std::wstring cDialogEvents::GetDialogItemName() const
{
    return GetCurrentItemBlock() ? GetCurrentItemBlockName() : std::wstring();
}

bool cDialogEvents::GetSubjectList(std::vector<DialogSubject>& subjects)
{
    subjects.clear();
    EXFUNC* block = GetCurrentItemBlock();
    if (!block || !GetClickFlag()) return false;
    for (auto& [name, subject] : block->mSubjects) {
        if (!subject.mEnabled || subject.mPosition < 1) continue;
        // Positions count from 1. Subjects at 1 and 3 give a list of three whose middle entry is
        // default-made, so callers must expect gaps; of two subjects with the same position, the
        // one visited later stays.
        const auto index = static_cast<std::size_t>(subject.mPosition - 1);
        if (subjects.size() <= index) subjects.resize(index + 1);
        subjects[index] = DialogSubject{name, subject.mCounter > 0};
    }
    return !subjects.empty();
}

// "AfterSubject" follows whenever the script is busy afterwards, also with a run it had before.
bool cDialogEvents::RunSubject(const std::wstring& subjectName)
{
    EXFUNC* block = GetCurrentItemBlock();
    if (block && !subjectName.empty()) {
        const auto found = block->mSubjects.find(subjectName);
        // The map's own element is started, not a copy, so its counter is the one GetSubjectList
        // reads.
        if (found != block->mSubjects.end()) StartFunction(&found->second, block);
    }
    if (IsIdle()) return false;
    SetPendingEvent(L"AfterSubject");
    return true;
}

bool cDialogEvents::HasPressHint()
{
    FUNCT* pressHint = FindStandardFunction(L"PressHint");
    return pressHint && pressHint->mFunction.HasOperations();
}

bool cDialogEvents::HasUserFunction(const std::wstring& name) { return FindUserFunction(name) != nullptr; }

// The function runs as a run of its own: its end is unlinked first, so a call of it that is running inside
// another function loses its continuation and that run ends with the user function.
bool cDialogEvents::RunUserFunction(const std::wstring& name)
{
    FUNCT* function = FindUserFunction(name);
    if (!function) {
        Qorv::Log::LogError(GetScriptName() + L". RunUserFunction - can't find function \"" + name + L"\"");
        return false;
    }
    function->mFunction.SetNextForLastOp(nullptr);
    return RunFunction(function);
}

bool cDialogEvents::RunGlobalEntry()
{
    return RunFunction(mGlobalEventsMan ? mGlobalEventsMan->FindGlobalFunction(L"Entry") : nullptr);
}

bool cDialogEvents::RunGlobalEnd()
{
    return RunFunction(mGlobalEventsMan ? mGlobalEventsMan->FindGlobalFunction(L"End") : nullptr);
}

void cDialogEvents::ResetOwnerState()
{
    if (CRoomBase* room = OwnerRoom()) room->GetAutoTask().Update(0.0f, false);
}

void cDialogEvents::RearmTaskComplete()
{
    // This starts nothing itself; the next CheckTaskComplete that finds the tasks done fires the
    // event again.
    if (FUNCT* function = FindStandardFunction(L"TaskComplete")) function->SetCounter(0);
}

void cDialogEvents::RearmISpyComplete()
{
    if (FUNCT* function = FindStandardFunction(L"ISpyComplete")) function->SetCounter(0);
}

CRoomBase* cDialogEvents::OwnerRoom() const { return mContext ? mContext->mOwnerRoom : nullptr; }

ScriptInvestigation* cDialogEvents::GetScriptInvestigation() const
{
    return mContext ? mContext->mInvestigation : nullptr;
}

// The conversion to the base pointer needs the complete ScriptInvestigation type, so its header
// must stay included.
RoomInvestigation* cDialogEvents::GetRoomInvestigation() const { return GetScriptInvestigation(); }

CInvestigation* cDialogEvents::GetInvestigation() const
{
    ScriptInvestigation* investigation = GetScriptInvestigation();
    return investigation ? investigation->GetInvestigation() : nullptr;
}
