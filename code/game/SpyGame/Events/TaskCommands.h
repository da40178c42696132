#pragma once
// The task commands of the script language: the task window's lines (AddTask, MarkTaskComplete,
// ClearAllTasks) and the room notepad of the current personage, worked on through the room-task helper.
// All are immediate. Main thread only.
#include "game/SpyGame/Events/EventsData.h"

#include <cstdint>
#include <string>

class ScriptInvestigation;
class CRoomBase;
class cPersonageMan;
class GameDialogSet;

// A task window command: the task's text id and the in-game dialog set.
class CBaseTask : public cEventsData::cBaseOp {
public:
    bool IsValid() const override { return !mTaskId.empty() && mDialogSet; }

protected:
    explicit CBaseTask(OperationContext& context);
    std::wstring mTaskId;
    GameDialogSet* mDialogSet;
};

class AddTask : public CBaseTask {
public:
    explicit AddTask(OperationContext& context) : CBaseTask(context) {}
    void Execute() override;
    std::wstring GetName() const override { return L"AddTask"; }
};

class MarkTaskComplete : public CBaseTask {
public:
    explicit MarkTaskComplete(OperationContext& context) : CBaseTask(context) {}
    void Execute() override;
    std::wstring GetName() const override { return L"MarkTaskComplete"; }
};

// ClearAllTasks(anything): the argument is ignored, but a line without one does not load.
class ClearAllTasks : public CBaseTask {
public:
    explicit ClearAllTasks(OperationContext& context) : CBaseTask(context) {}
    void Execute() override;
    std::wstring GetName() const override { return L"ClearAllTasks"; }
};

// The add commands: (entry[, room name]); the room name falls back to the script's room. Nothing is added
// when a task is named like the entry as written.
class cBaseRoomNotepad : public cEventsData::cBaseOp {
public:
    bool IsValid() const override { return !mEntry.empty() && !mRoomName.empty(); }
    void Execute() override;

protected:
    explicit cBaseRoomNotepad(OperationContext& context);
    virtual void NotepadAction(cPersonageMan& helper) = 0;
    std::wstring mEntry;
    std::wstring mRoomName;
};

class AddRoomMustClickItem : public cBaseRoomNotepad {
public:
    explicit AddRoomMustClickItem(OperationContext& context) : cBaseRoomNotepad(context) {}
    std::wstring GetName() const override { return L"AddRoomMustClickItem"; }

protected:
    void NotepadAction(cPersonageMan& helper) override;
};

class AddRoomMustUseItem : public cBaseRoomNotepad {
public:
    explicit AddRoomMustUseItem(OperationContext& context) : cBaseRoomNotepad(context) {}
    std::wstring GetName() const override { return L"AddRoomMustUseItem"; }

protected:
    void NotepadAction(cPersonageMan& helper) override;
};

class AddRoomMustPickItem : public cBaseRoomNotepad {
public:
    explicit AddRoomMustPickItem(OperationContext& context) : cBaseRoomNotepad(context) {}
    std::wstring GetName() const override { return L"AddRoomMustPickItem"; }

protected:
    void NotepadAction(cPersonageMan& helper) override;
};

class AddRoomMustPickGroup : public cBaseRoomNotepad {
public:
    explicit AddRoomMustPickGroup(OperationContext& context) : cBaseRoomNotepad(context) {}
    std::wstring GetName() const override { return L"AddRoomMustPickGroup"; }

protected:
    void NotepadAction(cPersonageMan& helper) override;
};

// The name commands: (task name or title[, room]); after the change the room's hint list follows when the
// room is the current one.
class cBaseRoomNotepad2 : public cEventsData::cBaseOp {
public:
    bool IsValid() const override { return !mName.empty() && mRoom; }
    void Execute() override;

protected:
    explicit cBaseRoomNotepad2(OperationContext& context);
    virtual void NotepadAction(cPersonageMan& helper) = 0;
    std::wstring mName;
    CRoomBase* mRoom;
    ScriptInvestigation* mInvestigation;
};

class EraseRoomTask : public cBaseRoomNotepad2 {
public:
    explicit EraseRoomTask(OperationContext& context) : cBaseRoomNotepad2(context) {}
    std::wstring GetName() const override { return L"EraseRoomTask"; }

protected:
    void NotepadAction(cPersonageMan& helper) override;
};

class SetTaskForRoom : public cBaseRoomNotepad2 {
public:
    explicit SetTaskForRoom(OperationContext& context) : cBaseRoomNotepad2(context) {}
    std::wstring GetName() const override { return L"SetTaskForRoom"; }

protected:
    void NotepadAction(cPersonageMan& helper) override;
};

class MarkRoomTaskComplete : public cBaseRoomNotepad2 {
public:
    explicit MarkRoomTaskComplete(OperationContext& context) : cBaseRoomNotepad2(context) {}
    std::wstring GetName() const override { return L"MarkRoomTaskComplete"; }

protected:
    void NotepadAction(cPersonageMan& helper) override;
};

class MarkRoomTaskFromOtherRoom : public cBaseRoomNotepad2 {
public:
    explicit MarkRoomTaskFromOtherRoom(OperationContext& context) : cBaseRoomNotepad2(context) {}
    std::wstring GetName() const override { return L"MarkRoomTaskFromOtherRoom"; }

protected:
    void NotepadAction(cPersonageMan& helper) override;
};

// EraseAllRoomTasks([room]): empties the room's task lists and re-arms its "ISpyComplete" and
// "TaskComplete" events.
class EraseAllRoomTasks : public cEventsData::cBaseOp {
public:
    explicit EraseAllRoomTasks(OperationContext& context);
    bool IsValid() const override { return mInvestigation && mRoom; }
    void Execute() override;
    std::wstring GetName() const override { return L"EraseAllRoomTasks"; }

private:
    CRoomBase* mRoom;
    ScriptInvestigation* mInvestigation;
};

// AddRoomISpy(count[, room[, limit]]): draws hidden-object tasks; a limit caps the room's list length.
class AddRoomISpy : public cEventsData::cBaseOp {
public:
    explicit AddRoomISpy(OperationContext& context);
    bool IsValid() const override { return mRoom != nullptr; }
    void Execute() override;
    std::wstring GetName() const override { return L"AddRoomISpy"; }

private:
    std::int32_t mCount;
    CRoomBase* mRoom;
    std::int32_t mLimit;
    ScriptInvestigation* mInvestigation;
};

class cBaseAddRoomAutoTask : public cEventsData::cBaseOp {
public:
    bool IsValid() const override { return mRoom != nullptr; }

protected:
    explicit cBaseAddRoomAutoTask(OperationContext& context);
    CRoomBase* mRoom;
};

// AddRoomAutoTaskFindAll([room]): the room has no such extra task; the line does nothing.
class AddRoomAutoTaskFindAll : public cBaseAddRoomAutoTask {
public:
    explicit AddRoomAutoTaskFindAll(OperationContext& context) : cBaseAddRoomAutoTask(context) {}
    void Execute() override {}
    std::wstring GetName() const override { return L"AddRoomAutoTaskFindAll"; }
};

// AddRoomAutoTaskGetSparkling([room]): starts the room's sparkling-items task.
class AddRoomAutoTaskGetSparkling : public cBaseAddRoomAutoTask {
public:
    explicit AddRoomAutoTaskGetSparkling(OperationContext& context) : cBaseAddRoomAutoTask(context) {}
    void Execute() override;
    std::wstring GetName() const override { return L"AddRoomAutoTaskGetSparkling"; }
};
