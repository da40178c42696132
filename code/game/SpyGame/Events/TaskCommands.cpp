/*
 * Runs the script commands that change the task window and the rooms' notepads. Arguments are
 * resolved in the constructors, and Execute works on the stored values. Notepad commands share the
 * cPersonageMan instance, which acts on the room last given to SetRoom, so they select the room,
 * change its tasks and then update the task panel, in that order. Commands that hold a room
 * pointer also rebuild that room's hints when it is the current one.
 */
#include "game/SpyGame/Events/TaskCommands.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Personages/PersonageMan.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cwchar>

namespace {

// A count argument: the integer value of its text; missing reads 0.
std::int32_t ReadInt(const OperationContext& context, std::size_t index)
{
    const std::wstring text = context.GetParam(index, {});
    // Base 10 keeps a leading zero from meaning octal, so "08" reads 8. Parsing stops at the first
    // character that is not a digit: "12abc" gives 12, while "abc" and empty text give 0.
    return static_cast<std::int32_t>(std::wcstol(text.c_str(), nullptr, 10));
}

// The room's hint list follows its tasks while the player is in it.
void RefreshHints(ScriptInvestigation* investigation, CRoomBase* room)
{
    // Rooms are compared by pointer, so a change to another room's tasks leaves the hints on
    // screen alone.
    if (investigation && room && investigation->GetCurrentRoom() == room) room->GenItemsListForHints();
}

} // namespace

// ---- Task window -----------------------------------------------------------------------------------

CBaseTask::CBaseTask(OperationContext& context) : mTaskId(context.GetParam(0, {})), mDialogSet(context.mDialogSet) {}

// The three window commands go straight to the game panel and do not involve the notepad helper;
// they need a non-null dialog set.
void AddTask::Execute() { mDialogSet->GetGamePanel().AddTask(mTaskId); }

void MarkTaskComplete::Execute() { mDialogSet->GetGamePanel().MarkTaskComplete(mTaskId); }

void ClearAllTasks::Execute() { mDialogSet->GetGamePanel().ClearAllTasks(); }

SPY_SCRIPT_COMMAND(AddTask);
SPY_SCRIPT_COMMAND(MarkTaskComplete);
SPY_SCRIPT_COMMAND(ClearAllTasks);

// ---- Adding to a room's notepad --------------------------------------------------------------------

cBaseRoomNotepad::cBaseRoomNotepad(OperationContext& context)
    : mEntry(context.GetParam(0, {})), mRoomName(context.GetParamOrRoomName(1))
{
}

// The shared frame for the adding commands: a derived class supplies just the helper call in
// NotepadAction. Without a helper instance the command does nothing.
void cBaseRoomNotepad::Execute()
{
    cPersonageMan* helper = cPersonageMan::GetInstance();
    if (!helper) return;
    // Must come first, because both the existence test and the addition refer to the selected
    // room.
    helper->SetRoom(mRoomName);
    // The entry as written is compared with the tasks' names: a group or "*" entry adds again.
    if (!helper->IsRoomTaskExist(mEntry)) NotepadAction(*helper);
    // Runs even when the entry was already there, since SetRoom may have switched the helper to
    // another room.
    helper->UpdateTaskPanel();
}

void AddRoomMustClickItem::NotepadAction(cPersonageMan& helper) { helper.AddRoomMustClickItem(mEntry); }
void AddRoomMustUseItem::NotepadAction(cPersonageMan& helper) { helper.AddRoomMustUseItem(mEntry); }
void AddRoomMustPickItem::NotepadAction(cPersonageMan& helper) { helper.AddRoomMustPickItem(mEntry); }
void AddRoomMustPickGroup::NotepadAction(cPersonageMan& helper) { helper.AddRoomMustPickGroup(mEntry); }

SPY_SCRIPT_COMMAND(AddRoomMustClickItem);
SPY_SCRIPT_COMMAND(AddRoomMustUseItem);
SPY_SCRIPT_COMMAND(AddRoomMustPickItem);
SPY_SCRIPT_COMMAND(AddRoomMustPickGroup);

// ---- Changes by name -------------------------------------------------------------------------------

cBaseRoomNotepad2::cBaseRoomNotepad2(OperationContext& context)
    : mName(context.GetParam(0, {})), mRoom(context.GetRoomParam(1)), mInvestigation(context.mInvestigation)
{
}

// Same frame for commands that address a task by name, but without an existence test: the name
// goes to the helper as it stands. The room pointer must be non-null.
void cBaseRoomNotepad2::Execute()
{
    cPersonageMan* helper = cPersonageMan::GetInstance();
    if (!helper) return;
    helper->SetRoom(mRoom->GetRoomName());
    NotepadAction(*helper);
    helper->UpdateTaskPanel();
    // Comes after the action so that the hints are built from the changed tasks.
    RefreshHints(mInvestigation, mRoom);
}

void EraseRoomTask::NotepadAction(cPersonageMan& helper) { helper.EraseRoomTask(mName); }
void SetTaskForRoom::NotepadAction(cPersonageMan& helper) { helper.SetTaskForRoom(mName); }
void MarkRoomTaskComplete::NotepadAction(cPersonageMan& helper) { helper.MarkRoomTaskComplete(mName); }
void MarkRoomTaskFromOtherRoom::NotepadAction(cPersonageMan& helper) { helper.MarkRoomTaskFromOtherRoom(mName); }

SPY_SCRIPT_COMMAND(EraseRoomTask);
SPY_SCRIPT_COMMAND(SetTaskForRoom);
SPY_SCRIPT_COMMAND(MarkRoomTaskComplete);
SPY_SCRIPT_COMMAND(MarkRoomTaskFromOtherRoom);

// ---- Whole lists -----------------------------------------------------------------------------------

EraseAllRoomTasks::EraseAllRoomTasks(OperationContext& context)
    : mRoom(context.GetRoomParam(0)), mInvestigation(context.mInvestigation)
{
}

void EraseAllRoomTasks::Execute()
{
    // A missing helper skips just the notepad part; the events are still rearmed and the hints
    // refreshed below.
    if (cPersonageMan* helper = cPersonageMan::GetInstance()) {
        helper->SetRoom(mRoom->GetRoomName());
        helper->EraseAllRoomTasks();
        helper->UpdateTaskPanel();
    }
    // The room's completion events may fire again for the tasks that come next.
    mRoom->GetEvents().RearmISpyComplete();
    mRoom->GetEvents().RearmTaskComplete();
    RefreshHints(mInvestigation, mRoom);
}

SPY_SCRIPT_COMMAND(EraseAllRoomTasks);

// The room sits between the two numbers: "5", "Hall", "3" gives count 5 and limit 3, while "5"
// alone gives limit 0.
AddRoomISpy::AddRoomISpy(OperationContext& context)
    : mCount(ReadInt(context, 0)), mRoom(context.GetRoomParam(1)), mLimit(ReadInt(context, 2)),
      mInvestigation(context.mInvestigation)
{
}

void AddRoomISpy::Execute()
{
    cPersonageMan* helper = cPersonageMan::GetInstance();
    if (!helper) return;
    helper->SetRoom(mRoom->GetRoomName());
    helper->AddRoomISpy(mCount, mLimit);
    helper->UpdateTaskPanel();
    RefreshHints(mInvestigation, mRoom);
}

SPY_SCRIPT_COMMAND(AddRoomISpy);

cBaseAddRoomAutoTask::cBaseAddRoomAutoTask(OperationContext& context) : mRoom(context.GetRoomParam(0)) {}

// Works on the room's own auto task object, so no helper, panel update or hint refresh is involved
// here.
void AddRoomAutoTaskGetSparkling::Execute() { mRoom->GetAutoTask().StartSparklingTask(); }

SPY_SCRIPT_COMMAND(AddRoomAutoTaskFindAll);
SPY_SCRIPT_COMMAND(AddRoomAutoTaskGetSparkling);
